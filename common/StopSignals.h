#pragma once

#include <QObject>

class QSocketNotifier;

// SIGINT and SIGTERM as a Qt signal, so that a program that runs until it is stopped ends cleanly: closes its
// port, writes what it holds, exits with its status. This also holds when the shell that started the program
// in the background had set them to be ignored. The handler only writes to a pipe; the event loop does the
// rest. While the object lives, the two signals no longer end the program by themselves.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

    // False when no pipe could be made: then the signals end the program as they always do.
    bool active() const { return notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    int fds[2] = {-1, -1};
    QSocketNotifier* notifier = nullptr;
};
