#pragma once

#include "link/SerialDevice.h"

#include <QSerialPort>
#include <QSocketNotifier>
#include <QString>

#include <memory>

// A serial device of this machine (/dev/ttyUSB0, /dev/ttyACM0, /dev/ttyS0, a pseudo-terminal) through
// QSerialPort, which opens it, locks it, sets it up and reads it. Where QSerialPort falls short of what the
// port object promises, this class works around it:
// - Errors: QSerialPort keeps a coarse error kind and a text, not the system's error number. The number is
//   taken from errno in the errorOccurred handler, which QSerialPort calls from inside the failing call, and
//   kept only when the error text is that number's text. A lock file held by another program is refused
//   without any number and is told apart as "in use".
// - Writing: QSerialPort buffers writes and sends them from the event loop; waiting for them reads as well,
//   so received data could be handled in the middle of a write, and a full driver queue shows as an error.
//   Bytes are written straight to the open descriptor instead, waiting for room with poll up to the write
//   time-out, so a write returns when its bytes are in the driver and fails with the system's reason.
// - Reading: every readyRead moves what QSerialPort read into this device's own buffer (bounded, as is
//   QSerialPort's), so each byte is announced once, as it arrives, whatever the receive mode; a line trace
//   shows it with its arrival time even when it is purged unread.
// - Hang-up: a hung-up terminal (adapter pulled) reads as end of file for good, which QSerialPort takes for
//   no loss; a second descriptor is watched for the hang-up (see watchHangUp).
// - Lines: the Linux kernel raises DTR and RTS when a port opens; they are set as the settings say right
//   after opening (for this program, both off a moment later).
// - Latency and framing: a USB adapter is asked for low-latency mode (a device that refuses is used as it
//   is), and one and a half stop bits, which QSerialPort would quietly turn into one, are refused.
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
    qint64 inputNotTakenIn() override;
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
    // Moves what QSerialPort has read into this device's buffer, as far as it has room.
    void takeIn();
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

    // Received bytes not yet read beyond this stay in QSerialPort, and beyond its buffer in the driver.
    static constexpr qint64 maxUnread = 1 << 20;
    static constexpr qint64 portBufferBytes = 64 * 1024;

    QString name;
    QSerialPort port;
    QByteArray received;
    // errno when QSerialPort last reported an error, 0 after it reported none.
    int reportedErrno = 0;
    ComSettings applied;
    std::optional<EComPort> lost;
    // A second descriptor of the open device, watched for hang-up (see watchHangUp).
    int hangUpDescriptor = -1;
    std::unique_ptr<QSocketNotifier> hangUpWatch;
    // Counts closings, so that a loss noticed before a close does nothing after it.
    quint64 closings = 0;
};
