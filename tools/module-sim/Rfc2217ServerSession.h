#pragma once

#include "link/TelnetCodec.h"

#include <QByteArray>
#include <QObject>
#include <QRandomGenerator>
#include <QTcpSocket>

#include <array>
#include <cstdint>

// One client's connection: the cable between the PC's network serial port and the module. It speaks telnet
// with the com-port option (RFC 2217): greets, agrees to binary mode and the option, answers every com-port
// command with its number + 100, and passes data both ways with 255 doubled. The line speed it is told
// decides whether data gets through: at any speed but the module's, what the PC sends is noise to the module
// and what the module sends arrives as random bytes.
class Rfc2217ServerSession : public QObject {
    Q_OBJECT
public:
    static constexpr std::uint32_t moduleBaudRate = 57600;

    // Takes the connected socket over; the session deletes itself when the connection ends. modemState: the
    // modem lines the module holds (DSR when it is powered).
    Rfc2217ServerSession(QTcpSocket* socket, std::uint8_t modemState, QObject* parent = nullptr);

    bool rtsRaised() const { return rts; }
    // The module puts DSR on or off; the client hears of it at once when its modem-state mask lets DSR
    // through.
    void setDsr(bool on);
    // Module output onto the line: one write, flushed at once.
    void sendData(const QByteArray& bytes);
    // Ends the connection; nothing more is taken from it.
    void close();
    // The line carries the clocked service link, whose pace is the clock's: the line speed means nothing.
    void carryClockedLink() { clockedLink = true; }

signals:
    void dataReceived(const QByteArray& data);
    void rtsChanged(bool raised);
    // DTR went from off to on. Emitted before the SET-CONTROL is answered, so that what a handler sends
    // (a modem-state notice) reaches the client ahead of the answer.
    void dtrRaised();
    // The client closed the connection or it broke.
    void closed();

private:
    enum class Side : std::uint8_t { No, Asked, Yes };
    struct OptionState {
        Side client = Side::No; // the client performs the option (its WILL)
        Side server = Side::No; // this side performs it (our WILL)
    };

    void readAvailable();
    void passData(QByteArray& data);
    void negotiate(const telnet::Command& command);
    void takeComPortCommand(const QByteArray& payload);
    void setControl(std::uint8_t command, std::uint8_t value);
    void answer(std::uint8_t command, QByteArrayView value);
    void write(const QByteArray& bytes);

    QTcpSocket* socket;
    telnet::Decoder decoder;
    std::array<OptionState, 256> options{};
    bool ending = false;
    std::uint32_t baudRate = moduleBaudRate;
    bool clockedLink = false;
    // Current data size, parity and stop size, indexed by their SET command.
    std::array<std::uint8_t, 5> framing{0, 0, 8, 1, 1};
    std::uint8_t flowControl = telnet::cpo::NO_FLOW_CONTROL;
    bool dtr = false;
    bool rts = false;
    std::uint8_t modemState;
    // The modem lines the client wants to hear of (all until it says otherwise).
    std::uint8_t modemStateMask = 0xFF;
    QRandomGenerator random;
};
