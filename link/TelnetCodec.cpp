/*
 * Telnet framing for the COM-PORT-OPTION link: Decoder::feed is a byte state machine whose state,
 * verb and unfinished subnegotiation persist between calls, so a command split across chunks still
 * comes out whole; the free functions build byte strings ready to write.
 */
#include "link/TelnetCodec.h"

namespace telnet {

void Decoder::feed(QByteArrayView chunk, QByteArray& data, std::vector<Command>& commands) {
    for (const char c : chunk) {
        const auto b = static_cast<std::uint8_t>(c);
        switch (state) {
        case State::Data:
            if (b == IAC)
                state = State::Iac;
            else
                data.append(c);
            break;
        case State::Iac:
            if (b == IAC) {
                data.append(c);
                state = State::Data;
            } else if (b >= WILL) {
                verb = b;
                state = State::Verb;
            } else if (b == SB) {
                state = State::SubOption;
            } else {
                // Any other command byte after IAC, SE and NOP included, is dropped and data
                // resumes.
                state = State::Data;
            }
            break;
        case State::Verb:
            // The option byte completes the negotiation, e.g. IAC DO 44 gives {DO, 44}.
            commands.push_back({verb, b, {}});
            state = State::Data;
            break;
        case State::SubOption:
            pending = {SB, b, {}};
            state = State::Sub;
            break;
        case State::Sub:
            if (b == IAC)
                state = State::SubIac;
            else if (pending.payload.size() < maxPayload)
                pending.payload.append(c);
            break;
        case State::SubIac:
            if (b == IAC) {
                // A doubled IAC inside the payload stands for one 255.
                if (pending.payload.size() < maxPayload)
                    pending.payload.append(c);
                state = State::Sub;
            } else {
                // IAC SE ends the subnegotiation; any other command after IAC ends it as well and is then
                // taken as the command it is.
                commands.push_back(std::move(pending));
                pending = {};
                state = State::Data;
                // Example: "IAC SB 44 1 IAC WILL 3" yields the subnegotiation {SB, 44, payload 1},
                // then {WILL, 3} once the option byte arrives.
                if (b >= WILL) {
                    verb = b;
                    state = State::Verb;
                } else if (b == SB) {
                    state = State::SubOption;
                }
            }
            break;
        }
    }
}

QByteArray escape(QByteArrayView data) {
    QByteArray out;
    out.reserve(data.size());
    for (const char c : data) {
        out.append(c);
        // Example: bytes 41 FF 42 become 41 FF FF 42.
        if (static_cast<std::uint8_t>(c) == IAC)
            out.append(c);
    }
    return out;
}

QByteArray negotiation(std::uint8_t verb, std::uint8_t option) {
    QByteArray out;
    out.append(static_cast<char>(IAC)).append(static_cast<char>(verb)).append(static_cast<char>(option));
    return out;
}

QByteArray comPortCommand(std::uint8_t command, QByteArrayView value) {
    QByteArray out;
    out.append(static_cast<char>(IAC))
        .append(static_cast<char>(SB))
        .append(static_cast<char>(COM_PORT_OPTION));
    out.append(static_cast<char>(command));
    out.append(escape(value));
    out.append(static_cast<char>(IAC)).append(static_cast<char>(SE));
    return out;
}

QByteArray comPortCommand(std::uint8_t command, std::uint8_t value) {
    const char byte = static_cast<char>(value);
    return comPortCommand(command, QByteArrayView(&byte, 1));
}

QByteArray baudRateValue(std::uint32_t bitsPerSecond) {
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((bitsPerSecond >> (8 * (3 - i))) & 0xFF);
    return out;
}

std::uint32_t baudRateOf(QByteArrayView value) {
    std::uint32_t rate = 0;
    // Reads at most four bytes; a shorter value gives a smaller number, e.g. 25 80 gives 9600.
    for (qsizetype i = 0; i < value.size() && i < 4; ++i)
        rate = (rate << 8) | static_cast<std::uint8_t>(value[i]);
    return rate;
}

} // namespace telnet
