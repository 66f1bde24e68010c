#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

// The command lines typed or piped into standard input, read as they come without blocking the event loop.
// The end of the input only stops the reading.
class StdinLines : public QObject {
    Q_OBJECT
public:
    explicit StdinLines(QObject* parent = nullptr);

signals:
    void line(const QString& text);

private:
    void readAvailable();
    void emitLine(const QByteArray& bytes);

    QSocketNotifier notifier;
    QByteArray pending;
};
