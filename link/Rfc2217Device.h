#pragma once

#include "link/Rfc2217Session.h"
#include "link/SerialDevice.h"

#include <QString>
#include <QTcpSocket>

// A network serial port, "rfc2217://HOST:PORT": a telnet connection with the COM-PORT-OPTION. Line settings,
// DTR and RTS, purging and DSR notifications travel as com-port commands; data passes in binary mode with
// 255 doubled both ways. Every wait for the server is bounded: a server that does not take the option, or a
// connection that drops, is an EComPort error, never a hang.
//
// A line change goes out at once; settleLines makes the changes so far complete where the server allows it:
// once the server has been seen to answer a SET-CONTROL, it returns only after the answers to every change
// sent have been read, and what came before them has been taken in (a modem-state notice then has already
// updated the lines and announced the change). A clocked link on the modem lines depends on this. A server
// that never answers (ser2net with a pseudo-terminal behind it) is not waited for; one that stops answering
// is waited for once, up to controlAnswerMilliseconds, and then no more.
class Rfc2217Device : public SerialDevice {
    Q_OBJECT
public:
    static constexpr const char* scheme = "rfc2217://";
    // How long opening waits for the connection, and then for the server to accept the option.
    static constexpr int connectMilliseconds = 5000;
    static constexpr int negotiateMilliseconds = 3000;
    // How long settleLines waits for the server's answers before answers are no longer awaited.
    static constexpr int controlAnswerMilliseconds = 1000;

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
    void purge(bool input, bool output) override;
    void setDtr(bool on) override;
    void setRts(bool on) override;
    void settleLines() override;
    ModemLines modemLines() override;
    bool reportsModemLines() const override { return true; }
    std::optional<EComPort> failure() const override { return lost; }

private:
    enum class Phase { Closed, Opening, Open };
    // Decoded data beyond this waits in the socket, and then in the network, until the program reads.
    static constexpr qsizetype maxUnread = 1 << 20;
    static constexpr qint64 socketBufferBytes = 64 * 1024;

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
    // readyRead once the event loop runs, if received data is still waiting then.
    void announceReceivedLater();
    void connectionEnded();
    QString endedReason() const;

    QString name;
    QTcpSocket socket;
    Rfc2217ClientSession session;
    QByteArray received; // decoded data not yet read
    std::optional<EComPort> lost;
    Phase phase = Phase::Closed;
    ComSettings applied;
    // SET-CONTROL commands sent and answers to them read since the opening; a server that has answered one
    // is trusted to answer each.
    qint64 controlsSent = 0;
    qint64 controlsAnswered = 0;
    bool controlAnswersAwaited = true;
};
