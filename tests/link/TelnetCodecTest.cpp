/*
 * Tests the telnet codec: escape() doubles every 255 byte and the Decoder turns it back into the
 * same data. The Decoder keeps its state across feed() calls, so a stream split at any byte
 * decodes alike. Com port values that hold 255 bytes come back whole from a subnegotiation. A
 * subnegotiation that runs too long is cut to Decoder::maxPayload, and the stream goes on after
 * it. Each test builds its stream with the codec's own encoders and compares what decode()
 * gathers.
 */
#include "link/TelnetCodec.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace telnet;

namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (const int v : values)
        out.append(static_cast<char>(v));
    return out;
}

using Commands = std::vector<std::tuple<int, int, QByteArray>>;

// Data and commands in one comparable value, so a whole decoding result can be checked with a
// single EXPECT_EQ.
struct Decoded {
    QByteArray data;
    Commands commands;

    bool operator==(const Decoded&) const = default;
};

// Decodes a stream handed over in the given pieces.
Decoded decode(const std::vector<QByteArrayView>& pieces) {
    // One Decoder serves every piece, so an IAC sequence cut at the end of a piece has to be held
    // over until the next feed().
    Decoder decoder;
    Decoded out;
    std::vector<Command> commands;
    for (const QByteArrayView piece : pieces)
        decoder.feed(piece, out.data, commands);
    for (const Command& c : commands)
        out.commands.emplace_back(c.verb, c.option, c.payload);
    return out;
}

Decoded decode(QByteArrayView stream) {
    return decode(std::vector<QByteArrayView>{stream});
}

} // namespace

TEST(TelnetCodec, EscapedDataDecodesToItselfWithEvery255Doubled) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const std::vector<QByteArray> cases{
        all, bytes({255}), bytes({255, 255, 255}), bytes({13, 0, 13, 10}), {}};
    for (const QByteArray& data : cases) {
        const QByteArray escaped = escape(data);
        // Each 255 adds exactly one byte; for example, {255, 255, 255} escapes to 6 bytes.
        EXPECT_EQ(escaped.size(), data.size() + data.count(static_cast<char>(255)))
            << data.toHex().constData();
        const Decoded back = decode(escaped);
        EXPECT_EQ(back.data, data) << data.toHex().constData();
        EXPECT_TRUE(back.commands.empty());
    }
}

TEST(TelnetCodec, StreamSplitAtAnyPointDecodesAlike) {
    // Data with doubled 255, a negotiation, a NOP (dropped), a subnegotiation with a doubled 255 in its
    // value, and data again.
    const QByteArray stream = escape(bytes({'a', 255, 13, 0})) + negotiation(DO, COM_PORT_OPTION) +
                              bytes({IAC, 241}) + comPortCommand(107, bytes({255, 0x20})) +
                              escape(bytes({'z', 255}));
    const Decoded whole = decode(stream);
    // The NOP (IAC 241) yields neither data nor a command.
    EXPECT_EQ(whole.data, bytes({'a', 255, 13, 0, 'z', 255}));
    // The subnegotiation payload holds the com port subcommand byte and then its value, with the
    // doubled 255 already undone.
    const Commands expected{{DO, COM_PORT_OPTION, {}}, {SB, COM_PORT_OPTION, bytes({107, 255, 0x20})}};
    EXPECT_EQ(whole.commands, expected);

    // Tries every two-piece split, including cuts between IAC and its verb and cuts inside the
    // subnegotiation.
    for (qsizetype cut = 1; cut < stream.size(); ++cut) {
        const QByteArrayView view(stream);
        EXPECT_EQ(decode({view.first(cut), view.sliced(cut)}), whole) << "cut at " << cut;
    }
    std::vector<QByteArrayView> single;
    // Feeding one byte at a time puts every sequence across piece boundaries.
    for (qsizetype i = 0; i < stream.size(); ++i)
        single.push_back(QByteArrayView(stream).sliced(i, 1));
    EXPECT_EQ(decode(single), whole);
}

TEST(TelnetCodec, ComPortValuesSurviveDoubling) {
    // These rates put 255 bytes at different places in the 4-byte value, and include all-255 and
    // all-zero values.
    for (const std::uint32_t rate : {57600u, 0xFFu, 0xFF00FF00u, 0xFFFFFFFFu, 0u}) {
        const Decoded decoded = decode(comPortCommand(cpo::SET_BAUDRATE, baudRateValue(rate)));
        ASSERT_EQ(decoded.commands.size(), 1u) << rate;
        const auto& [verb, option, payload] = decoded.commands.front();
        EXPECT_EQ(verb, SB);
        EXPECT_EQ(option, COM_PORT_OPTION);
        // One subcommand byte plus four value bytes, which shows the doubling was undone.
        ASSERT_EQ(payload.size(), 5) << rate;
        EXPECT_EQ(static_cast<std::uint8_t>(payload[0]), cpo::SET_BAUDRATE);
        EXPECT_EQ(baudRateOf(QByteArrayView(payload).sliced(1)), rate);
    }
}

TEST(TelnetCodec, OverlongSubnegotiationIsCutAndTheStreamGoesOn) {
    // A 100000-byte subnegotiation: the decoder keeps only maxPayload bytes of it, but still finds
    // IAC SE and goes back to data.
    const QByteArray stream = bytes({IAC, SB, COM_PORT_OPTION}) + QByteArray(100000, 'x') +
                              bytes({IAC, SE, 'o', 'k'}) + negotiation(WILL, SGA);
    const Decoded decoded = decode(stream);
    EXPECT_EQ(decoded.data, QByteArray("ok"));
    ASSERT_EQ(decoded.commands.size(), 2u);
    EXPECT_EQ(std::get<2>(decoded.commands[0]), QByteArray(Decoder::maxPayload, 'x'));
    EXPECT_EQ(decoded.commands[1], std::make_tuple(int(WILL), int(SGA), QByteArray()));
}
