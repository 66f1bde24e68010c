// What compare and the sheet pay for every file: open a .zkl into a fresh editor and make its SMS listing,
// over a few hundred files in one process; and zkprog-cli diff of two files against zkprog-cli --help, both
// whole processes, run in turns in the same run.
#include "common/EventLog.h"
#include "config/ConfigImage.h"
#include "config/EditorModel.h"
#include "files/ConfigFile.h"
#include "files/IniFile.h"
#include "sms/SmsListing.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int fileCount = 300;
constexpr int processRuns = 30;

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Variants of the example: other passwords, objects, phones, texts and lists, so no two files are alike.
QStringList writeFiles(const QString& folder) {
    const auto example = IniFile::load(QStringLiteral(ZKPROG_EXAMPLES "/office.zkl"));
    QStringList paths;
    for (int n = 0; n < fileCount; ++n) {
        IniFile file = *example;
        const auto set = [&](const char* key, const QString& value) {
            file.writeString(QStringLiteral("CONFIG"), QLatin1String(key), value);
        };
        set("PASSWORD", QStringLiteral("%1").arg(1000 + n));
        set("OBJECT", QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')));
        set("EVENT_COUNTER", QString::number(n % 9));
        set("KRN40Q", QString::number(n % 2));
        set("RETURN_PHONES", QString::number(n % 3 == 0));
        for (int i = 1; i <= 10; ++i) {
            set(QStringLiteral("PHONE.%1").arg(i).toLatin1().constData(),
                QStringLiteral("+486%1").arg(n * 10 + i));
            set(QStringLiteral("ALARM_TEXT.%1").arg(i).toLatin1().constData(),
                QStringLiteral("A%1").arg(i % 10));
            set(QStringLiteral("ALARM_PRIV_TEXT.%1").arg(i).toLatin1().constData(),
                QStringLiteral("Alarm %1/%2").arg(i).arg(n));
            set(QStringLiteral("INPUT_DEAF_TIME.%1").arg(i).toLatin1().constData(),
                QString::number((n + i) % 30));
        }
        const QString path = folder + QStringLiteral("/%1.zkl").arg(n);
        file.save(path);
        paths << path;
    }
    return paths;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// CPU time (user and system) of one run of zkprog-cli with these arguments, its output thrown away.
double childCpuMs(const std::vector<const char*>& arguments) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::vector<char*> argv{const_cast<char*>(ZKPROG_CLI)};
        for (const char* argument : arguments)
            argv.push_back(const_cast<char*>(argument));
        argv.push_back(nullptr);
        execv(ZKPROG_CLI, argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QStringList paths = writeFiles(folder.path());

    // The floor: a fresh editor for every file, which any open starts from.
    double start = processCpuMs();
    for (int n = 0; n < fileCount; ++n)
        EditorModel editor;
    const double editorsMs = processCpuMs() - start;

    start = processCpuMs();
    std::size_t lines = 0;
    for (const QString& path : paths) {
        EditorModel editor;
        EventLog log{QString()};
        readConfigFile(path, editor, log, Language::Polish, nullptr);
        ConfigImage image;
        lines += smsListing(editor, image).size();
    }
    const double listingMs = processCpuMs() - start;
    const double perFile = listingMs / fileCount;
    std::printf(".zkl open + SMS listing, %d files (%zu lines) in one process:\n", fileCount, lines);
    std::printf(
        "  %.3f ms CPU a file (target below 1 ms: %.2f of it); a fresh editor alone %.3f ms, %.2f of it\n",
        perFile, perFile / 1.0, editorsMs / fileCount, editorsMs / listingMs);

    const QByteArray first = paths[1].toLocal8Bit();
    const QByteArray second = paths[2].toLocal8Bit();
    std::vector<double> help;
    std::vector<double> diff;
    for (int run = 0; run < processRuns; ++run) {
        help.push_back(childCpuMs({"--help"}));
        diff.push_back(childCpuMs({"diff", first.constData(), second.constData()}));
    }
    std::printf("zkprog-cli processes, median CPU of %d runs each, in turns:\n", processRuns);
    std::printf("  --help %.2f ms   diff of two files %.2f ms   diff / --help %.2f (target at most 1.2)\n",
                median(help), median(diff), median(diff) / median(help));
    return 0;
}
