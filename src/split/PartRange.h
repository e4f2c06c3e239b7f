#pragma once

#include <cstdint>

#include "plan/SplitSettings.h"

namespace tessaron {

// The stretch of the source that one part holds.
struct PartRange {
    std::uint64_t offset = 0;  // where the part's bytes start in the source
    std::uint64_t length = 0;  // how many bytes the part holds
    friend bool operator==(const PartRange&, const PartRange&) = default;
};

// The bytes of part `index` (from 0) of a source of `sourceBytes` bytes cut into parts of
// `partBytes` bytes: every part is full until the source ends, the one that reaches the end
// holds what is left, and any part after it is empty and starts at the source's end.
PartRange PartRangeOf(std::uint64_t partBytes, std::uint64_t sourceBytes, std::int32_t index);

// The same for the plan of `s` (its part bytes, of which a negative count is none, and its
// source's length).
PartRange PartRangeOf(const SplitSettings& s, std::int32_t index);

}  // namespace tessaron
