#include "Console.h"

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

void write(std::FILE* stream, const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

void out(const QString& line) {
    write(stdout, line);
}

void info(const QString& line) {
    write(stderr, QStringLiteral("[%1] %2").arg(double(clock.elapsed()) / 1000.0, 9, 'f', 3).arg(line));
}

void error(const QString& line) {
    write(stderr, QStringLiteral("zkmodule-sim: ") + line);
}

} // namespace console
