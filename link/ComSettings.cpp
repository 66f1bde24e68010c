/*
 * Derives serial line numbers from the stored port settings.
 */
#include "link/ComSettings.h"

#include <algorithm>
#include <array>

int ComSettings::bitsPerSecond() const {
    static constexpr std::array<int, 16> rates{0,     110,   300,   600,   1200,  2400,   4800,   9600,
                                               14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
    if (BaudRate == TBaudRate::brCustom)
        return CustomBaudRate;
    // The table is indexed by the enum's value.
    return rates[static_cast<std::size_t>(BaudRate)];
}

int ComSettings::writeTimeoutMilliseconds(long long bytes) const {
    const long long total = Timeouts.WriteTotalMultiplier * bytes + Timeouts.WriteTotalConstant;
    // Multiplier times bytes plus constant, kept between 1 ms and an hour: 10 × 100 + 500 gives
    // 1500.
    return static_cast<int>(std::clamp(total, 1LL, 3'600'000LL));
}
