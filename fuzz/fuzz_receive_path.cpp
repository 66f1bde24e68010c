// The receive path on arbitrary byte streams: arbitrary chunks, in every receive mode, with arbitrary gaps
// between bytes, the announcement search after every chunk and the count reset now and then, as the waits do.
#include "link/ReceiveState.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::size_t at = 0;
    const auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
    // Each byte's gap, in steps of 2 ms, is taken from the input as well, cycling through it.
    qint64 clock = 0;
    std::size_t gapAt = 0;
    ReceiveState state([](const QString&) {},
                       [&] { return clock += static_cast<qint64>(data[gapAt++ % size]) * 2'000'000; });
    while (at < size) {
        const std::uint8_t control = next();
        state.mode = static_cast<ReceiveState::Mode>(control & 3);
        if (control & 4)
            state.count = 0;
        if (control & 8)
            state.lastByte = -1;
        const std::size_t length = std::min<std::size_t>(next() * 16u + 1u, size - at);
        state.take(QByteArrayView(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(length)));
        at += length;
        state.takeAnnouncement();
        if (state.count > 0)
            static_cast<void>(state.byte(state.count - 1) + state.gap(state.count - 1));
    }
    return 0;
}
