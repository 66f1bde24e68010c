/*
 * Runs one client's telnet session with the com-port option over a socket the session owns. The
 * constructor opens negotiation. readAvailable feeds each received byte to the decoder and hands
 * plain data to passData and commands to negotiate or takeComPortCommand, in the order they
 * arrived. Every reply goes out through write, which goes silent once close has set ending. Line
 * speed, framing, flow control, DTR, RTS and the modem-state mask last for the whole connection. A
 * speed other than moduleBaudRate turns data into noise in both directions.
 */
#include "Rfc2217ServerSession.h"

#include "Console.h"

using namespace telnet;

namespace {

// The value of the SIGNATURE answer, sent when the client asks with an empty value.
const QByteArray signature = QByteArrayLiteral("zkmodule-sim");
// Line noise is not reproducible on a real line; here it is, so runs repeat themselves.
constexpr quint32 noiseSeed = 0x4E015E;
// The change bit of a modem-state notice for DSR.
constexpr std::uint8_t dsrChanged = 0x02;

// WILL for any option outside these two is refused with DONT.
bool clientMayPerform(std::uint8_t option) {
    return option == BINARY || option == COM_PORT_OPTION;
}
// Binary is the only option this side performs; DO for anything else gets WONT.
bool serverPerforms(std::uint8_t option) {
    return option == BINARY;
}

} // namespace

Rfc2217ServerSession::Rfc2217ServerSession(QTcpSocket* socket, std::uint8_t modemState, QObject* parent)
    : QObject(parent), socket(socket), modemState(modemState), random(noiseSeed) {
    // With the session as parent, the socket is deleted together with the session.
    socket->setParent(this);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QTcpSocket::readyRead, this, &Rfc2217ServerSession::readAvailable);
    // closed is emitted only when the client or the network ended the connection, not after
    // close(). deleteLater defers the deletion until control is back in the event loop, so the
    // handlers of closed still run on a live object.
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        if (!ending)
            emit closed();
        deleteLater();
    });
    // Asked records the requests written below. When the client answers them with WILL or DO,
    // negotiate sees no No state and sends nothing back.
    options[COM_PORT_OPTION].client = Side::Asked;
    options[BINARY].client = Side::Asked;
    options[BINARY].server = Side::Asked;
    write(negotiation(DO, COM_PORT_OPTION) + negotiation(WILL, BINARY) + negotiation(DO, BINARY));
}

void Rfc2217ServerSession::sendData(const QByteArray& bytes) {
    // At the module's speed the bytes pass unchanged apart from escaping.
    if (baudRate == moduleBaudRate) {
        write(escape(bytes));
        return;
    }
    // One byte from the seeded generator stands for each module byte. For example, 3 bytes sent
    // while the line is at 9600 bit/s arrive as 3 bytes drawn from 0..255, the same ones on every
    // run.
    QByteArray noise(bytes.size(), '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random.bounded(256));
    write(escape(noise));
}

void Rfc2217ServerSession::close() {
    // From here on write, passData and readAvailable drop everything.
    ending = true;
    socket->disconnectFromHost();
}

void Rfc2217ServerSession::readAvailable() {
    const QByteArray chunk = socket->readAll();
    QByteArray data;
    std::vector<Command> commands;
    // Byte by byte, so that data and commands reach the module in the order they were sent.
    for (const char c : chunk) {
        if (ending)
            return;
        decoder.feed(QByteArrayView(&c, 1), data, commands);
        // Data is gathered until a command completes and is then passed on ahead of it. For
        // example, "AB" IAC WILL BINARY "C" gives "AB", then the negotiation, then "C" at the end
        // of the chunk.
        if (commands.empty())
            continue;
        passData(data);
        for (const Command& command : commands) {
            // ending is checked again between commands, since a handler of a signal emitted by an
            // earlier command may have closed the session.
            if (ending)
                return;
            if (command.verb == SB && command.option == COM_PORT_OPTION)
                takeComPortCommand(command.payload);
            else if (command.verb == SB)
                console::info(QStringLiteral("subnegotiation of option %1 ignored").arg(command.option));
            else
                negotiate(command);
        }
        commands.clear();
    }
    passData(data);
}

// Taken by reference and cleared, so the caller's buffer starts empty for the data after the next
// command.
void Rfc2217ServerSession::passData(QByteArray& data) {
    if (data.isEmpty() || ending)
        return;
    if (baudRate == moduleBaudRate)
        emit dataReceived(data);
    else
        console::info(QStringLiteral("%1 bytes sent at %2 bit/s: noise to the module, ignored")
                          .arg(data.size())
                          .arg(baudRate));
    data.clear();
}

// Agrees to what it wants (binary both ways, the com-port option performed by the client), refuses the rest,
// and answers only a change of state, so that no negotiation loops.
void Rfc2217ServerSession::negotiate(const Command& command) {
    OptionState& state = options[command.option];
    switch (command.verb) {
    // If the client's WILL answers our own DO (state Asked), nothing is sent. A WILL arriving
    // unasked (state No) is agreed to with DO. For example, our DO COM_PORT_OPTION leaves Asked,
    // and the client's WILL then sets Yes silently.
    case WILL:
        if (!clientMayPerform(command.option))
            write(negotiation(DONT, command.option));
        else if (state.client == Side::No)
            write(negotiation(DO, command.option));
        if (clientMayPerform(command.option))
            state.client = Side::Yes;
        break;
    case WONT:
        // DONT is sent only when an option that was on gets turned off; a refusal of an Asked
        // option needs no reply.
        if (state.client == Side::Yes)
            write(negotiation(DONT, command.option));
        state.client = Side::No;
        if (command.option == COM_PORT_OPTION)
            console::info(QStringLiteral("the client refuses the com-port option"));
        break;
    case DO:
        // This is the mirror of WILL for the options this side performs.
        if (!serverPerforms(command.option))
            write(negotiation(WONT, command.option));
        else if (state.server == Side::No)
            write(negotiation(WILL, command.option));
        if (serverPerforms(command.option))
            state.server = Side::Yes;
        break;
    case DONT:
        if (state.server == Side::Yes)
            write(negotiation(WONT, command.option));
        state.server = Side::No;
        break;
    default:
        break;
    }
}

void Rfc2217ServerSession::takeComPortCommand(const QByteArray& payload) {
    if (payload.isEmpty()) {
        console::info(QStringLiteral("empty com-port command ignored"));
        return;
    }
    // The first payload byte is the com-port command number; the rest is its value.
    const auto command = static_cast<std::uint8_t>(payload[0]);
    const QByteArray value = payload.mid(1);
    const auto malformed = [&] {
        console::info(QStringLiteral("com-port command %1 with a %2-byte value ignored")
                          .arg(command)
                          .arg(value.size()));
    };
    // Only meaningful for one-byte values; every branch that reads it first checks that the size
    // is 1.
    const std::uint8_t byte = value.size() == 1 ? static_cast<std::uint8_t>(value[0]) : 0;
    switch (command) {
    case cpo::SIGNATURE:
        if (value.isEmpty())
            answer(command, signature);
        else
            console::info(QStringLiteral("client signature: %1").arg(QString::fromLatin1(value)));
        break;
    case cpo::SET_BAUDRATE:
        if (value.size() != 4)
            return malformed();
        // A rate of 0 is a question, so only a non-zero, different rate changes the speed. The
        // answer always carries the speed now in force.
        if (const std::uint32_t rate = baudRateOf(value); rate != 0 && rate != baudRate) {
            baudRate = rate;
            console::info(
                rate == moduleBaudRate || clockedLink
                    ? QStringLiteral("line speed %1 bit/s").arg(rate)
                    : QStringLiteral("line speed %1 bit/s: not the module's %2, the line carries noise")
                          .arg(rate)
                          .arg(moduleBaudRate));
        }
        answer(command, baudRateValue(baudRate));
        break;
    case cpo::SET_DATASIZE:
    case cpo::SET_PARITY:
    case cpo::SET_STOPSIZE:
        if (value.size() != 1)
            return malformed();
        // A value of 0 asks for the current setting; any other value is stored and echoed back.
        if (byte != 0)
            framing[command] = byte;
        answer(command, QByteArray(1, static_cast<char>(framing[command])));
        break;
    case cpo::SET_CONTROL:
        if (value.size() != 1)
            return malformed();
        setControl(command, byte);
        break;
    case cpo::SET_LINESTATE_MASK:
    case cpo::PURGE_DATA:
        if (value.size() != 1)
            return malformed();
        // Accepted and echoed; neither a purge nor line-state notices are simulated.
        answer(command, value);
        break;
    case cpo::SET_MODEMSTATE_MASK:
        if (value.size() != 1)
            return malformed();
        modemStateMask = byte;
        answer(command, value);
        // The client hears at once of the modem lines its mask lets through.
        write(telnet::comPortCommand(static_cast<std::uint8_t>(cpo::NOTIFY_MODEMSTATE + cpo::serverOffset),
                                     static_cast<std::uint8_t>(modemState & byte)));
        break;
    default:
        console::info(QStringLiteral("com-port command %1 is not simulated; not answered").arg(command));
        break;
    }
}

void Rfc2217ServerSession::setControl(std::uint8_t command, std::uint8_t value) {
    constexpr std::uint8_t askFlow = 0;
    constexpr std::uint8_t askDtr = 7;
    constexpr std::uint8_t askRts = 10;
    // A setting is confirmed by echoing it back; the three questions replace the reply with the
    // state now in force.
    std::uint8_t reply = value;
    switch (value) {
    case askFlow:
        reply = flowControl;
        break;
    case cpo::NO_FLOW_CONTROL:
    case cpo::XON_XOFF_FLOW_CONTROL:
    case cpo::HARDWARE_FLOW_CONTROL:
        flowControl = value;
        break;
    case askDtr:
        reply = dtr ? cpo::DTR_ON : cpo::DTR_OFF;
        break;
    case cpo::DTR_ON:
    case cpo::DTR_OFF:
        // Only an off-to-on edge emits dtrRaised; a DTR_ON while DTR is already on only answers.
        if (value == cpo::DTR_ON && !dtr) {
            dtr = true;
            emit dtrRaised();
        }
        dtr = value == cpo::DTR_ON;
        break;
    case askRts:
        reply = rts ? cpo::RTS_ON : cpo::RTS_OFF;
        break;
    case cpo::RTS_ON:
    case cpo::RTS_OFF:
        // RTS is applied after the answer below, so whatever rtsChanged handlers send reaches the
        // client after the SET-CONTROL reply.
        break;
    default:
        console::info(QStringLiteral("SET-CONTROL %1 is not simulated; answered as asked").arg(value));
        break;
    }
    answer(command, QByteArray(1, static_cast<char>(reply)));
    // Emits only on a real change: RTS_ON while rts is already true is answered but signals
    // nothing.
    if ((value == cpo::RTS_ON || value == cpo::RTS_OFF) && rts != (value == cpo::RTS_ON)) {
        rts = value == cpo::RTS_ON;
        emit rtsChanged(rts);
    }
}

void Rfc2217ServerSession::setDsr(bool on) {
    const auto now =
        static_cast<std::uint8_t>(on ? modemState | cpo::MODEM_DSR : modemState & ~cpo::MODEM_DSR);
    // If DSR already has the requested state, no notice is sent.
    if (now == modemState)
        return;
    modemState = now;
    // The notice carries the masked lines plus the DSR change bit, and goes out only when the mask
    // lets DSR through.
    if (modemStateMask & cpo::MODEM_DSR)
        write(telnet::comPortCommand(static_cast<std::uint8_t>(cpo::NOTIFY_MODEMSTATE + cpo::serverOffset),
                                     static_cast<std::uint8_t>((modemState & modemStateMask) | dsrChanged)));
}

void Rfc2217ServerSession::answer(std::uint8_t command, QByteArrayView value) {
    // A server answer uses the command number plus serverOffset.
    write(telnet::comPortCommand(static_cast<std::uint8_t>(command + cpo::serverOffset), value));
}

void Rfc2217ServerSession::write(const QByteArray& bytes) {
    if (ending)
        return;
    // A short write is logged, not retried; flush sends the bytes without waiting for the event
    // loop.
    if (socket->write(bytes) != bytes.size())
        console::error(QStringLiteral("writing to the client failed: %1").arg(socket->errorString()));
    socket->flush();
}
