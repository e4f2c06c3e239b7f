/*
 * Checks that a part's index, the part size and the source length give that part's offset and
 * length, through both overloads of PartRangeOf. One test feeds plain numbers from a table of edge
 * cases, the other goes through SplitSettings.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "split/PartRange.h"

namespace tessaron {
namespace {

TEST(PartRange, GivesEachPartItsStretchOfTheSource) {
    // With parts of kBig / 2 bytes, index 3 gives a product beyond 64 bits. Wrapped, it would be
    // 2^63 - 3, an offset inside the source, so the table expects the end of the source instead.
    constexpr std::uint64_t kBig = std::numeric_limits<std::uint64_t>::max();
    const struct {
        const char* name;
        std::uint64_t partBytes;
        std::uint64_t sourceBytes;
        std::int32_t index;
        PartRange range;
    } cases[] = {
        {"first of full parts", 100, 250, 0, {0, 100}},
        {"second of full parts", 100, 250, 1, {100, 100}},
        {"the last holds the rest", 100, 250, 2, {200, 50}},
        {"past the end is empty at the end", 100, 250, 3, {250, 0}},
        {"far past the end", 100, 250, 675, {250, 0}},
        {"last exactly full", 100, 300, 2, {200, 100}},
        {"after an exactly full last", 100, 300, 3, {300, 0}},
        {"empty source", 100, 0, 0, {0, 0}},
        {"empty source, later part", 100, 0, 4, {0, 0}},
        {"parts of no bytes", 0, 250, 5, {0, 0}},
        {"part larger than the source", 1000, 250, 0, {0, 250}},
        {"one-byte parts", 1, 3, 2, {2, 1}},
        {"32-bit part bytes past 4 GiB", 4294967295u, 9000000000u, 2, {8589934590u, 410065410u}},
        {"no wrap of index times part bytes", kBig / 2, kBig, 3, {kBig, 0}},
        {"negative index: nothing", 100, 250, -1, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PartRangeOf(c.partBytes, c.sourceBytes, c.index), c.range);
    }
}

TEST(PartRange, ReadsThePlanOfTheSettings) {
    SplitSettings s;
    s.m_nPartBytes = 400;
    s.m_qwSourceLength = 1000;
    EXPECT_EQ(PartRangeOf(s, 2), (PartRange{800, 200}));
    s.m_nPartBytes = -5;  // a refused plan's part bytes count as none
    // Index 1 tells two readings apart: -5 converted to unsigned would be a huge part size and put
    // this part at {1000, 0}.
    EXPECT_EQ(PartRangeOf(s, 1), (PartRange{0, 0}));
}

}  // namespace
}  // namespace tessaron
