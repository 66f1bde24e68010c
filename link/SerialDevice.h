#pragma once

#include "link/ComSettings.h"
#include "link/EComPort.h"

#include <QByteArray>
#include <QObject>

#include <optional>

struct LineChangeCount {
    qint64 sent = 0;
    qint64 answered = 0;
};

// One serial line as the port object needs it, whatever carries it: a local device or a network serial port.
// Every failing call throws EComPort with the code of the port operation that calls it (see TComPort).
// Bytes are taken in while the event loop runs; readyRead tells that some wait to be read.
class SerialDevice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens the line named when the device was made and applies the settings: the line speed and framing,
    // flow control, DTR and RTS as the settings' control modes say (off for dtrDisable and rtsDisable), and
    // notice of DSR changes when the settings' events include evDSR. Throws code 1 when the line cannot be
    // opened (the device stays closed), code 7 when the settings are refused (the device stays open).
    virtual void open(const ComSettings& settings) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Hands all bytes to the line and returns when they have left this program (code 2 on failure).
    virtual qint64 write(const QByteArray& bytes) = 0;
    // At most maxBytes of the bytes already received; never waits (code 3).
    virtual QByteArray read(qint64 maxBytes) = 0;
    // Bytes received and not yet read (code 10).
    virtual qint64 pendingInput() = 0;
    // Bytes on their way in that have not arrived yet (in the driver or the network connection), as far as
    // they can be told; never throws.
    virtual qint64 inputNotTakenIn() = 0;
    // Discards received bytes not yet read, bytes not yet sent, or both (code 5).
    virtual void purge(bool input, bool output) = 0;
    // Raises or drops DTR or RTS at once: the change is on its way to the line when the call returns (code
    // 12).
    virtual void setDtr(bool on) = 0;
    virtual void setRts(bool on) = 0;
    // Line changes sent and the answers to them read so far, where a server answers them (a network port); a
    // device of this machine changes its lines at once and counts none.
    virtual LineChangeCount lineChanges() const { return {}; }
    // The input lines that are on (code 11).
    virtual ModemLines modemLines() = 0;
    // Whether the device tells DSR changes itself (modemLinesChanged); otherwise the port polls modemLines.
    virtual bool reportsModemLines() const = 0;

    // Set when the line was lost while open (device removed, hang-up, connection closed by the other end):
    // the error that the next operation would raise. Reset by close.
    virtual std::optional<EComPort> failure() const = 0;

signals:
    // Bytes came in from the line, once each, before anyone reads them.
    void arrived(const QByteArray& bytes);
    void readyRead();
    void modemLinesChanged();
    // The line was lost; failure() tells why.
    void failed();
};
