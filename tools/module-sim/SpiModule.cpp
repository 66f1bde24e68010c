/*
 * Plays the module's end of the clocked service link one clock edge at a time. clockRise shifts
 * one reply bit out and one RTS bit in. On each eighth edge the whole incoming byte goes to take,
 * and the outgoing byte is refilled from replies or with idleByte. take uses expect to tell a
 * command byte from the argument of the command before it. Answers are lines ended by endOfLine,
 * queued in replies and sent in later frames. Only the EEPROM-byte command changes memory.
 */
#include "SpiModule.h"

#include "Console.h"

namespace {

using namespace ServiceBytes;

// Bytes from this one up are commands, so they also end a run of LED characters.
constexpr std::uint8_t firstCommandByte = 0x80;

QString hex(QByteArrayView bytes) {
    return QString::fromLatin1(bytes.toByteArray().toHex(' ').toUpper());
}

} // namespace

SpiModule::SpiModule(const HeldBytes& eeprom, int skew) : memory(eeprom), skew(skew) {
    reconnect();
}

void SpiModule::reconnect() {
    // A late start is a first frame of only the last skew bits of an idle byte, whose input is no byte.
    bitsLeft = skew;
    firstFrame = skew > 0;
    outgoing = idleByte;
    incoming = 0;
}

bool SpiModule::clockRise(bool rtsOn) {
    // At a byte boundary, the next queued reply byte goes out, or idleByte when nothing is queued.
    if (bitsLeft == 0) {
        outgoing = idleByte;
        if (!replies.isEmpty()) {
            outgoing = static_cast<std::uint8_t>(replies.front());
            replies.remove(0, 1);
        }
        bitsLeft = 8;
        incoming = 0;
    }
    --bitsLeft;
    // Most significant bit first: bitsLeft runs from 7 down to 0.
    const bool bit = (outgoing >> bitsLeft) & 1;
    // RTS is inverted: on carries 0.
    incoming = static_cast<std::uint8_t>((incoming << 1) | (rtsOn ? 0 : 1));
    if (bitsLeft == 0) {
        if (firstFrame)
            firstFrame = false;
        else
            take(incoming);
    }
    // DSR is inverted too, so a 1 bit leaves DSR off.
    return !bit;
}

void SpiModule::take(std::uint8_t byte) {
    switch (expect) {
    case Expect::TypedCharacter:
        expect = Expect::Command;
        typed(byte);
        return;
    case Expect::EepromByte:
        expect = Expect::Command;
        commandBytes += static_cast<char>(byte);
        // Past the end the byte is dropped, but the pointer still moves on; later bytes are
        // dropped too until the pointer is reset.
        if (pointer < static_cast<int>(memory.size()))
            memory[static_cast<std::size_t>(pointer)] = byte;
        else
            console::info(QStringLiteral("EEPROM pointer %1 past the end: byte not stored").arg(pointer));
        ++pointer;
        report();
        return;
    case Expect::LedCharacters:
        // A 0 or a command byte ends the LED characters; a command byte is then also taken as the
        // next command.
        if (byte != 0 && byte < firstCommandByte) {
            commandBytes += static_cast<char>(byte);
            return;
        }
        expect = Expect::Command;
        finishLeds();
        if (byte != 0)
            takeCommand(byte);
        return;
    case Expect::Command:
        takeCommand(byte);
        return;
    }
}

void SpiModule::takeCommand(std::uint8_t byte) {
    if (byte == 0)
        return;
    commandBytes = QByteArray(1, static_cast<char>(byte));
    switch (byte) {
    // The prefix is kept in line, where endLine skips it; it is not reported alone.
    case typedCharacter:
        line += static_cast<char>(byte);
        commandBytes.clear();
        expect = Expect::TypedCharacter;
        return;
    case ledCommand:
        expect = Expect::LedCharacters;
        return;
    case eepromByteCommand:
        expect = Expect::EepromByte;
        return;
    case readStatesCommand:
        report();
        reply("IN:0000000000 OUT:00");
        return;
    case listeningOnCommand:
        report();
        reply("GSM LISTENING ON");
        return;
    case listeningOffCommand:
        report();
        reply("GSM LISTENING OFF");
        return;
    case serviceModeCommand:
        report();
        reply("SERVICE MODE");
        return;
    case resetPointerCommand:
        pointer = 0;
        report();
        return;
    default:
        commandBytes.clear();
        console::info(QStringLiteral("byte %1 is no command: ignored").arg(hex(QByteArray(1, char(byte)))));
        return;
    }
}

// The typed line is kept with its 0x82 prefixes; the text is every second byte.
void SpiModule::typed(std::uint8_t character) {
    line += static_cast<char>(character);
    if (character == endOfLine)
        endLine();
    else if (character == endOfMessage)
        endMessage();
}

void SpiModule::endLine() {
    QByteArray text;
    for (qsizetype i = 1; i + 1 < line.size(); i += 2)
        text += line[i];
    commandBytes = line;
    line.clear();
    report();
    // While a message is being typed, each line only gets the ">" prompt, with no echo and no
    // answer.
    if (inMessage) {
        reply(">");
        return;
    }
    if (text.isEmpty())
        return;
    // Echo first, as a modem does, then the answer.
    reply(text);
    const QByteArray command = text.toUpper();
    if (command == "AT") {
        reply("OK");
    } else if (command == "ATI") {
        reply("zkmodule-sim SPI");
        reply("OK");
    } else if (command == "AT+CSQ") {
        reply("+CSQ: 23,0");
        reply("OK");
    } else if (command.startsWith("AT+CMGS=")) {
        inMessage = true;
        reply(">");
    } else {
        reply("ERROR");
    }
}

void SpiModule::endMessage() {
    commandBytes = line;
    line.clear();
    report();
    if (!inMessage) {
        reply("ERROR");
        return;
    }
    inMessage = false;
    // Messages are numbered from 1 within the module's life.
    reply("+CMGS: " + QByteArray::number(++messageCount));
    reply("OK");
}

void SpiModule::finishLeds() {
    console::info(QStringLiteral("LEDs: %1").arg(QString::fromLatin1(commandBytes.mid(1))));
    report();
}

void SpiModule::reply(const QByteArray& text) {
    // The line waits in replies until clockRise sends it, one byte per 8 edges.
    replies += text + static_cast<char>(endOfLine);
}

void SpiModule::report() {
    console::out(QStringLiteral("spi: ") + hex(commandBytes));
    commandBytes.clear();
}
