#include "link/Rfc2217Session.h"

using namespace telnet;

namespace {

// The options this client takes on its own side (WILL) and on the server's side (DO). BINARY lets CR and NUL
// pass untouched; SGA is harmless and some servers insist on it; ECHO and everything else is refused.
bool wantedOnOurSide(std::uint8_t option) {
    return option == BINARY || option == SGA || option == COM_PORT_OPTION;
}

bool wantedOnTheirSide(std::uint8_t option) {
    return option == BINARY || option == SGA;
}

std::uint8_t parityValue(TParityBits parity) {
    switch (parity) {
    case TParityBits::prNone:
        return 1;
    case TParityBits::prOdd:
        return 2;
    case TParityBits::prEven:
        return 3;
    case TParityBits::prMark:
        return 4;
    case TParityBits::prSpace:
        return 5;
    }
    return 1;
}

std::uint8_t stopSizeValue(TStopBits stopBits) {
    switch (stopBits) {
    case TStopBits::sbOneStopBit:
        return 1;
    case TStopBits::sbTwoStopBits:
        return 2;
    case TStopBits::sbOne5StopBits:
        return 3;
    }
    return 1;
}

std::uint8_t flowControlValue(const TComFlowControl& flow) {
    if (flow.OutCTSFlow || flow.ControlRTS == TRTSFlowControl::rtsHandshake)
        return cpo::HARDWARE_FLOW_CONTROL;
    if (flow.XonXoffOut || flow.XonXoffIn)
        return cpo::XON_XOFF_FLOW_CONTROL;
    return cpo::NO_FLOW_CONTROL;
}

} // namespace

QByteArray Rfc2217ClientSession::signature() {
    return QByteArrayLiteral("zkprog " ZKPROG_VERSION);
}

QByteArray Rfc2217ClientSession::greeting() {
    QByteArray out;
    sayOurs(WILL, COM_PORT_OPTION, out);
    sayOurs(WILL, BINARY, out);
    sayTheirs(DO, BINARY, out);
    return out;
}

Rfc2217ClientSession::Outcome Rfc2217ClientSession::feed(QByteArrayView chunk) {
    Outcome outcome;
    std::vector<Command> commands;
    decoder.feed(chunk, outcome.data, commands);
    for (const Command& command : commands) {
        if (command.verb == SB)
            outcome.modemLinesChanged = subnegotiate(command, outcome) || outcome.modemLinesChanged;
        else
            negotiate(command.verb, command.option, outcome.replies);
    }
    return outcome;
}

Rfc2217ClientSession::Binary Rfc2217ClientSession::binary() const {
    if (binarySent == ComPortOption::Refused || binaryReceived == ComPortOption::Refused)
        return Binary::Refused;
    if (binarySent == ComPortOption::Accepted && binaryReceived == ComPortOption::Accepted)
        return Binary::Agreed;
    return Binary::Pending;
}

ModemLines Rfc2217ClientSession::modemLines() const {
    return ModemLines::fromInt(modemState);
}

void Rfc2217ClientSession::negotiate(std::uint8_t verb, std::uint8_t option, QByteArray& replies) {
    switch (verb) {
    case DO:
        sayOurs(wantedOnOurSide(option) ? WILL : WONT, option, replies);
        if (option == COM_PORT_OPTION)
            comPort = ComPortOption::Accepted;
        if (option == BINARY)
            binarySent = ComPortOption::Accepted;
        break;
    case DONT:
        // Only an option that was on (or offered) needs the acknowledgement; an option is off to begin with.
        if (ours[option] == WILL)
            sayOurs(WONT, option, replies);
        if (option == COM_PORT_OPTION)
            comPort = ComPortOption::Refused;
        if (option == BINARY)
            binarySent = ComPortOption::Refused;
        break;
    case WILL:
        sayTheirs(wantedOnTheirSide(option) ? DO : DONT, option, replies);
        if (option == BINARY)
            binaryReceived = ComPortOption::Accepted;
        break;
    case WONT:
        // A server that answers the client's WILL COM-PORT-OPTION with WONT does not take it either; a WONT
        // that acknowledges our own DONT is no such answer.
        if (option == COM_PORT_OPTION && comPort == ComPortOption::Pending && theirs[option] != DONT)
            comPort = ComPortOption::Refused;
        if (option == BINARY)
            binaryReceived = ComPortOption::Refused;
        if (theirs[option] == DO)
            sayTheirs(DONT, option, replies);
        break;
    default:
        break;
    }
}

bool Rfc2217ClientSession::subnegotiate(const Command& command, Outcome& outcome) {
    // Of the answers to the client's settings (command + 100) only those to SET-CONTROL are counted, so
    // that the device can wait for its line changes to be answered; otherwise only the modem state, the
    // server's flow control and its request for our signature (a SIGNATURE without text) are taken.
    // Commands that are too short or unknown are ignored.
    if (command.option != COM_PORT_OPTION || command.payload.isEmpty())
        return false;
    const auto answer = static_cast<std::uint8_t>(command.payload[0]);
    if (answer == cpo::SIGNATURE + cpo::serverOffset) {
        if (command.payload.size() == 1)
            outcome.replies += comPortCommand(cpo::SIGNATURE, signature());
        return false;
    }
    if (answer == cpo::FLOWCONTROL_SUSPEND + cpo::serverOffset) {
        outcome.suspended = true;
        return false;
    }
    if (answer == cpo::FLOWCONTROL_RESUME + cpo::serverOffset) {
        outcome.suspended = false;
        return false;
    }
    if (command.payload.size() < 2)
        return false;
    if (answer == cpo::SET_CONTROL + cpo::serverOffset) {
        ++outcome.controlAcknowledgements;
        return false;
    }
    if (answer != cpo::NOTIFY_MODEMSTATE + cpo::serverOffset)
        return false;
    const std::uint8_t lines = static_cast<std::uint8_t>(command.payload[1]) &
                               (cpo::MODEM_CD | cpo::MODEM_RI | cpo::MODEM_DSR | cpo::MODEM_CTS);
    const bool changed = lines != modemState;
    modemState = lines;
    return changed;
}

void Rfc2217ClientSession::sayOurs(std::uint8_t verb, std::uint8_t option, QByteArray& out) {
    if (ours[option] == verb)
        return;
    ours[option] = verb;
    out += negotiation(verb, option);
}

void Rfc2217ClientSession::sayTheirs(std::uint8_t verb, std::uint8_t option, QByteArray& out) {
    if (theirs[option] == verb)
        return;
    theirs[option] = verb;
    out += negotiation(verb, option);
}

QByteArray comPortSettings(const ComSettings& settings, int* controls) {
    QByteArray out;
    int controlCount = 0;
    const auto control = [&](std::uint8_t value) {
        out += comPortCommand(cpo::SET_CONTROL, value);
        ++controlCount;
    };
    out += comPortCommand(cpo::SET_BAUDRATE,
                          baudRateValue(static_cast<std::uint32_t>(settings.bitsPerSecond())));
    out += comPortCommand(cpo::SET_DATASIZE, static_cast<std::uint8_t>(settings.dataBitCount()));
    out += comPortCommand(cpo::SET_PARITY, parityValue(settings.Parity.Bits));
    out += comPortCommand(cpo::SET_STOPSIZE, stopSizeValue(settings.StopBits));
    control(flowControlValue(settings.FlowControl));
    // Handshake modes leave the line to the flow control.
    if (settings.FlowControl.ControlDTR == TDTRFlowControl::dtrDisable)
        control(cpo::DTR_OFF);
    else if (settings.FlowControl.ControlDTR == TDTRFlowControl::dtrEnable)
        control(cpo::DTR_ON);
    if (settings.FlowControl.ControlRTS == TRTSFlowControl::rtsDisable)
        control(cpo::RTS_OFF);
    else if (settings.FlowControl.ControlRTS == TRTSFlowControl::rtsEnable)
        control(cpo::RTS_ON);
    if (settings.Events.testFlag(TComEvent::evDSR))
        out += comPortCommand(cpo::SET_MODEMSTATE_MASK, cpo::MODEM_DSR);
    if (controls)
        *controls = controlCount;
    return out;
}
