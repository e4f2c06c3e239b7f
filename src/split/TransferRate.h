#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tessaron {

// How fast a transfer of bytes goes and how long it still takes at that pace.
struct TransferRate {
    std::uint64_t bytesPerSecond = 0;
    std::uint64_t secondsLeft = 0;
    friend bool operator==(const TransferRate&, const TransferRate&) = default;
};

// Rate and time left are known once a transfer has run this long: before that they say
// more about its start-up than about the copy.
inline constexpr std::chrono::milliseconds kRateKnownAfter{500};

// The average rate of `bytesDone` bytes in `elapsed`, and the time that the rest of
// `bytesTotal` takes at it, rounded down to whole bytes and seconds; none before
// kRateKnownAfter or while no byte is done. Exact for any 64-bit count.
std::optional<TransferRate> EstimateRate(std::uint64_t bytesDone, std::uint64_t bytesTotal,
                                         std::chrono::steady_clock::duration elapsed);

// A byte count with a binary unit and one decimal: "512 B", "1.4 KiB", "95.4 MiB".
std::string FormatBytes(std::uint64_t bytes);

// A duration in seconds as a clock shows it: "5 s", "1:05", "1:00:00".
std::string FormatDuration(std::uint64_t seconds);

// "95.4 MiB/s  5 s left".
std::string RateText(const TransferRate& rate);

}  // namespace tessaron
