#include "tests/support/ModuleSim.h"

#include "tests/support/ChildProcess.h"

#include <QDeadlineTimer>

namespace {

constexpr int startMilliseconds = 10000;
constexpr int dumpMilliseconds = 10000;
constexpr int dumpLineCount = 33;
// What the service link prints between dumps.
const QString reportPrefix = QStringLiteral("spi: ");

} // namespace

ModuleSim::~ModuleSim() {
    endChildProcess(process);
}

bool ModuleSim::start(const QStringList& options) {
    return startChildProcess(process, QStringLiteral(ZKMODULE_SIM),
                             options + QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")},
                             startMilliseconds, url) &&
           url.startsWith(QLatin1String("rfc2217://"));
}

QStringList ModuleSim::dump() {
    QStringList lines;
    if (process.write("dump\n") < 0)
        return lines;
    const QDeadlineTimer deadline(dumpMilliseconds);
    QString line;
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

void ModuleSim::quit() {
    process.write("quit\n");
}

void ModuleSim::collect() {
    while (process.canReadLine())
        otherLines << QString::fromUtf8(process.readLine()).chopped(1);
}
