#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <vector>

// Telnet framing with the COM-PORT-OPTION of network serial ports (RFC 2217), shared by the client
// backend and the module simulator: a decoder that splits a byte stream into data and commands, and the
// encoders for data, option negotiation and com-port commands.
namespace telnet {

inline constexpr std::uint8_t IAC = 255;
inline constexpr std::uint8_t DONT = 254;
inline constexpr std::uint8_t DO = 253;
inline constexpr std::uint8_t WONT = 252;
inline constexpr std::uint8_t WILL = 251;
inline constexpr std::uint8_t SB = 250;
inline constexpr std::uint8_t SE = 240;

inline constexpr std::uint8_t BINARY = 0;
inline constexpr std::uint8_t ECHO = 1;
inline constexpr std::uint8_t SGA = 3;
inline constexpr std::uint8_t COM_PORT_OPTION = 44;

// Com-port commands as the client sends them; the server answers with the same number plus 100.
namespace cpo {
inline constexpr std::uint8_t SIGNATURE = 0;
inline constexpr std::uint8_t SET_BAUDRATE = 1;
inline constexpr std::uint8_t SET_DATASIZE = 2;
inline constexpr std::uint8_t SET_PARITY = 3;
inline constexpr std::uint8_t SET_STOPSIZE = 4;
inline constexpr std::uint8_t SET_CONTROL = 5;
inline constexpr std::uint8_t NOTIFY_LINESTATE = 6;
inline constexpr std::uint8_t NOTIFY_MODEMSTATE = 7;
inline constexpr std::uint8_t FLOWCONTROL_SUSPEND = 8;
inline constexpr std::uint8_t FLOWCONTROL_RESUME = 9;
inline constexpr std::uint8_t SET_LINESTATE_MASK = 10;
inline constexpr std::uint8_t SET_MODEMSTATE_MASK = 11;
inline constexpr std::uint8_t PURGE_DATA = 12;
inline constexpr std::uint8_t serverOffset = 100;

// SET-CONTROL values.
inline constexpr std::uint8_t NO_FLOW_CONTROL = 1;
inline constexpr std::uint8_t XON_XOFF_FLOW_CONTROL = 2;
inline constexpr std::uint8_t HARDWARE_FLOW_CONTROL = 3;
inline constexpr std::uint8_t DTR_ON = 8;
inline constexpr std::uint8_t DTR_OFF = 9;
inline constexpr std::uint8_t RTS_ON = 11;
inline constexpr std::uint8_t RTS_OFF = 12;

// Modem state bits.
inline constexpr std::uint8_t MODEM_CD = 0x80;
inline constexpr std::uint8_t MODEM_RI = 0x40;
inline constexpr std::uint8_t MODEM_DSR = 0x20;
inline constexpr std::uint8_t MODEM_CTS = 0x10;

// PURGE-DATA values.
inline constexpr std::uint8_t PURGE_RECEIVE = 1;
inline constexpr std::uint8_t PURGE_TRANSMIT = 2;
inline constexpr std::uint8_t PURGE_BOTH = 3;
} // namespace cpo

// A command found in the stream: an option negotiation (verb WILL, WONT, DO or DONT with its option), or a
// subnegotiation (verb SB) whose payload is what stood between "IAC SB option" and "IAC SE", undoubled.
struct Command {
    std::uint8_t verb = 0;
    std::uint8_t option = 0;
    QByteArray payload;
};

class Decoder {
public:
    // A longer subnegotiation is cut to this length; the rest of it is skipped.
    static constexpr int maxPayload = 256;

    // Decodes one chunk of the stream, which may end anywhere: data bytes are appended to data, commands to
    // commands, in the order they came. Other telnet commands (NOP, break, ...) are dropped.
    void feed(QByteArrayView chunk, QByteArray& data, std::vector<Command>& commands);

private:
    enum class State { Data, Iac, Verb, SubOption, Sub, SubIac };
    State state = State::Data;
    std::uint8_t verb = 0;
    Command pending;
};

// Data for the stream: every 255 doubled.
QByteArray escape(QByteArrayView data);
// "IAC verb option".
QByteArray negotiation(std::uint8_t verb, std::uint8_t option);
// "IAC SB 44 command value IAC SE", 255 in the value doubled.
QByteArray comPortCommand(std::uint8_t command, QByteArrayView value);
QByteArray comPortCommand(std::uint8_t command, std::uint8_t value);
// The four bytes of a baud rate, network order.
QByteArray baudRateValue(std::uint32_t bitsPerSecond);
std::uint32_t baudRateOf(QByteArrayView value);

} // namespace telnet
