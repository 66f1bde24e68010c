#pragma once

#include "link/SerialDevice.h"

#include <QSerialPort>
#include <QString>

// A serial device of this machine (/dev/ttyUSB0, /dev/ttyACM0, /dev/ttyS0, a pseudo-terminal) through
// QSerialPort. Failures carry the operating system's reason. On Linux, opening also asks the driver for
// low-latency mode; a device that refuses it (a pseudo-terminal) is used as it is.
class LocalSerialDevice : public SerialDevice {
    Q_OBJECT
public:
    explicit LocalSerialDevice(QString name, QObject* parent = nullptr);
    ~LocalSerialDevice() override;

    void open(const ComSettings& settings) override;
    void close() override;
    bool isOpen() const override;
    qint64 write(const QByteArray& bytes) override;
    QByteArray read(qint64 maxBytes) override;
    qint64 pendingInput() override;
    void purge(bool input, bool output) override;
    void setDtr(bool on) override;
    void setRts(bool on) override;
    ModemLines modemLines() override;
    bool reportsModemLines() const override { return false; }
    std::optional<EComPort> failure() const override { return lost; }

private:
    QString name;
    QSerialPort port;
    ComSettings applied;
    std::optional<EComPort> lost;
};
