/*
 * Routes received chunks by mode: listening modes build CR-ended lines for logLine, while exchange
 * stores each byte with its millisecond gap for takeAnnouncement to inspect.
 */
#include "link/ReceiveState.h"

#include "common/Cp1250.h"

#include <algorithm>

namespace {

constexpr int gapAbove = 200;
constexpr int gapBelow = 400;

} // namespace

ReceiveState::ReceiveState(std::function<void(const QString&)> logLine, std::function<qint64()> now)
    : logLine(std::move(logLine)), now(std::move(now)), previousArrival(this->now()) {}

void ReceiveState::take(QByteArrayView chunk) {
    if (mode == Mode::Off)
        return;
    if (mode != Mode::Exchange) {
        for (const char c : chunk)
            takeLine(c);
        return;
    }
    for (const char c : chunk) {
        if (count == tableSize)
            break;
        const qint64 arrival = now();
        bytes[static_cast<std::size_t>(count)] = static_cast<std::uint8_t>(c);
        // Nanoseconds become whole milliseconds, clamped at 0, so 250,400,000 ns gives 250.
        gaps[static_cast<std::size_t>(count)] =
            static_cast<int>(std::max<qint64>(0, arrival - previousArrival) / 1'000'000);
        previousArrival = arrival;
        ++count;
    }
    if (!chunk.isEmpty())
        lastByte = static_cast<std::uint8_t>(chunk.back());
}

void ReceiveState::takeLine(char c) {
    // LF is dropped, so CR LF ends exactly one line.
    if (c == '\n')
        return;
    if (c == '\r') {
        endLine();
        return;
    }
    line.append(c);
    if (line.size() == maxLineLength)
        endLine();
}

void ReceiveState::endLine() {
    // Outside Listen, only lines starting with ATT reach the log.
    if (!line.isEmpty() && (mode == Mode::Listen || line.startsWith("ATT")))
        logLine(cp1250::decode(line));
    line.clear();
}

bool ReceiveState::takeAnnouncement() {
    if (count < 4)
        return false;
    // With count 6 this checks gaps 3, 4 and 5, and each must lie strictly between gapAbove and
    // gapBelow.
    for (int k = count - 3; k < count; ++k)
        if (gap(k) <= gapAbove || gap(k) >= gapBelow)
            return false;
    // Only the bytes move, and gaps keep their old entries.
    std::copy_n(bytes.begin() + (count - 4), 4, bytes.begin());
    count = 4;
    return true;
}
