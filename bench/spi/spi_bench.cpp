// The service console's clocked link against zkmodule-sim --spi over a network port: a 200-character typed
// line (402 command bytes, and the idle byte after which the input line comes back) sent five times once the
// link is in step. Prints the median bytes per second against the link's floor of 9 ms a byte (eight 1 ms
// clock pulses and 1 ms between bytes, 111.1 bytes/s) and the CPU time this process spent per byte.

#include "common/Prompts.h"
#include "config/ConfigImage.h"
#include "console/ServiceConsole.h"
#include "tests/support/ModuleSim.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int runs = 5;
constexpr int lineLength = 200;
// Each character behind 0x82, then 0x82 0x0D, then the idle byte that gives the input line back.
constexpr int bytesPerRun = 2 * lineLength + 2 + 1;
constexpr double floorMsPerByte = 9.0;
constexpr int timeoutMs = 60000;

class SilentPrompts : public Prompts {
public:
    bool ask(const QString&, const QString&) override { return true; }
    void tell(const QString&, const QString& text, Icon) override {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
    QString chooseSaveFile(const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(const QString&) override { return {}; }
};

double cpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Sample {
    double wallMs;
    double cpuMs;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    ModuleSim sim;
    if (!sim.start({QStringLiteral("--spi")})) {
        std::fprintf(stderr, "spi_bench: zkmodule-sim did not start\n");
        return 1;
    }
    ConfigImage image;
    SilentPrompts prompts;
    ServiceConsole console(image, home.filePath(QStringLiteral("temp.txt")), prompts);

    std::vector<Sample> samples;
    std::chrono::steady_clock::time_point started;
    double cpuAtStart = 0;
    const auto send = [&] {
        console.setInputText(QString(lineLength, QLatin1Char('x')));
        started = std::chrono::steady_clock::now();
        cpuAtStart = cpuMilliseconds();
        console.enterLine();
    };
    QObject::connect(&console, &ServiceConsole::inputReturned, [&] {
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        samples.push_back({wall, cpuMilliseconds() - cpuAtStart});
        if (static_cast<int>(samples.size()) < runs)
            send();
        else
            console.stop();
    });
    bool sending = false;
    const QDeadlineTimer deadline(timeoutMs * runs);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (deadline.hasExpired()) {
            console.stop();
        } else if (!sending && console.panelText(1) == QLatin1String("ON")) {
            sending = true;
            send();
        }
    });
    watch.start(5);
    try {
        console.start(sim.port());
    } catch (const EComPort& error) {
        std::fprintf(stderr, "spi_bench: %s\n", error.message().toUtf8().constData());
        return 1;
    }
    if (static_cast<int>(samples.size()) < runs) {
        std::fprintf(stderr, "spi_bench: only %zu of %d runs finished\n", samples.size(), runs);
        return 1;
    }

    std::vector<double> rates;
    std::vector<double> cpuPerByte;
    for (const Sample& s : samples) {
        rates.push_back(bytesPerRun * 1000.0 / s.wallMs);
        cpuPerByte.push_back(s.cpuMs / bytesPerRun);
    }
    const double floorRate = 1000.0 / floorMsPerByte;
    const double rate = median(rates);
    std::printf("spi link, %d runs of %d bytes (a %d-character typed line), median:\n", runs, bytesPerRun,
                lineLength);
    std::printf("  %.1f bytes/s (%.2f ms a byte); floor %.1f bytes/s (%.0f ms a byte); floor / ours %.3f\n",
                rate, 1000.0 / rate, floorRate, floorMsPerByte, floorRate / rate);
    std::printf("  CPU time %.3f ms a byte (%.0f %% of the wall time)\n", median(cpuPerByte),
                100.0 * median(cpuPerByte) * rate / 1000.0);
    return 0;
}
