/*
 * Writes a trace file whose every entry is prefixed by the time since it was opened. The sent,
 * received, line and note calls only format their entry and pass it to write, which does nothing
 * until open has succeeded.
 */
#include "link/LineTrace.h"

#include <QDateTime>

bool LineTrace::open(const QString& path, QString* error) {
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The clock starts only once the file is open, so the header line stamps close to zero.
    clock.start();
    write("# line trace started " +
          QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toUtf8());
    return true;
}

LineTrace::~LineTrace() {
    file.close();
}

void LineTrace::line(const char* name, bool on) {
    write(QByteArray(name) + (on ? " on" : " off"));
}

void LineTrace::note(const QString& text) {
    write(text.toUtf8());
}

void LineTrace::data(const char* direction, QByteArrayView bytes) {
    // An empty buffer writes no entry at all.
    if (!bytes.isEmpty())
        write(QByteArray(direction) + ' ' + bytes.toByteArray().toHex(' ').toUpper());
}

void LineTrace::write(const QByteArray& text) {
    if (!file.isOpen())
        return;
    // For example, 1912003 microseconds gives "     1" and "912003", written as "     1.912003".
    const qint64 micros = clock.nsecsElapsed() / 1000;
    file.write(QByteArray::number(micros / 1000000).rightJustified(6, ' ') + '.' +
               QByteArray::number(micros % 1000000).rightJustified(6, '0') + ' ' + text + '\n');
    file.flush();
}
