#include <gtest/gtest.h>

#include <chrono>

#include "frame/ProgressView.h"

namespace tessaron::test {
namespace {

using frame::ProgressPacing;
using std::chrono::milliseconds;

// A run's looks, each with how long the run has lasted, whether the window showed then, and
// what the window does: it follows every look until it shows at half a second, then changes
// its lines and bar every quarter of a second and its rate every second.
TEST(ProgressPacing, TheWindowShowsAtHalfASecondThenChangesAFewTimesASecond) {
    const struct {
        int lasted;
        bool shows;
        ProgressPacing::Look look;
    } looks[] = {
        {0, false, {true, true, false}},
        {50, false, {true, true, false}},
        {499, false, {true, true, false}},
        {500, false, {true, true, true}},
        {550, true, {false, false, false}},
        {749, true, {false, false, false}},
        {750, true, {true, false, false}},
        {800, true, {false, false, false}},
        {1000, true, {true, false, false}},
        {1200, true, {false, false, false}},
        {1250, true, {true, false, false}},
        {1499, true, {false, false, false}},
        {1500, true, {true, true, false}},
        // Shown again after a message had closed it: the window takes the look at once.
        {1550, false, {true, true, true}},
    };
    ProgressPacing pacing;
    for (const auto& look : looks) {
        SCOPED_TRACE(look.lasted);
        const ProgressPacing::Look done = pacing.At(milliseconds(look.lasted), look.shows);
        EXPECT_EQ(done.lines, look.look.lines);
        EXPECT_EQ(done.rate, look.look.rate);
        EXPECT_EQ(done.open, look.look.open);
    }
}

// A run whose first report comes after half a second shows its window at that report.
TEST(ProgressPacing, ARunThatFirstReportsLateShowsAtOnce) {
    ProgressPacing pacing;
    EXPECT_EQ(pacing.At(milliseconds(900), false), (ProgressPacing::Look{true, true, true}));
}

}  // namespace
}  // namespace tessaron::test
