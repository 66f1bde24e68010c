// Program and Read against zkmodule-sim with no reply delay, through zkprog-cli as an installer runs it,
// against a floor measured in the same run: the same conversation, fixed pauses included, done by a bare
// blocking client with the same simulator. Prints the medians of five runs each, our time over the floor, our
// own time per configuration byte, and the CPU time of the zkprog-cli process against its wall time.

#include "BareClient.h"
#include "common/EventLog.h"
#include "config/ConfigImage.h"
#include "config/Conversions.h"
#include "config/EditorModel.h"
#include "files/ConfigFile.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Five runs give an odd count, so each median is one measured value.
constexpr int runs = 5;
const char* const example = ZKPROG_EXAMPLES "/office.zkl";

struct Timing {
    double wallMs = 0;
    double cpuMs = 0;
};

// Sorts a copy. An odd count gives the middle value and an even count the mean of the two middles,
// e.g. {3, 1, 4, 2} gives 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// zkprog-cli as a child process: its wall time and the CPU time it used, user and system.
bool runCli(const std::vector<std::string>& arguments, Timing& timing) {
    // execv needs a null-terminated char* array whose first entry is the program path. The strings
    // stay alive because arguments outlives the call.
    std::vector<char*> argv{const_cast<char*>(ZKPROG_CLI)};
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The clock starts before fork, so wall time includes the fork and the exec.
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // The child's output goes to /dev/null so it does not mix with the report; if the open
        // fails, the output stays as it is.
        if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execv(argv[0], argv.data());
        // This line is reached only if execv failed. _exit skips the exit handlers the child
        // inherited from the parent.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 also returns the child's resource usage. CPU time is user plus system, e.g. 0 s 250000
    // µs user and 0 s 50000 µs system give 300 ms.
    if (wait4(child, &status, 0, &usage) != child)
        return false;
    timing.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    timing.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                   (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    // A run passes only if it exited normally with code 0; a child killed by a signal fails.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A fresh simulated module holding the example configuration.
class Module {
public:
    bool start() {
        process.setStandardErrorFile(QProcess::nullDevice());
        // The simulator prints its listening URL as the first line of standard output; start waits
        // up to 10 s for it.
        process.start(QStringLiteral(ZKMODULE_SIM),
                      {QStringLiteral("--config"), QString::fromUtf8(example), QStringLiteral("--boot-text"),
                       QStringLiteral("ZK GSM boot")});
        if (!process.waitForReadyRead(10000))
            return false;
        url = QUrl(QString::fromUtf8(process.readLine()).trimmed());
        // A URL that did not parse, or one without a port, gives a port of -1 and fails the start.
        return url.port() > 0;
    }
    // Stops the simulator politely, and kills it if it has not finished within 3 s.
    ~Module() {
        process.terminate();
        if (!process.waitForFinished(3000))
            process.kill();
    }
    // zkprog-cli receives the whole URL as --port, while BareClient takes the host and the number
    // separately.
    QString port() const { return url.toString(); }
    QString host() const { return url.host(); }
    int tcpPort() const { return url.port(); }

private:
    QProcess process;
    QUrl url;
};

struct Figures {
    std::vector<double> floor, ours, cpu;
};

// Each run gets its own simulator, used first by the bare client and then by zkprog-cli. The image
// is copied because exchange overwrites it on a read. Any failure abandons the whole measurement.
bool measure(bool write, const QByteArray& image, const QByteArray& password, Figures& f) {
    for (int run = 0; run < runs; ++run) {
        Module module;
        if (!module.start())
            return false;
        QByteArray bytes = image;
        BareClient bare(module.host(), module.tcpPort());
        const auto start = std::chrono::steady_clock::now();
        if (!bare.exchange(write, bytes, password))
            return false;
        f.floor.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());

        Timing timing;
        const std::string port = module.port().toStdString();
        const std::vector<std::string> arguments =
            write ? std::vector<std::string>{"program", example, "--port", port}
                  : std::vector<std::string>{"read", example, "--port", port};
        if (!runCli(arguments, timing))
            return false;
        f.ours.push_back(timing.wallMs);
        f.cpu.push_back(timing.cpuMs);
    }
    return true;
}

// Medians are taken separately. For example, a floor of 4000 ms and ours of 4100 ms print +2.50 %
// over the floor and 0.196 ms per byte, since the excess is divided by 510. CPU is shown as a
// share of zkprog-cli's own wall time.
void report(const char* name, const Figures& f) {
    const double floor = median(f.floor);
    const double ours = median(f.ours);
    const double cpu = median(f.cpu);
    std::printf(
        "%-8s floor %7.1f ms   zkprog-cli %7.1f ms   over the floor %+5.2f %%   own time %.3f ms/byte   "
        "CPU %5.1f ms = %.2f %% of wall\n",
        name, floor, ours, (ours - floor) / floor * 100.0, (ours - floor) / 510.0, cpu, cpu / ours * 100.0);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir state;
    // The temporary folder stands in for the state and data homes. Both child programs inherit
    // these settings, so runs leave the user's folders untouched.
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    qputenv("XDG_DATA_HOME", state.path().toUtf8());

    EditorModel editor;
    EventLog log{QString()};
    QString error;
    // The image comes from the editor filled by the file; the password comes from the editor's
    // fPASSWORD text as Latin-1.
    if (!readConfigFile(QString::fromUtf8(example), editor, log, Language::Polish, &error)) {
        std::fprintf(stderr, "cannot read %s\n", example);
        return 1;
    }
    ConfigImage image;
    form2tab(editor, image);
    // Exactly moduleSize bytes of the image are copied.
    const QByteArray bytes(reinterpret_cast<const char*>(image.data().data()), ConfigImage::moduleSize);
    const QByteArray password = editor.text(QStringLiteral("fPASSWORD")).toLatin1();

    std::printf("Median of %d runs each, zkmodule-sim on loopback, no reply delay.\n", runs);
    // Program runs first, then Read, each over its own fresh simulators.
    for (const bool write : {true, false}) {
        Figures figures;
        if (!measure(write, bytes, password, figures)) {
            std::fprintf(stderr, "the %s run failed\n", write ? "program" : "read");
            return 1;
        }
        report(write ? "program" : "read", figures);
    }
    return 0;
}
