/*
 * Reads standard input in chunks whenever the notifier reports it readable, splits the input at
 * newlines and emits each line decoded as UTF-8 and trimmed. A line without its newline waits in
 * pending for the next chunk, and is emitted as it is when the input ends. An end of input or a
 * read error disables the notifier, so the reading stops for good.
 */
#include "StdinLines.h"

#include "Console.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

StdinLines::StdinLines(QObject* parent) : QObject(parent), notifier(STDIN_FILENO, QSocketNotifier::Read) {
    connect(&notifier, &QSocketNotifier::activated, this, &StdinLines::readAvailable);
}

void StdinLines::readAvailable() {
    char buffer[4096];
    // A single read per activation; the notifier has reported the input readable, so the read does
    // not wait.
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count < 0) {
        if (errno == EINTR || errno == EAGAIN)
            return;
        console::error(QStringLiteral("standard input cannot be read (%1); commands are no longer taken")
                           .arg(QString::fromLocal8Bit(std::strerror(errno))));
        notifier.setEnabled(false);
        return;
    }
    if (count == 0) {
        if (!pending.isEmpty())
            emitLine(std::exchange(pending, {}));
        console::info(QStringLiteral("standard input ended; the module keeps running"));
        notifier.setEnabled(false);
        return;
    }
    pending.append(buffer, count);
    // For example, pending "dump\nqu" emits "dump" and keeps "qu" for the next chunk.
    for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
        emitLine(pending.left(end));
        pending.remove(0, end + 1);
    }
}

void StdinLines::emitLine(const QByteArray& bytes) {
    emit line(QString::fromUtf8(bytes).trimmed());
}
