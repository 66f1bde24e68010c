#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

// What the program does with received bytes, by its receive mode: nothing (they stay in the port), every line
// to the log, only the lines of input states to the log, or, during an exchange, each byte into the receive
// table with the whole milliseconds since the byte before it. The tables hold 2000 entries; a byte past them
// is dropped. A line is at most maxLineLength bytes, however long the other end sends without a CR.
class ReceiveState {
public:
    enum class Mode { Off = 0, Listen = 1, Exchange = 2, InputStates = 3 };

    static constexpr int tableSize = 2000;
    // A line that grows to this length without a CR is logged as it is and a new one begun.
    static constexpr int maxLineLength = 4096;

    // logLine receives each line that listening logs. now gives the arrival time in nanoseconds.
    ReceiveState(std::function<void(const QString&)> logLine, std::function<qint64()> now);

    Mode mode = Mode::Off;
    // Bytes stored since the count was last set to 0.
    int count = 0;
    // The last byte of the last chunk taken in exchange mode, -1 for none since it was reset.
    int lastByte = 0;

    // Takes one chunk of received bytes, in the current mode (not in mode Off: those bytes are not read).
    void take(QByteArrayView chunk);
    std::uint8_t byte(int number) const { return bytes[static_cast<std::size_t>(number)]; }
    int gap(int number) const { return gaps[static_cast<std::size_t>(number)]; }
    // The announcement: when the newest of the stored bytes each came more than 200 and less than 400 ms
    // after the byte before it (the newest three gaps), those four bytes move to the front and the count
    // becomes 4.
    bool takeAnnouncement();

private:
    void takeLine(char c);
    void endLine();

    std::function<void(const QString&)> logLine;
    std::function<qint64()> now;
    QByteArray line;
    std::array<std::uint8_t, tableSize> bytes{};
    std::array<int, tableSize> gaps{};
    qint64 previousArrival;
};
