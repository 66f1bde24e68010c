#pragma once

#include "link/ComSettings.h"
#include "link/EComPort.h"
#include "link/SerialDevice.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class LineTrace;

// The serial port object: its settings, opening and closing, reading and writing, the modem lines, and the
// received-data and DSR-change events. The port name chooses the line: "rfc2217://HOST:PORT" is a network
// serial port, any other name a device of this machine. Every failure throws EComPort.
//
// Events are delivered through the Qt event loop, so their handlers run only while the owning thread
// processes events. While events are held (holdEvents), received data stays waiting and its event comes when
// they are released: the device protocol pauses this way without taking bytes in.
class TComPort : public QObject {
    Q_OBJECT
public:
    explicit TComPort(QObject* parent = nullptr);
    ~TComPort() override;

    ComSettings& settings() { return config; }
    const ComSettings& settings() const { return config; }

    const QString& Port() const { return portName; }
    // A different name (compared exactly) is stored; an open port is closed and opened under it.
    void setPort(const QString& name);
    bool Connected() const { return device != nullptr; }

    // Opens the port named by Port and applies the settings; nothing happens when it is open. Code 1 leaves
    // it closed; a setting that fails (code 7) leaves it open.
    void Open();
    // Closes the port; bytes received and not read are gone. Nothing happens when it is closed.
    void Close();

    // Each byte as it is; returns the number written once the write has completed (code 2).
    int WriteText(const QByteArray& text);
    // At most count bytes already received; never waits (code 3).
    QByteArray ReadBytes(int count);
    // Bytes received and waiting to be read (code 10).
    int PendingInputCount();
    // Discards the received bytes, the bytes still to send, or both (code 5).
    void PurgeBuffers(bool input, bool output);
    // Raises or drops a line at once, whatever the flow control settings say (code 12).
    void SetDtrLine(bool on);
    void SetRtsLine(bool on);
    // The line changes sent and the answers to them read so far, where a network port's server answers
    // them (code 12). A clocked link waits for them before it reads its input line.
    LineChangeCount LineChangeAnswers();
    // Looks at DSR now on a line that does not report its changes, rather than at its next poll.
    void LookAtModemLines();
    // The input lines that are on (code 11).
    ::ModemLines ModemLines();

    // The error that ended the line while open (adapter pulled, network port closed), if it was lost.
    std::optional<EComPort> failure() const;

    void holdEvents(bool held);
    // Every byte in and out and every line change goes to the trace while one is set (nullptr: none).
    void setTrace(LineTrace* trace) { lineTrace = trace; }
    LineTrace* trace() const { return lineTrace; }

signals:
    // Data was received: the number of bytes waiting when the event is handled.
    void RxChar(int count);
    void DSRChange(bool on);
    // The line was lost while open; failure() says why.
    void lost();

private:
    // Takes an opened device as the port's line.
    void adopt(std::unique_ptr<SerialDevice> opened);
    void deviceReadyRead();
    void deliverReceived();
    void checkDsr();
    // For the trace: what a purge of the input or a close is about to drop, empty when nothing.
    QString droppedInput();
    // Notes in the trace, once, why the line was lost.
    void traceLoss();
    SerialDevice& opened(int code);

    ComSettings config;
    QString portName = QStringLiteral("COM1");
    std::unique_ptr<SerialDevice> device;
    LineTrace* lineTrace = nullptr;
    QTimer dsrPoll;
    bool dsr = false;
    bool held = false;
    bool receivedWhileHeld = false;
    bool lossTraced = false;
};
