#include "split/TransferRate.h"

#include <iterator>
#include <limits>

namespace tessaron {

namespace {

std::string TwoDigits(std::uint64_t n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// a * b / c, rounded down, for any 64-bit a and b and c > 0; the greatest value when the
// result does not fit. The product is formed in two 64-bit halves and divided bit by bit.
std::uint64_t MulDiv(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    if (b == 0 || a <= kMax / b) return a * b / c;
    constexpr std::uint64_t kLow = 0xFFFF'FFFFu;
    const std::uint64_t ll = (a & kLow) * (b & kLow);
    const std::uint64_t lh = (a & kLow) * (b >> 32);
    const std::uint64_t hl = (a >> 32) * (b & kLow);
    const std::uint64_t hh = (a >> 32) * (b >> 32);
    const std::uint64_t mid = (ll >> 32) + (lh & kLow) + (hl & kLow);
    const std::uint64_t lo = (ll & kLow) | (mid << 32);
    const std::uint64_t hi = hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
    if (hi >= c) return kMax;
    std::uint64_t rem = hi;
    std::uint64_t quotient = 0;
    for (int bit = 63; bit >= 0; --bit) {
        const bool carry = (rem >> 63) != 0;
        rem = (rem << 1) | ((lo >> bit) & 1u);
        quotient <<= 1;
        // With a carry the true remainder is 2^64 + rem, which is at least c.
        if (carry || rem >= c) {
            rem -= c;
            quotient |= 1u;
        }
    }
    return quotient;
}

}  // namespace

std::optional<TransferRate> EstimateRate(std::uint64_t bytesDone, std::uint64_t bytesTotal,
                                         std::chrono::steady_clock::duration elapsed) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    if (ms < kRateKnownAfter.count() || bytesDone == 0) return std::nullopt;
    const auto msDone = static_cast<std::uint64_t>(ms);
    TransferRate rate;
    rate.bytesPerSecond = MulDiv(bytesDone, 1000, msDone);
    // The rest takes as long per byte as the bytes done took: rest * ms / done, in
    // milliseconds, then whole seconds.
    if (bytesTotal > bytesDone)
        rate.secondsLeft = MulDiv(bytesTotal - bytesDone, msDone, bytesDone) / 1000;
    return rate;
}

std::string FormatBytes(std::uint64_t bytes) {
    static constexpr const char* kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    if (bytes < 1024) return std::to_string(bytes) + " B";
    std::size_t unit = 0;
    std::uint64_t scale = 1;
    while (unit + 1 < std::size(kUnits) && bytes / scale >= 1024) {
        scale *= 1024;
        ++unit;
    }
    // One decimal, rounded to the nearest tenth, in integers only.
    const std::uint64_t tenths = MulDiv(bytes, 10, scale) + (MulDiv(bytes, 20, scale) & 1u);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + kUnits[unit];
}

std::string FormatDuration(std::uint64_t seconds) {
    if (seconds < 60) return std::to_string(seconds) + " s";
    if (seconds < 3600) return std::to_string(seconds / 60) + ":" + TwoDigits(seconds % 60);
    return std::to_string(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
           TwoDigits(seconds % 60);
}

std::string RateText(const TransferRate& rate) {
    return FormatBytes(rate.bytesPerSecond) + "/s  " + FormatDuration(rate.secondsLeft) + " left";
}

}  // namespace tessaron
