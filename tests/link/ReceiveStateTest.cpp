/*
 * Drives ReceiveState with byte chunks stamped by a clock the test sets, and checks its modes:
 * Listen logs every line, InputStates logs only ATT lines, and Exchange keeps bytes in a table for
 * takeAnnouncement. Receiver collects the logged lines and turns milliseconds into clock units
 * before each take.
 */
#include "link/ReceiveState.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A receive state on a clock that the test moves.
struct Receiver {
    QStringList logged;
    qint64 clock = 0;
    // Declared after logged and clock, which its callbacks read, so both exist before the state
    // does.
    ReceiveState state{[this](const QString& line) { logged << line; }, [this] { return clock; }};

    void at(int milliseconds, QByteArrayView bytes) {
        // One millisecond is 1'000'000 clock units, so 300 ms becomes 300'000'000.
        clock = qint64(milliseconds) * 1'000'000;
        state.take(bytes);
    }
};

TEST(ReceiveState, ListeningLogsLinesAndInputStatesOnlyAttLines) {
    Receiver listen;
    listen.state.mode = ReceiveState::Mode::Listen;
    // "C" is carried into the next chunk and logged as CD, and the empty line between the second
    // CR and the LF is not logged.
    listen.at(0, "AB\r\nC");
    listen.at(1, "D\r\r\n");
    EXPECT_EQ(listen.logged, QStringList({"AB", "CD"}));

    Receiver inputs;
    inputs.state.mode = ReceiveState::Mode::InputStates;
    inputs.at(0, "ATT12\rAT\rATTX\r\n");
    EXPECT_EQ(inputs.logged, QStringList({"ATT12", "ATTX"}));

    Receiver off;
    // With no mode set, nothing is logged and not one byte is kept.
    off.at(0, "AB\r");
    EXPECT_TRUE(off.logged.isEmpty());
    EXPECT_EQ(off.state.count, 0);
}

// A line without end is logged in pieces of the longest line, whatever the chunks it came in.
TEST(ReceiveState, ALineWithoutEndIsCutAtTheLongestLine) {
    constexpr int longest = ReceiveState::maxLineLength;
    Receiver r;
    r.state.mode = ReceiveState::Mode::Listen;
    r.at(0, QByteArray(longest - 1, 'a'));
    r.at(1, QByteArray(longest + 2, 'b'));
    r.at(2, "\r");
    // The first piece is longest-1 a's plus one b, the second is longest b's, and the last b comes
    // out at the CR: longest+2 b's in all.
    EXPECT_EQ(r.logged, QStringList({QString(longest - 1, 'a') + 'b', QString(longest, 'b'), "b"}));
}

TEST(ReceiveState, AnnouncementIsTheNewestFourBytesByTheirGaps) {
    const struct {
        const char* name;
        std::vector<std::pair<int, QByteArray>> arrivals; // milliseconds, chunk
        bool found;
    } cases[] = {
        {"four at 300 ms", {{0, "\x01"}, {300, "\x19"}, {600, "\x99"}, {900, QByteArray(1, '\0')}}, true},
        {"boot text first",
         {{0, "boot text"}, {700, "\x01"}, {1000, "\x19"}, {1300, "\x99"}, {1600, "\x02"}},
         true},
        {"window edges", {{0, "\x01"}, {201, "\x19"}, {600, "\x99"}, {999, "\x02"}}, true},
        {"gap of 200", {{0, "\x01"}, {200, "\x19"}, {500, "\x99"}, {800, "\x02"}}, false},
        {"gap of 400", {{0, "\x01"}, {300, "\x19"}, {700, "\x99"}, {1000, "\x02"}}, false},
        {"at 100 ms", {{0, "\x01"}, {100, "\x19"}, {200, "\x99"}, {300, "\x02"}}, false},
        {"a byte after", {{0, "\x01"}, {300, "\x19"}, {600, "\x99"}, {900, "\x02"}, {910, "x"}}, false},
    };
    // Each of the three gaps between the newest four bytes must lie strictly between 200 and 400
    // ms: 201 and 399 pass, while 200 and 400 fail. Earlier bytes and the long gap before the four
    // do not matter, but a byte after them moves the window.
    for (const auto& c : cases) {
        Receiver r;
        r.state.mode = ReceiveState::Mode::Exchange;
        for (const auto& [ms, chunk] : c.arrivals)
            r.at(ms, chunk);
        EXPECT_EQ(r.state.takeAnnouncement(), c.found) << c.name;
        if (c.found) {
            // A found announcement leaves only its four bytes in the table, with the first byte at
            // index 0.
            EXPECT_EQ(r.state.count, 4) << c.name;
            EXPECT_EQ(r.state.byte(0), 1) << c.name;
            EXPECT_EQ(r.state.byte(1), 0x19) << c.name;
        }
    }
}

TEST(ReceiveState, BytesPastTheTableAreDropped) {
    Receiver r;
    r.state.mode = ReceiveState::Mode::Exchange;
    // The a's arrive at 0 ms and b at 5 ms, so the gap stored with b is 5. c and d do not fit in
    // the table, yet d still becomes lastByte.
    r.at(0, QByteArray(1999, 'a'));
    r.at(5, "bcd");
    EXPECT_EQ(r.state.count, ReceiveState::tableSize);
    EXPECT_EQ(r.state.byte(1999), 'b');
    EXPECT_EQ(r.state.gap(1999), 5);
    EXPECT_EQ(r.state.lastByte, 'd');
    EXPECT_FALSE(r.state.takeAnnouncement());
}

} // namespace
