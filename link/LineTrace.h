#pragma once

#include <QByteArrayView>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

// A time-stamped hex trace of a serial line for support: every byte in and out, every line change, every
// time-out of a wait. Each line starts with the seconds since the trace began, to the microsecond:
//     0.600412 RTS off
//     1.912003 RX 01
// Received bytes are traced as they arrive from the line, whether or not they are ever read. Each line is
// written to the file at once, so that support can watch the trace while it grows.
class LineTrace {
public:
    // Fails (with the reason in error) when the file cannot be created.
    bool open(const QString& path, QString* error);
    ~LineTrace();

    void sent(QByteArrayView bytes) { data("TX", bytes); }
    void received(QByteArrayView bytes) { data("RX", bytes); }
    void line(const char* name, bool on);
    // Anything else worth seeing in the trace: opening, closing, purging, a time-out.
    void note(const QString& text);

private:
    void data(const char* direction, QByteArrayView bytes);
    void write(const QByteArray& text);

    QFile file;
    QElapsedTimer clock;
};
