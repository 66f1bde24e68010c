#pragma once

#include "link/Rfc2217Session.h"
#include "link/SerialDevice.h"

#include <QString>
#include <QTcpSocket>

// A network serial port, "rfc2217://HOST:PORT": a telnet connection with the COM-PORT-OPTION. Line settings,
// DTR and RTS, purging and DSR notifications travel as com-port commands; data passes in binary mode with
// 255 doubled both ways, and a server that refuses binary mode in either direction is not used. A server's
// FLOWCONTROL-SUSPEND holds back written data until its RESUME. Every wait for the server is bounded: a
// server that does not take the option, or a connection that drops, is an EComPort error, never a hang.
//
// A line change goes out at once. The SET-CONTROL commands sent and the server's answers to them are counted,
// so that a clocked link on the modem lines can wait until its changes have taken effect where the server
// answers them.
class Rfc2217Device : public SerialDevice {
    Q_OBJECT
public:
    static constexpr const char* scheme = "rfc2217://";
    // How long opening waits for the connection, and then for the server to accept the option.
    static constexpr int connectMilliseconds = 5000;
    static constexpr int negotiateMilliseconds = 3000;

    // Whether a port name names a network serial port.
    static bool handles(const QString& name);

    explicit Rfc2217Device(QString name, QObject* parent = nullptr);
    ~Rfc2217Device() override;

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
    LineChangeCount lineChanges() const override;
    ModemLines modemLines() override;
    bool reportsModemLines() const override { return true; }
    std::optional<EComPort> failure() const override { return lost; }

private:
    enum class Phase { Closed, Opening, Open };
    // Decoded data beyond this waits in the socket, and then in the network, until the program reads.
    static constexpr qsizetype maxUnread = 1 << 20;
    static constexpr qint64 socketBufferBytes = 64 * 1024;
    // What may wait for the server's RESUME; a write beyond it fails.
    static constexpr qsizetype maxHeldBack = 64 * 1024;

    void connectToServer(const QString& host, quint16 port);
    // Waits for the server to take the COM-PORT-OPTION.
    void negotiate();
    // Drops the connection and throws code 1: the device stays closed.
    [[noreturn]] void failOpen(const QString& reason);
    // Throws code when the device is closed or its connection was lost.
    void check(int code) const;
    // Puts raw bytes on the wire and waits, bounded by the write time-outs, until they have left this
    // program; throws code when they cannot.
    void deliver(const QByteArray& raw, int code);
    // What one pass over the socket took in.
    struct Taken {
        bool data = false;
        bool modemLines = false;
    };
    // Sends a SET-CONTROL line change.
    void changeLine(std::uint8_t value);
    // Decodes what the socket holds: data into received, answers back to the server, the modem state.
    Taken take();
    // take(), then the signals for what it brought.
    void drain();
    void drainLater();
    // The server's flow control: a suspension holds back written data, the resumption sends it.
    void suspendSending(bool suspend);
    // readyRead once the event loop runs, if received data is still waiting then.
    void announceReceivedLater();
    void connectionEnded();
    QString endedReason() const;

    QString name;
    QTcpSocket socket;
    Rfc2217ClientSession session;
    QByteArray received; // decoded data not yet read
    QByteArray heldBack; // escaped data written while the server suspended sending
    bool suspended = false;
    std::optional<EComPort> lost;
    Phase phase = Phase::Closed;
    ComSettings applied;
    // SET-CONTROL commands sent and answers to them read since the opening.
    qint64 controlsSent = 0;
    qint64 controlsAnswered = 0;
};
