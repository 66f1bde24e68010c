#include "Console.h"

#include "common/ConsoleLine.h"

#include <QElapsedTimer>

#include <cstdio>

namespace console {
namespace {

// Started with the program, so that the stamps count from its start.
const QElapsedTimer clock = [] {
    QElapsedTimer timer;
    timer.start();
    return timer;
}();

} // namespace

void out(const QString& line) {
    printLine(stdout, line);
}

void info(const QString& line) {
    printLine(stderr, QStringLiteral("[%1] %2").arg(double(clock.elapsed()) / 1000.0, 9, 'f', 3).arg(line));
}

void error(const QString& line) {
    printLine(stderr, QStringLiteral("zkmodule-sim: ") + line);
}

} // namespace console
