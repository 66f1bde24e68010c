/*
 * Starts the module simulator on a loopback port with separate output channels. Standard output
 * carries the port URL, the hex dumps and the service link's "spi: " reports. Standard error
 * carries the timestamped log. dump() sends a command and reads the dump's lines, setting report
 * lines aside. collectLog() builds complete log lines from whatever has arrived, echoes them to
 * the test's own standard error and keeps them without their stamps. The destructor ends the
 * process and then takes in the rest of the log.
 */
#include "tests/support/ModuleSim.h"

#include "tests/support/ChildProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>

namespace {

constexpr int startMilliseconds = 10000;
constexpr int dumpMilliseconds = 10000;
// The number of lines one dump prints.
constexpr int dumpLineCount = 33;
// What the service link prints between dumps.
const QString reportPrefix = QStringLiteral("spi: ");

} // namespace

ModuleSim::~ModuleSim() {
    endChildProcess(process);
    // Log output still buffered after the process ended is read and echoed, so it is not lost from
    // the test output.
    collectLog();
}

bool ModuleSim::start(const QStringList& options) {
    // Port 0 lets the simulator choose a port; its first line must then be the rfc2217 URL.
    return startChildProcess(process, QStringLiteral(ZKMODULE_SIM),
                             options + QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")},
                             startMilliseconds, url, QProcess::SeparateChannels) &&
           url.startsWith(QLatin1String("rfc2217://"));
}

bool ModuleSim::startHolding(const QByteArray& image, const QStringList& options) {
    const QString path = files.filePath(QStringLiteral("held.bin"));
    QFile file(path);
    // A short write counts as failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
        return false;
    file.close();
    return start(options + QStringList{QStringLiteral("--image"), path});
}

QStringList ModuleSim::dump() {
    QStringList lines;
    if (process.write("dump\n") < 0)
        return lines;
    const QDeadlineTimer deadline(dumpMilliseconds);
    QString line;
    // Stops after 33 dump lines or at the deadline; interleaved report lines do not count toward
    // the 33.
    while (lines.size() < dumpLineCount && readProcessLine(process, deadline, line)) {
        if (line.startsWith(reportPrefix))
            otherLines << line;
        else
            lines << line;
    }
    return lines;
}

QStringList ModuleSim::reports() {
    collect();
    return otherLines;
}

bool ModuleSim::waitForLog(const QString& text, qsizetype count, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (true) {
        collectLog();
        // filter() matches substrings, so this counts the log lines that contain text anywhere.
        if (logLines.filter(text).size() >= count)
            return true;
        if (deadline.hasExpired() || process.state() != QProcess::Running)
            return false;
        // waitForReadyRead() waits on the current read channel, so it is switched to standard
        // error to wake on log output. It is then switched back so that readLine() in dump() and
        // collect() reads standard output again.
        process.setReadChannel(QProcess::StandardError);
        process.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        process.setReadChannel(QProcess::StandardOutput);
    }
}

QStringList ModuleSim::log() {
    collectLog();
    return logLines;
}

void ModuleSim::quit() {
    process.write("quit\n");
}

void ModuleSim::collect() {
    while (process.canReadLine())
        otherLines << QString::fromUtf8(process.readLine()).chopped(1);
}

void ModuleSim::collectLog() {
    // readAllStandardError() reads standard error whatever the current read channel is.
    partialLog += process.readAllStandardError();
    // Each line: "[   seconds] what happened".
    static const QRegularExpression stamp(QStringLiteral("^\\[\\s*[0-9.]+\\] "));
    qsizetype end = 0;
    // An unfinished last line stays in partialLog until its newline arrives.
    while ((end = partialLog.indexOf('\n')) >= 0) {
        const QByteArray line = partialLog.left(end + 1);
        partialLog.remove(0, end + 1);
        std::fputs(line.constData(), stderr);
        // For example, "[  1.25] opened" is kept as "opened".
        logLines << QString::fromUtf8(line).chopped(1).remove(stamp);
    }
}
