// A hostile network serial port server: arbitrary bytes, cut into arbitrary chunks, through the client's side
// of the telnet conversation. Nothing may crash, the client may never answer more than it was sent (no
// answer storms, no loops), and data must come through escaping and decoding unchanged whatever the chunks.
#include "link/Rfc2217Session.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// Cuts a stream into chunks whose sizes (1 to 256) come in turn from sizes.
template <typename Take> void inChunks(QByteArrayView stream, QByteArrayView sizes, Take take) {
    qsizetype turn = 0;
    for (qsizetype at = 0; at < stream.size();) {
        const qsizetype size = static_cast<std::uint8_t>(sizes[turn++ % sizes.size()]) + 1;
        const QByteArrayView chunk = stream.sliced(at, std::min(size, stream.size() - at));
        take(chunk);
        at += chunk.size();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte tells how many of the following bytes are chunk sizes; the rest is the stream.
    if (size < 2)
        return 0;
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    const qsizetype sizeCount =
        std::min<qsizetype>(static_cast<std::uint8_t>(input[0]) % 16 + 1, input.size() - 1);
    const QByteArrayView sizes = input.sliced(1, sizeCount);
    const QByteArrayView stream = input.sliced(1 + sizeCount);

    Rfc2217ClientSession hostile;
    hostile.greeting();
    qsizetype fed = 0;
    qsizetype answered = 0;
    qsizetype passed = 0;
    inChunks(stream, sizes, [&](QByteArrayView chunk) {
        const auto outcome = hostile.feed(chunk);
        fed += chunk.size();
        answered += outcome.replies.size();
        passed += outcome.data.size();
        // Every answer is three bytes, given to a command of at least three bytes.
        require(answered <= fed && passed <= fed);
    });

    // The same bytes as data: the server sends them escaped and they arrive as they were, with no command.
    const QByteArray escaped = telnet::escape(stream);
    Rfc2217ClientSession plain;
    plain.greeting();
    QByteArray received;
    inChunks(escaped, sizes, [&](QByteArrayView chunk) {
        const auto outcome = plain.feed(chunk);
        require(outcome.replies.isEmpty() && !outcome.modemLinesChanged);
        received += outcome.data;
    });
    require(received == stream);
    require(plain.comPortOption() == Rfc2217ClientSession::ComPortOption::Pending);
    return 0;
}
