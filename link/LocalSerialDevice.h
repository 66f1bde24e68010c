#pragma once

#include "link/SerialDevice.h"

#include <QSerialPort>
#include <QSocketNotifier>
#include <QString>

#include <memory>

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
    // Line speed, framing and flow control; the error of the first setting the device refuses, if any.
    std::optional<EComPort> applyLineSettings(const ComSettings& settings);
    void setInitialLines(const TComFlowControl& flow);
    void askLowLatency();
    // Throws code when the device is closed or was lost.
    void check(int code) const;
    // The error QSerialPort reports, as the error of operation code.
    EComPort portError(int code) const;
    void portErrorOccurred(QSerialPort::SerialPortError error);
    // Throws code 1 and closes the device when it cannot be watched.
    void watchHangUp();
    void checkHangUp();
    void stopWatchingHangUp();
    // Records the loss at once; closes the device and tells failed() from the event loop.
    void noteLoss(EComPort error);

    QString name;
    QSerialPort port;
    ComSettings applied;
    std::optional<EComPort> lost;
    // A second descriptor of the open device, watched for hang-up (see watchHangUp).
    int hangUpDescriptor = -1;
    std::unique_ptr<QSocketNotifier> hangUpWatch;
    // Counts closings, so that a loss noticed before a close does nothing after it.
    quint64 closings = 0;
};
