#pragma once

#include <cstdint>

// The bytes of the service link between the console and the module: the command bytes the console sends and
// the idle byte the module sends while it has nothing to say. zkmodule-sim plays the module's side with them.
namespace ServiceBytes {

constexpr std::uint8_t typedCharacter = 0x82; // followed by one character of a typed line
constexpr std::uint8_t ledCommand = 0x83;     // followed by the LED characters
constexpr std::uint8_t readStatesCommand = 0x84;
constexpr std::uint8_t listeningOnCommand = 0x8A;
constexpr std::uint8_t listeningOffCommand = 0x8B;
constexpr std::uint8_t serviceModeCommand = 0x8C;
constexpr std::uint8_t resetPointerCommand = 0x8D;
constexpr std::uint8_t eepromByteCommand = 0x8E; // followed by the byte to store
constexpr std::uint8_t endOfLine = 0x0D;
constexpr std::uint8_t endOfMessage = 0x1A; // CTRL+Z
constexpr std::uint8_t moduleIdle = 0x02;

} // namespace ServiceBytes
