// A soak of the device link: Read and Program through zkprog-cli against zkmodule-sim, each with a random
// fault of the module (stall, drop, wrong echo, restart, noise, garbage or none), checking every outcome:
// no command hangs, a clean Program reads back equal, a failed Read leaves no file. Not part of the tests;
// the full run (the default 200 cycles) takes about half an hour.
//
//     build/bench/soak/link_soak [--cycles N] [--seed S]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Every cycle programs this file, reads against it, or compares a result with it.
const QString example = QStringLiteral(ZKPROG_EXAMPLES "/office.zkl");
// Longer than the longest outcome (the no-answer waits of a stall and the final pauses) by far.
constexpr int hangMilliseconds = 120000;

// exitCode stays -1 when the process crashed or was killed. out holds the standard output lines,
// without empty ones.
struct Run {
    int exitCode = -1;
    bool hung = false;
    double seconds = 0;
    QStringList out;
};

class Soak {
public:
    // ZKPROG_HOME and both XDG homes point into the temporary folder, which also receives the read
    // output. The rest of the environment is copied from the system.
    explicit Soak(quint32 seed) : random(seed) {
        environment.insert(QStringLiteral("ZKPROG_HOME"), home.path());
        environment.insert(QStringLiteral("XDG_STATE_HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    }

    // Allows up to hangMilliseconds per command. A command that overruns is marked hung and
    // killed, then waited for without a limit so it is gone before the next cycle.
    Run cli(const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        process.start(QStringLiteral(ZKPROG_CLI), arguments);
        Run run;
        if (!process.waitForFinished(hangMilliseconds)) {
            run.hung = true;
            process.kill();
            process.waitForFinished();
        }
        run.seconds = clock.elapsed() / 1000.0;
        // A crash or kill gives -1, which no expected exit code matches.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out =
            QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return run;
    }

    // Images are compared as the line lists printed by the image command; equal lists count as
    // equal images.
    QStringList imageOf(const QString& file) { return cli({QStringLiteral("image"), file}).out; }

    // One cycle; false when its outcome was not the one its fault calls for.
    bool cycle(int number) {
        static const QStringList faults{QStringLiteral("none"),      QStringLiteral("noise"),
                                        QStringLiteral("garbage"),   QStringLiteral("stall-at"),
                                        QStringLiteral("drop-at"),   QStringLiteral("wrong-echo-at"),
                                        QStringLiteral("restart-at")};
        // Each of the seven faults is equally likely.
        const QString fault = faults[random.bounded(faults.size())];
        // A wrong reply cannot be seen when reading: the module's bytes are what a read takes.
        const bool write = fault == QLatin1String("wrong-echo-at") || random.bounded(2) == 0;
        // The position, from 0 to 509, is used only by the faults ending in -at.
        const int at = random.bounded(510);
        QStringList options{QStringLiteral("--boot-text"), QStringLiteral("ZK GSM boot")};
        // A Program starts against an empty simulator, and a Read starts against one holding the
        // example.
        options << (write ? QStringList{QStringLiteral("--empty")}
                          : QStringList{QStringLiteral("--config"), example});
        QString what = fault;
        if (fault == QLatin1String("noise")) {
            // Draws from 1 to 1499 noise bytes, since the upper bound is exclusive.
            const int bytes = random.bounded(1, 1500);
            options << QStringLiteral("--noise") << QString::number(bytes);
            what += QStringLiteral(" %1").arg(bytes);
        } else if (fault == QLatin1String("garbage")) {
            options << QStringLiteral("--garbage");
        } else if (fault != QLatin1String("none")) {
            // The fault name becomes the option, e.g. stall-at with position 37 gives --stall-at
            // 37.
            options << QStringLiteral("--") + fault << QString::number(at);
            what += QStringLiteral(" %1").arg(at);
        }

        QProcess module;
        module.setStandardErrorFile(QProcess::nullDevice());
        // Port 0 lets the system choose a free port; the simulator prints the resulting address as
        // its first line.
        module.start(QStringLiteral(ZKMODULE_SIM),
                     options + QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")});
        if (!module.waitForReadyRead(10000)) {
            std::printf("cycle %3d: zkmodule-sim did not start\n", number);
            return false;
        }
        const QString port = QString::fromUtf8(module.readLine()).trimmed();

        const QString out = home.filePath(QStringLiteral("read.zkl"));
        // Removing the old output means a file that exists afterwards was written by this cycle's
        // read.
        QFile::remove(out);
        const Run run = write ? cli({QStringLiteral("program"), example, QStringLiteral("--port"), port})
                              : cli({QStringLiteral("read"), example, QStringLiteral("--port"), port,
                                     QStringLiteral("-o"), out});
        // none, noise and garbage must succeed with exit 0. drop-at expects exit 2, and the other
        // faults expect 1.
        const bool clean = fault == QLatin1String("none") || fault == QLatin1String("noise") ||
                           fault == QLatin1String("garbage");
        const int expected = clean ? 0 : fault == QLatin1String("drop-at") ? 2 : 1;
        bool ok = !run.hung && run.exitCode == expected;
        hangs += run.hung ? 1 : 0;
        QString check;
        // A read must leave a file exactly when it was clean. A clean read's file must also match
        // the example.
        if (!write) {
            const bool written = QFile::exists(out);
            ok = ok && written == clean;
            if (!clean && !written)
                ++failedReadsWithoutFile;
            if (clean && written) {
                const bool equal = imageOf(out) == imageOf(example);
                ok = ok && equal;
                check = equal ? QStringLiteral(", file equal") : QStringLiteral(", FILE DIFFERS");
            }
        } else if (clean && run.exitCode == 0) {
            // Read back from the module just programmed, with the same file's password.
            const Run back = cli(
                {QStringLiteral("read"), example, QStringLiteral("--port"), port, QStringLiteral("-o"), out});
            hangs += back.hung ? 1 : 0;
            const bool equal = back.exitCode == 0 && imageOf(out) == imageOf(example);
            ok = ok && equal;
            if (equal)
                ++cleanProgramsReadBack;
            check = equal ? QStringLiteral(", read back equal") : QStringLiteral(", READ BACK DIFFERS");
        }
        // The simulator is stopped politely and killed if it has not ended within 3 s.
        module.terminate();
        if (!module.waitForFinished(3000))
            module.kill();

        // Times are kept per fault. QMap orders the summary by fault name.
        times[fault].push_back(run.seconds);
        std::printf("cycle %3d: %-7s %-18s exit %d (expected %d) %5.1f s%s%s%s\n", number,
                    write ? "program" : "read", qPrintable(what), run.exitCode, expected, run.seconds,
                    run.hung ? " HUNG" : "", qPrintable(check), ok ? "" : "  <-- UNEXPECTED");
        // Flushing shows each cycle at once, even when the output goes to a pipe or a file.
        std::fflush(stdout);
        return ok;
    }

    void summary(int cycles, int unexpected, double seconds) const {
        std::printf("\n%d cycles in %.0f s: %d unexpected outcomes, %d hangs, %d clean Programs read back "
                    "equal, %d failed Reads without a file\n",
                    cycles, seconds, unexpected, hangs, cleanProgramsReadBack, failedReadsWithoutFile);
        // Only faults that occurred have entries, so no list is empty. t[size / 2] is the middle
        // value for an odd count and the upper middle for an even one, e.g. {1, 2, 3, 4} gives 3.
        for (auto it = times.begin(); it != times.end(); ++it) {
            std::vector<double> t = it.value();
            std::sort(t.begin(), t.end());
            std::printf("  %-14s %3zu commands, median %5.1f s, longest %5.1f s\n", qPrintable(it.key()),
                        t.size(), t[t.size() / 2], t.back());
        }
    }

private:
    QRandomGenerator random;
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QMap<QString, std::vector<double>> times;
    int hangs = 0;
    int cleanProgramsReadBack = 0;
    int failedReadsWithoutFile = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // An index above 0 skips the program name. The value must follow the option name; a value that
    // is not a number reads as 0.
    const auto option = [&](const char* name, int fallback) {
        const qsizetype at = arguments.indexOf(QLatin1String(name));
        return at > 0 && at + 1 < arguments.size() ? arguments[at + 1].toInt() : fallback;
    };
    const int cycles = option("--cycles", 200);
    // The same seed repeats the same sequence of faults, modes and positions.
    const auto seed = static_cast<quint32>(option("--seed", 2217));
    std::printf("link soak: %d cycles, seed %u\n", cycles, seed);
    Soak soak(seed);
    QElapsedTimer clock;
    clock.start();
    int unexpected = 0;
    for (int k = 1; k <= cycles; ++k)
        unexpected += soak.cycle(k) ? 0 : 1;
    soak.summary(cycles, unexpected, clock.elapsed() / 1000.0);
    // The exit code is 1 as soon as any cycle's outcome differed from what its fault calls for.
    return unexpected == 0 ? 0 : 1;
}
