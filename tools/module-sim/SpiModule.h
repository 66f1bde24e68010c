#pragma once

#include "ModuleSettings.h"
#include "console/ServiceBytes.h"

#include <QByteArray>

#include <cstdint>

// The module's side of the clocked service link: DTR is the clock, RTS carries the PC's bits to the module
// and DSR the module's bits to the PC, both inverted (line on = 0), most significant bit first. Each rising
// clock edge puts the module's next bit on DSR and samples RTS. The module frames bytes by itself, 8 edges
// each, counted from the connection; it sends 0x02 while it has nothing to say.
//
// Service commands it takes from the PC (0x00 is idle):
//   0x82 c     c is a character of the line being typed; c = CR ends the line, c = CTRL+Z a message
//   0x83 ...   LED characters (below 0x80) up to 0x00 or the next command byte
//   0x84       states line      0x8A / 0x8B  listening on / off      0x8C  service mode
//   0x8D       EEPROM pointer to 0                0x8E b   b stored at the pointer, which moves on
// Each complete command is printed on standard output as "spi: " and its bytes in hexadecimal.
class SpiModule {
public:
    static constexpr std::uint8_t idleByte = ServiceBytes::moduleIdle;

    // skew: how many edges late the module's framing starts (0..7).
    SpiModule(const HeldBytes& eeprom, int skew);

    // A rising clock edge with RTS as it is; returns whether DSR is on after it.
    bool clockRise(bool rtsOn);
    // A new connection: the framing counts from its first edge again.
    void reconnect();

    const HeldBytes& eeprom() const { return memory; }

private:
    enum class Expect { Command, TypedCharacter, LedCharacters, EepromByte };

    void take(std::uint8_t byte);
    void takeCommand(std::uint8_t byte);
    void typed(std::uint8_t character);
    void endLine();
    void endMessage();
    void finishLeds();
    void reply(const QByteArray& line);
    // Prints the command's bytes and forgets them.
    void report();

    HeldBytes memory;
    const int skew;
    // Framing: bits of the byte in progress still to come, the byte going out and the one coming in.
    int bitsLeft = 0;
    bool firstFrame = true;
    std::uint8_t outgoing = idleByte;
    std::uint8_t incoming = 0;
    QByteArray replies;

    Expect expect = Expect::Command;
    QByteArray commandBytes;
    QByteArray line;
    bool inMessage = false;
    int messageCount = 0;
    int pointer = 0;
};
