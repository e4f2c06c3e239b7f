#include <gtest/gtest.h>

#include <set>
#include <string>

#include "split/PartSuffix.h"

namespace tessaron {
namespace {

// The suffix after `advances` steps from the first one.
std::string SuffixAfter(int advances) {
    PartSuffix suffix;
    for (int i = 0; i < advances; ++i) suffix.Advance();
    return suffix.Text();
}

TEST(PartSuffix, NamesPartsInOrderWithTheLastLetterRunningFastest) {
    const struct {
        int part;  // counted from 0
        const char* text;
    } cases[] = {
        {0, ".aa"},  {1, ".ab"},   {24, ".ay"},  {25, ".az"},  {26, ".ba"},  {51, ".bz"},
        {52, ".ca"}, {337, ".mz"}, {338, ".na"}, {674, ".zy"}, {675, ".zz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(SuffixAfter(c.part), c.text);
    }
}

TEST(PartSuffix, GivesSixHundredSeventySixDistinctAscendingSuffixes) {
    PartSuffix suffix;
    std::set<std::string> seen;
    std::string previous;
    for (int part = 0; part < 676; ++part) {
        const std::string text = suffix.Text();
        ASSERT_EQ(text.size(), 3u);
        ASSERT_EQ(text[0], '.');
        ASSERT_GT(text, previous) << "part " << part;
        seen.insert(text);
        previous = text;
        suffix.Advance();
    }
    EXPECT_EQ(seen.size(), 676u);
    EXPECT_EQ(previous, ".zz");
}

}  // namespace
}  // namespace tessaron
