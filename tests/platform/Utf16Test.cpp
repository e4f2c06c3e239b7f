#include <gtest/gtest.h>

#include <string>

#include "FailureOf.h"
#include "platform/win32/Utf16.h"

// The conversions at every call of the Windows file layer and its console.
namespace tessaron::win32 {
namespace {

TEST(Utf16, NamesGoThereAndBackAndBytesThatAreNotUtf8AreABadPath) {
    for (const std::string name : {"plain.bin", "Привет мир %1.bin", "日本語", "😀 emoji"}) {
        EXPECT_EQ(Narrow(Wide(name)), name) << name;
    }
    // A fixed value, since a round trip alone would also pass if both directions made the same
    // mistake.
    EXPECT_EQ(Wide("Я"), std::wstring(1, L'\u042F'));
    const auto failure = FailureOf([] { Wide("bad-\xff"); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->cause(), FileCause::BadPath);
    EXPECT_EQ(failure->path(), "bad-\xff");
}

// A name from the system may hold a lone surrogate: it is kept as bytes that are not UTF-8
// (refused where a name must be text), never replaced by U+FFFD, which another file's
// name may hold.
TEST(Utf16, ALoneSurrogateIsKeptAsBytesThatAreNotUtf8) {
    const struct {
        std::wstring wide;
        std::string narrow;
    } cases[] = {
        {L"a\xD800"
         L"b",
         "a\xED\xA0\x80"
         "b"},
        {L"end\xDFFF", "end\xED\xBF\xBF"},
        {L"\xDC00\xD83D", "\xED\xB0\x80\xED\xA0\xBD"},
        {L"\xFFFD", "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.narrow));
        EXPECT_EQ(Narrow(c.wide), c.narrow);
        const auto failure = FailureOf([&] { Wide(c.narrow); });
        EXPECT_EQ(failure.has_value(), c.narrow != "\xEF\xBF\xBD");
    }
}

TEST(Utf16, OnlyPathsPastTheClassicLimitGetTheLongForm) {
    // Over 300 characters, so it needs the long prefix; the short path only has its slashes
    // turned.
    const std::string deep = "C:/" + std::string(300, 'x') + "/part.aa";
    const struct {
        std::string path;
        std::wstring starts;
    } cases[] = {
        {"C:/short/part.aa", LR"(C:\short\part.aa)"},
        {deep, LR"(\\?\C:\xxx)"},
        {"//server/share/" + std::string(300, 'y'), LR"(\\?\UNC\server\share\yyy)"},
        {R"(\\?\C:\already)", LR"(\\?\C:\already)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(SystemPath(c.path).starts_with(c.starts)) << Narrow(SystemPath(c.path));
    }
}

// An unfinished character at the end is held for the next write: "a" plus the first byte of П
// gives 1. Bytes that can never become a character count as complete, or they would be held
// forever.
TEST(Utf16, AConsoleWriteHoldsBackOnlyACharacterCutInTwo) {
    const struct {
        std::string bytes;
        std::size_t complete;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"a\xD0\x9F", 3},              // a, П
        {"a\xD0", 1},                  // П cut after its first byte
        {"\xE2\x82\xAC", 3},           // €
        {"x\xE2\x82", 1},              // € cut after two bytes
        {"\xF0\x9F\x98\x80", 4},       // 😀
        {"\xF0\x9F\x98", 0},           // 😀 cut after three bytes
        {"a\x80\x80\x80\x80\x80", 6},  // no character: shown, not held
        {"\xFF", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(CompleteUtf8Length(c.bytes), c.complete);
    }
}

}  // namespace
}  // namespace tessaron::win32
