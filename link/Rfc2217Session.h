#pragma once

#include "link/ComSettings.h"
#include "link/TelnetCodec.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <optional>

// The client's side of the telnet conversation with a network serial port, without any socket: it decodes
// what the server sends, decides what to answer to its option negotiations, and keeps the state the server
// reports (whether it took the COM-PORT-OPTION, the modem lines). Each answer is given once: a request that
// repeats what was already said or agreed gets no second answer, so two peers can never start a loop.
class Rfc2217ClientSession {
public:
    enum class ComPortOption { Pending, Accepted, Refused };
    // Binary mode in both directions: agreed when the server has taken it for both sides, refused when it
    // has turned either down.
    enum class Binary { Pending, Agreed, Refused };

    // What this client says it is when the server asks.
    static QByteArray signature();

    // What one chunk from the server brought.
    struct Outcome {
        QByteArray data;    // serial data, undoubled
        QByteArray replies; // negotiation answers to send back at once
        bool modemLinesChanged = false;
        int controlAcknowledgements = 0; // SET-CONTROL answers (105) among the commands
        // The server's flow control of what the client sends: true stop (SUSPEND), false go on (RESUME).
        std::optional<bool> suspended;
    };

    // The client's opening: WILL COM-PORT-OPTION, WILL BINARY, DO BINARY. Sent before anything from the
    // server is fed, so that the server's own offers of the same options count as agreement.
    QByteArray greeting();
    Outcome feed(QByteArrayView chunk);

    ComPortOption comPortOption() const { return comPort; }
    Binary binary() const;
    ModemLines modemLines() const;

private:
    void negotiate(std::uint8_t verb, std::uint8_t option, QByteArray& replies);
    // Takes a com-port answer of the server; true when it changed the modem lines.
    bool subnegotiate(const telnet::Command& command, Outcome& outcome);
    // Says verb about the option unless that is what was last said about it.
    void sayOurs(std::uint8_t verb, std::uint8_t option, QByteArray& out);
    void sayTheirs(std::uint8_t verb, std::uint8_t option, QByteArray& out);

    telnet::Decoder decoder;
    // The last verb sent per option about our side (WILL, WONT) and the server's side (DO, DONT); 0: none.
    std::array<std::uint8_t, 256> ours{};
    std::array<std::uint8_t, 256> theirs{};
    ComPortOption comPort = ComPortOption::Pending;
    // The server's word on binary mode for what the client sends (its DO) and for what it sends (its WILL).
    ComPortOption binarySent = ComPortOption::Pending;
    ComPortOption binaryReceived = ComPortOption::Pending;
    std::uint8_t modemState = 0;
};

// The com-port commands that put the settings on the line: speed, framing, flow control, DTR and RTS as
// their control modes say, and notice of DSR changes when the events include evDSR. controls, if given, is
// set to the number of SET-CONTROL commands among them.
QByteArray comPortSettings(const ComSettings& settings, int* controls = nullptr);
