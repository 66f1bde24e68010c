/*
 * Encodes the line and its newline as UTF-8, writes the bytes and flushes the stream at once.
 */
#include "common/ConsoleLine.h"

#include <QByteArray>

void printLine(std::FILE* stream, const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}
