/*
 * Pins the mapping between a part's index, 0 to 675, and its suffix of a dot and two lowercase
 * letters, in both directions. Suffixes reached by repeated Advance calls are the reference for
 * OfIndex and PartSuffixText, whose texts are then read back through OfLetters and OfText. Input
 * that names no part gives an empty optional, except that PartSuffixText throws std::out_of_range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "split/PartSuffix.h"

namespace tessaron {
namespace {

// The suffix after `advances` steps from the first one.
std::string SuffixAfter(int advances) {
    PartSuffix suffix;
    for (int i = 0; i < advances; ++i) suffix.Advance();
    return suffix.Text();
}

// The index is 26 times the first letter plus the second, counting a as 0: 337 = 12 * 26 + 25
// gives .mz, and 338 = 13 * 26 carries to .na.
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
        // The empty initial value sorts before any suffix, so the first pass needs no special
        // case.
        ASSERT_GT(text, previous) << "part " << part;
        seen.insert(text);
        previous = text;
        // The last pass also steps past .zz. That step must not throw, but the text it leads to is
        // not read.
        suffix.Advance();
    }
    EXPECT_EQ(seen.size(), 676u);
    EXPECT_EQ(previous, ".zz");
}

TEST(PartSuffix, ReadsBackTheIndexOfEveryLettersAndTextItWrites) {
    for (std::int32_t index = 0; index < PartSuffix::kCount; ++index) {
        SCOPED_TRACE(index);
        const std::optional<PartSuffix> suffix = PartSuffix::OfIndex(index);
        // Asserted rather than expected, because dereferencing an empty optional below would be
        // undefined.
        ASSERT_TRUE(suffix);
        EXPECT_EQ(suffix->Text(), SuffixAfter(index));
        EXPECT_EQ(PartSuffixText(index), suffix->Text());
        EXPECT_EQ(suffix->Text(), "." + suffix->Letters());
        ASSERT_TRUE(PartSuffix::OfLetters(suffix->Letters()));
        EXPECT_EQ(PartSuffix::OfLetters(suffix->Letters())->Index(), index);
        ASSERT_TRUE(PartSuffix::OfText(suffix->Text()));
        EXPECT_EQ(PartSuffix::OfText(suffix->Text())->Index(), index);
    }
}

TEST(PartSuffix, RefusesEveryTextThatNamesNoPart) {
    // The characters { and ` are the ASCII neighbours of z and a, so they catch a range check that
    // is off by one at either end.
    const struct {
        const char* text;
        bool letters;  // as letters (else as a suffix text)
    } cases[] = {
        {"", true},      {"a", true},    {"aaa", true},   {"Aa", true},   {"aZ", true},
        {"a{", true},    {"`a", true},   {"a1", true},    {".a", true},   {"", false},
        {"aa", false},   {".a", false},  {"..aa", false}, {"-aa", false}, {".AA", false},
        {".aaa", false}, {".a{", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(c.letters ? PartSuffix::OfLetters(c.text) : PartSuffix::OfText(c.text));
    }
    // A letter pair with a byte after it is not a suffix either.
    EXPECT_FALSE(PartSuffix::OfLetters(std::string_view("ab\0", 3)));
}

TEST(PartSuffix, HasNoSuffixForAnIndexOutsideTheParts) {
    for (const std::int32_t index :
         {-1, PartSuffix::kCount, PartSuffix::kCount + 1, std::numeric_limits<std::int32_t>::min(),
          std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(PartSuffix::OfIndex(index));
        EXPECT_THROW(PartSuffixText(index), std::out_of_range);
    }
}

}  // namespace
}  // namespace tessaron
