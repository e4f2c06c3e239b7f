/*
 * Checks the text form of a checksum list in both directions. ChecksumLine turns one digest and
 * name into a line, and ReadChecksumFile turns a whole text back into entries, or reports the
 * first bad line and its problem. Written lines are compared with literal text and read back; then
 * the reader alone gets foreign forms and damaged input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checksum/ChecksumFile.h"

namespace tessaron {
namespace {

const std::string kHexAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string kHexEmpty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

TEST(ChecksumFileTest, LinesAreHexTwoSpacesNameLfAndEscapeOnlyWhatBreaksALine) {
    EXPECT_EQ(ChecksumLine({Sha256Of("abc"), "film part.aa"}), kHexAbc + "  film part.aa\n");
    EXPECT_EQ(ChecksumLine({Sha256Of("abc"), "архив 100%.zip"}), kHexAbc + "  архив 100%.zip\n");
    // The backslash before the digest says that the name is escaped: its own backslash is doubled
    // and its line feed becomes a backslash and an n, so the entry stays on one line.
    EXPECT_EQ(ChecksumLine({Sha256Of("abc"), "a\\b\nc"}), "\\" + kHexAbc + "  a\\\\b\\nc\n");
}

TEST(ChecksumFileTest, WrittenLinesReadBack) {
    // The second name holds two spaces and ends in one: only the pair after the digest separates,
    // the rest belongs to the name.
    const std::vector<ChecksumEntry> entries = {{Sha256Of("abc"), "x.aa"},
                                                {Sha256Of(""), "with  two spaces "},
                                                {Sha256Of("abc"), "a\\b\r\n"}};
    std::string text;
    for (const auto& e : entries) text += ChecksumLine(e);
    const ChecksumFileRead read = ReadChecksumFile(text);
    ASSERT_TRUE(read.ok()) << read.badLine;
    EXPECT_EQ(read.entries, entries);
}

TEST(ChecksumFileTest, ReadsTheFormsOtherToolsWrite) {
    const std::string upper = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    // An asterisk in place of the second space is the binary mark of sha256sum and not part of the
    // name. The last line has no line feed and still counts.
    const ChecksumFileRead read = ReadChecksumFile("# made elsewhere\n\n" + kHexAbc +
                                                   " *binary.aa\r\n" + upper + "  upper.ab");
    ASSERT_TRUE(read.ok()) << read.badLine;
    const std::vector<ChecksumEntry> expected = {{Sha256Of("abc"), "binary.aa"},
                                                 {Sha256Of("abc"), "upper.ab"}};
    EXPECT_EQ(read.entries, expected);
}

// Saved again by a Windows editor: a byte-order mark before the first line, CR LF after each.
TEST(ChecksumFileTest, ReadsAFileSavedAgainByAWindowsEditor) {
    const ChecksumFileRead read =
        ReadChecksumFile("\xEF\xBB\xBF" + kHexAbc + "  x.aa\r\n" + kHexEmpty + "  x.ab\r\n");
    ASSERT_TRUE(read.ok()) << read.badLine;
    const std::vector<ChecksumEntry> expected = {{Sha256Of("abc"), "x.aa"}, {Sha256Of(""), "x.ab"}};
    EXPECT_EQ(read.entries, expected);
}

TEST(ChecksumFileTest, NamesTheFirstLineThatIsNotAChecksumLineAndWhy) {
    const std::string good = kHexEmpty + "  x.aa\n";
    using enum ChecksumLineProblem;
    struct Row {
        const char* what;
        std::string text;
        // Counts from 1, also for a text without entries. The short digest follows two good lines,
        // hence 3; its 63 digits have three spaces after them, so the name keeps its usual column
        // and only the digest is wrong.
        std::size_t badLine;
        ChecksumLineProblem problem;
    } rows[] = {
        {"empty file", "", 1, NoEntries},
        {"comments only", "# nothing\n", 1, NoEntries},
        {"one space", kHexEmpty + " x.aa\n", 1, NoSeparator},
        {"no name", good + kHexEmpty + "  \n", 2, NoName},
        {"tab separator", good + kHexEmpty + "\t x.aa\n", 2, NoSeparator},
        {"short digest", good + good + kHexEmpty.substr(1) + "   x.ab\n", 3, NoDigest},
        {"long digest", kHexEmpty + "0  x.aa\n", 1, NoDigest},
        {"non-hex digit", "z" + kHexEmpty.substr(1) + "  x.aa\n", 1, NoDigest},
        {"unknown escape", "\\" + kHexEmpty + "  a\\tb\n", 1, BadEscape},
        {"escape at end", "\\" + kHexEmpty + "  ab\\\n", 1, BadEscape},
        {"other format", "SHA256 (x.aa) = " + kHexEmpty + "\n", 1, NoDigest},
        {"a mark inside the file", good + "\xEF\xBB\xBF" + good, 2, NoDigest},
    };
    for (const Row& row : rows) {
        const ChecksumFileRead read = ReadChecksumFile(row.text);
        EXPECT_EQ(read.badLine, row.badLine) << row.what;
        EXPECT_EQ(read.problem, row.problem) << row.what;
        // Good lines before the bad one are not handed out either.
        EXPECT_TRUE(read.entries.empty()) << row.what;
    }
}

}  // namespace
}  // namespace tessaron
