#pragma once

#include <QObject>
#include <QSocketNotifier>

// Ends the program's event loop on SIGINT and SIGTERM, also when the shell that started it in the background
// had set them to be ignored. The handler only writes to a pipe; the event loop does the rest.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

private:
    void stop();

    int fds[2] = {-1, -1};
    QSocketNotifier* notifier = nullptr;
};
