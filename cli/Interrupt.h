#pragma once

#include <QObject>

// Turns SIGINT and SIGTERM into a Qt signal, so that a command that runs until interrupted can end
// cleanly: close the port, flush the trace, exit with its status.
class Interrupt : public QObject {
    Q_OBJECT
public:
    explicit Interrupt(QObject* parent = nullptr);
    ~Interrupt() override;

signals:
    void interrupted();
};
