// The rate and time left of a transfer and the units they are shown in, which the status
// line of the command line and the progress window share.
#include "split/TransferRate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>

namespace tessaron {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

// The unit is chosen before rounding: 1,048,575 bytes are still below 1 MiB, so they show as
// 1024.0 KiB and not as 1.0 MiB. Counts below 1024 are whole and get no decimal.
TEST(TransferRate, BytesAreShownWithABinaryUnitAndOneDecimal) {
    const struct {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KiB"},
        {1536, "1.5 KiB"},
        {1024 * 1024 - 1, "1024.0 KiB"},
        {10 * kMiB, "10.0 MiB"},
        {1440000, "1.4 MiB"},
        {4294967295u, "4.0 GiB"},
        {1075, "1.0 KiB"},  // 1.0498: rounds down
        {1076, "1.1 KiB"},  // 1.0508: rounds up
        {kMax, "16.0 EiB"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatBytes(c.bytes), c.text) << c.bytes;
}

// Below a minute the unit is spelled out; from then on each field after the first is padded to two
// digits. Hours do not wrap into days: 90,061 = 25 * 3600 + 61 gives 25:01:01.
TEST(TransferRate, DurationsAreShownAsAClockShowsThem) {
    const struct {
        std::uint64_t seconds;
        const char* text;
    } cases[] = {
        {0, "0 s"},      {59, "59 s"},      {60, "1:00"},        {65, "1:05"},
        {3599, "59:59"}, {3600, "1:00:00"}, {90061, "25:01:01"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
}

// The time left must come from bytes left * elapsed / bytes done, not from the rounded rate:
// dividing 2^60 by 17,476 would give more than the 60 * 2^40 seconds expected. With 12 of 10 bytes
// done nothing is left, so the unsigned difference must not wrap.
TEST(TransferRate, IsKnownAfterHalfASecondWithBytesDoneAndExactForEveryCount) {
    const struct {
        const char* name;
        std::uint64_t done;
        std::uint64_t total;
        std::chrono::steady_clock::duration elapsed;
        std::optional<TransferRate> rate;
    } cases[] = {
        {"just before half a second", kMiB, 2 * kMiB, milliseconds(499), std::nullopt},
        {"nothing done yet", 0, 2 * kMiB, seconds(3), std::nullopt},
        {"at half a second", kMiB, 2 * kMiB, milliseconds(500), TransferRate{2 * kMiB, 0}},
        {"seconds left, rounded down", 2 * kMiB, 10 * kMiB, seconds(2), TransferRate{kMiB, 8}},
        {"all done", 10, 10, seconds(1), TransferRate{10, 0}},
        {"more done than planned", 12, 10, seconds(1), TransferRate{12, 0}},
        // 2^60 bytes left times 60,000 ms overflows 64 bits on the way to the result.
        {"a slow start of a huge transfer", std::uint64_t{1} << 20,
         (std::uint64_t{1} << 60) + (std::uint64_t{1} << 20), seconds(60),
         TransferRate{17'476, std::uint64_t{60} << 40}},
        {"a long run of a large transfer", std::uint64_t{1} << 40, std::uint64_t{1} << 42,
         hours(10), TransferRate{30'541'989, 108'000}},
        {"a time left beyond 64 bits of milliseconds stays at the greatest", 1, kMax, hours(1000),
         TransferRate{0, kMax / 1000}},
    };
    // A rate that rounds down to 0, as in the last row, is still a known rate, unlike nullopt.
    for (const auto& c : cases)
        EXPECT_EQ(EstimateRate(c.done, c.total, c.elapsed), c.rate) << c.name;
}

// The pair is bytes per second, then seconds left. A third of a MiB adds .333, shown as .3.
TEST(TransferRate, TextSaysRateAndTimeLeft) {
    EXPECT_EQ(RateText({95 * kMiB + kMiB / 3, 5}), "95.3 MiB/s  5 s left");
    EXPECT_EQ(RateText({1024, 3600}), "1.0 KiB/s  1:00:00 left");
}

}  // namespace
}  // namespace tessaron
