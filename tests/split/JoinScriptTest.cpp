/*
 * Checks the batch file that rejoins the parts byte for byte, and the checks on names that come
 * before it. Most tests fill SplitSettings, let WriteJoinScript write into a temporary folder and
 * compare what is read back; a few use JoinScriptText for the expected text. The line tests rest
 * on one sum: 997 bytes less the source name as written, divided by the part name as written plus
 * 6, gives the entries a line. The name tables touch no file: they pass settings to
 * FindScriptNameProblem or CheckScriptNames and compare the refusal or its message.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/FileException.h"
#include "split/JoinScript.h"

namespace tessaron {
namespace {

using test::ReadFileBytes;
using test::Suffix;
using test::TempDir;

// Gives each test its own folder, so scripts of the same name do not meet between tests.
class JoinScriptTest : public testing::Test {
protected:
    // Settings for a script of `parts` parts of source `source` and destination `dest`.
    SplitSettings Settings(const std::string& source, const std::string& dest, int parts) {
        // Only the destination path has to lie in a real folder. The source path points elsewhere,
        // and as the expected scripts hold bare names, a path that slipped into the text would
        // show.
        SplitSettings s;
        s.m_strSourceName = source;
        s.m_strSourcePath = "/elsewhere/" + source;
        s.m_strDestName = dest;
        s.m_strDestPath = dir / dest;
        s.m_nPartCount = parts;
        return s;
    }
    std::string Write(const SplitSettings& s) {
        // Returns what is on disk, so line ends and leftovers of an older file count in the
        // comparison too. A failed write leaves as a FileException.
        WriteJoinScript(s);
        return ReadFileBytes(s.m_strDestPath + ".bat");
    }

    TempDir dir;
};

// The heading for names without high bytes. With a high byte in either name a code page line
// stands after the first line, so this cannot be used as it is.
const char kHead[] = "@ECHO OFF\r\nECHO Tessaron by Brevimoor\r\nECHO Joining files...\r\n";

// The first COPY creates the target from .aa, and COPY /B with no destination then appends to the
// first file it lists. The /B matters: when COPY combines files it otherwise treats them as text
// and stops at an end-of-file mark.
TEST_F(JoinScriptTest, FivePartsGiveOneCopyLineWithFourEntries) {
    EXPECT_EQ(Write(Settings("data.zip", "part", 5)),
              "@ECHO OFF\r\n"
              "ECHO Tessaron by Brevimoor\r\n"
              "ECHO Joining files...\r\n"
              "COPY \"part.aa\" \"data.zip\"\r\n"
              "COPY /B \"data.zip\"+\"part.ab\"+\"part.ac\"+\"part.ad\"+\"part.ae\"\r\n"
              "ECHO Done!\r\n");
}

TEST_F(JoinScriptTest, SixtyPartsFillLinesOfTwentyFiveEntries) {
    const std::string S = "source-name-22-bytes.x";
    const std::string D = "destination-name-of-33-bytes.part";
    ASSERT_EQ(S.size(), 22u);
    ASSERT_EQ(D.size(), 33u);
    // (997 - 22) / (33 + 6) = 25 entries a line: .ab-.az, .ba-.by, .bz-.ch.
    std::string expected = std::string(kHead) + "COPY \"" + D + ".aa\" \"" + S + "\"\r\n";
    // Pairs of first and last suffix number, where 0 is .aa: 25, 25 and 9 entries, together the 59
    // parts after the first.
    for (const auto& [first, last] : {std::pair{1, 25}, std::pair{26, 50}, std::pair{51, 59}}) {
        expected += "COPY /B \"" + S + "\"";
        for (int n = first; n <= last; ++n) expected += "+\"" + D + Suffix(n) + "\"";
        expected += "\r\n";
    }
    expected += "ECHO Done!\r\n";
    const std::string script = Write(Settings(S, D, 60));
    EXPECT_EQ(script, expected);

    std::vector<std::string> lines;
    // Splits at each CR LF; the condition sets `end`, and the step skips the two bytes. Text after
    // the last CR LF is not collected, but the comparison above has already covered it.
    for (std::size_t at = 0, end; (end = script.find("\r\n", at)) != std::string::npos;
         at = end + 2)
        lines.push_back(script.substr(at, end - at));
    // Three lines of heading, the first COPY, three COPY /B lines and the footer, so the COPY /B
    // lines are 4 to 6.
    ASSERT_EQ(lines.size(), 8u);
    // The fixed text COPY /B and its space take 8 bytes and the quotes around the source 2; with
    // 22 for the name and 25 * 39 for the entries that makes 1007. A full line can thus be 997 +
    // 10 bytes long and no longer.
    EXPECT_EQ(lines[4].size(), 1007u);
    EXPECT_EQ(lines[5].size(), 1007u);
    EXPECT_TRUE(lines[4].ends_with(".az\""));
    EXPECT_TRUE(lines[5].starts_with("COPY /B \"" + S + "\"+\"" + D + ".ba\""));
    EXPECT_TRUE(lines[6].ends_with(D + ".ch\""));
}

TEST_F(JoinScriptTest, ListsEveryPartAfterTheFirstOnceInOrder) {
    // Two parts is the least that needs a COPY /B line, and 676 uses the two-letter suffixes up to
    // .zz.
    for (const int parts : {2, 676}) {
        SCOPED_TRACE(parts);
        const std::string script = Write(Settings("s", "d", parts));
        std::size_t at = script.find("COPY \"d.aa\" \"s\"\r\n");
        ASSERT_NE(at, std::string::npos);
        for (int n = 1; n < parts; ++n) {
            // Each search starts where the part before was found, so a part listed too early is
            // not found and the order is checked along with the presence.
            const std::size_t next = script.find("\"d" + Suffix(n) + "\"", at);
            ASSERT_NE(next, std::string::npos) << Suffix(n);
            at = next;
        }
        // The last part must close the last COPY line, directly before the footer.
        EXPECT_TRUE(script.ends_with("\"d" + Suffix(parts - 1) + "\"\r\nECHO Done!\r\n"));
        EXPECT_EQ(script.find("\"d" + Suffix(parts) + "\""), std::string::npos);
    }
}

TEST_F(JoinScriptTest, NamesWithSpacesStayAndPercentSignsAreDoubled) {
    const auto s = Settings("100% my file.txt", "my %PATH% part", 2);
    // Spaces and percent signs are no reason to refuse a name: the quotes take care of the one and
    // the doubling of the other. Left single, %PATH% would be replaced by the variable's value
    // when the script runs.
    EXPECT_FALSE(CheckScriptNames(s).has_value());
    EXPECT_EQ(Write(s), std::string(kHead) +
                            "COPY \"my %%PATH%% part.aa\" \"100%% my file.txt\"\r\n"
                            "COPY /B \"100%% my file.txt\"+\"my %%PATH%% part.ab\"\r\n"
                            "ECHO Done!\r\n");
}

TEST_F(JoinScriptTest, TheLineBudgetCountsTheNamesAsWritten) {
    // Written with every percent sign doubled, S takes 200 bytes and D 200: (997 - 200) /
    // (200 + 6) = 3 entries a line. Counted as held (100 and 125) it would be 6, and the
    // lines would be over 1,300 characters long.
    const std::string S(100, '%');
    const std::string D = std::string(75, '%') + std::string(50, 'd');
    // Eight parts leave seven entries after .aa, which at three a line fall into 3, 3 and 1.
    const std::string script = Write(Settings(S, D, 8));
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = script.find("\r\n", at)) != std::string::npos;
         at = end + 2)
        lines.push_back(script.substr(at, end - at));
    ASSERT_EQ(lines.size(), 8u);  // head of 4, lines of 3, 3 and 1 entries, footer
    // The start of an entry as written: the 75 percent signs of D become 150, and the suffix is
    // left off as it differs from line to line.
    const std::string entry = "\"" + std::string(150, '%') + std::string(50, 'd');
    for (std::size_t i = 4; i < 7; ++i) {
        EXPECT_LE(lines[i].size(), 1007u) << i;
        EXPECT_TRUE(lines[i].starts_with("COPY /B \"" + std::string(200, '%') + "\"+" + entry));
    }
    // In order: COPY /B with its space and opening quote (9), the source (200), closing quote and
    // plus (2), two entries with the plus that follows them (206 each) and the last without one
    // (205), 828 in all. A fourth entry would make 1034, over the 1007 allowed.
    EXPECT_EQ(lines[4].size(), 9u + 200 + 2 + 2 * 206 + 205);
    EXPECT_TRUE(lines[6].ends_with(".ah\""));
}

TEST_F(JoinScriptTest, NonAsciiNamesSwitchTheConsoleToUtf8OnTheSecondLine) {
    // The bytes are spelled out in hex, so the expected script does not depend on how the compiler
    // reads this source.
    EXPECT_EQ(Write(Settings("\xD0\xB0\xD1\x80\xD1\x85\xD0\xB8\xD0\xB2.zip",
                             "\xD1\x87\xD0\xB0\xD1\x81\xD1\x82\xD1\x8C", 2)),
              "@ECHO OFF\r\n"
              "CHCP 65001 >NUL\r\n"
              "ECHO Tessaron by Brevimoor\r\n"
              "ECHO Joining files...\r\n"
              "COPY \"\xD1\x87\xD0\xB0\xD1\x81\xD1\x82\xD1\x8C.aa\" "
              "\"\xD0\xB0\xD1\x80\xD1\x85\xD0\xB8\xD0\xB2.zip\"\r\n"
              "COPY /B \"\xD0\xB0\xD1\x80\xD1\x85\xD0\xB8\xD0\xB2.zip\"+"
              "\"\xD1\x87\xD0\xB0\xD1\x81\xD1\x82\xD1\x8C.ab\"\r\n"
              "ECHO Done!\r\n");
    // One high byte in either name is enough; the text that follows is unchanged.
    for (const auto& [source, dest] : {std::pair{"caf\xC3\xA9", "p"}, std::pair{"s", "\xFF"}}) {
        const auto s = Settings(source, dest, 3);
        std::string expected = JoinScriptText(source, dest, 3);
        EXPECT_TRUE(expected.starts_with("@ECHO OFF\r\nCHCP 65001 >NUL\r\nECHO Tessaron"));
        EXPECT_EQ(Write(s), expected);
        // Cuts out the code page line: "@ECHO OFF" with CR LF is 11 bytes, and "CHCP 65001 >NUL"
        // with CR LF is 17. What is left must be the script that plain names would get.
        expected.erase(11, 17);
        EXPECT_EQ(expected, std::string(kHead) + "COPY \"" + dest + ".aa\" \"" + source +
                                "\"\r\nCOPY /B \"" + source + "\"+\"" + dest + ".ab\"+\"" + dest +
                                ".ac\"\r\nECHO Done!\r\n");
    }
}

TEST_F(JoinScriptTest, ReplacesAnExistingScript) {
    const auto s = Settings("a", "b", 2);
    // The old content is far longer than the new script of 111 bytes, so a writer that did not cut
    // the file would leave a tail of x behind.
    test::WriteFileBytes(s.m_strDestPath + ".bat", std::string(5000, 'x'));
    EXPECT_EQ(Write(s), std::string(kHead) +
                            "COPY \"b.aa\" \"a\"\r\nCOPY /B \"a\"+\"b.ab\"\r\nECHO Done!\r\n");
}

TEST_F(JoinScriptTest, NamesTooLongForTheLineBudgetStillGetOneEntryALine) {
    // No file system gives names this long, but the writer must still end.
    const std::string S(1000, 's');
    const std::string script = Write(Settings(S, "d", 4));
    EXPECT_NE(script.find("COPY /B \"" + S + "\"+\"d.ab\"\r\nCOPY /B \"" + S +
                          "\"+\"d.ac\"\r\nCOPY /B \"" + S + "\"+\"d.ad\"\r\nECHO Done!\r\n"),
              std::string::npos);
}

TEST_F(JoinScriptTest, AFailureLeavesTheWriterWithTheScriptsPathAndNoDescriptor) {
    // Counted before the first failure and compared after the second, so a descriptor left open by
    // either one shows.
    const int descriptors = test::OpenDescriptorCount();
    auto s = Settings("a", "b", 2);
    // The folder is never created, so the script cannot be opened.
    s.m_strDestPath = dir / "missing-folder/b";
    try {
        WriteJoinScript(s);
        // FAIL records the failure and returns from the test; it throws nothing that the handler
        // below could catch.
        FAIL() << "no failure";
    } catch (const FileException& e) {
        EXPECT_EQ(e.cause(), FileCause::FileNotFound);
        EXPECT_EQ(e.path(), s.m_strDestPath + ".bat");
    }
    // A device is not a file the script can be written to.
    s.m_strDestPath = dir / "device";
    // The link sits at the very path of the script. /dev/null itself accepts writes, so without a
    // refusal the script would vanish and the split would seem to have succeeded.
    ASSERT_EQ(symlink("/dev/null", (s.m_strDestPath + ".bat").c_str()), 0);
    try {
        WriteJoinScript(s);
        FAIL() << "no failure";
    } catch (const FileException& e) {
        EXPECT_EQ(e.cause(), FileCause::InvalidFile);
        EXPECT_EQ(e.path(), s.m_strDestPath + ".bat");
    }
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
}

TEST(CheckScriptNames, RefusesNamesTheReceivingSideCannotUseWithTheirReason) {
    using P = ScriptNameProblem;
    // Rows that break two rules fix the order of the checks. "a|b\n" holds a forbidden character
    // and a control byte and is reported as Unquotable; with a quote in both names the source is
    // the one named.
    const struct {
        const char* source;
        const char* dest;
        // Decides which suffixes are taken: 2 parts use .aa and .ab, so x.ac is free, while 52
        // parts run to .bz, so x.bz is refused and x.ca is free.
        int parts;
        // The flag in a refusal is true for the source name and false for the destination.
        std::optional<ScriptNameRefusal> expected;  // nullopt: accepted
    } cases[] = {
        {"data.zip", "part", 5, std::nullopt},
        {"caf\xC3\xA9 & co (1).txt", "a^b!c", 5, std::nullopt},
        {"100%.zip", "%0", 5, std::nullopt},
        {"-data.zip", "-part", 5, std::nullopt},
        // Quotes and control bytes, in either name; the source is reported first.
        {"say \"hi\".txt", "part", 5, ScriptNameRefusal{true, P::Unquotable}},
        {"data.zip", "part\r\x01\x7F\t", 5, ScriptNameRefusal{false, P::Unquotable}},
        {"bad\"", "bad\"too", 5, ScriptNameRefusal{true, P::Unquotable}},
        {"a|b\n", "part", 5, ScriptNameRefusal{true, P::Unquotable}},
        // Characters a file name there cannot hold; \\ and : would leave the folder.
        {"a\\b.zip", "part", 5, ScriptNameRefusal{true, P::ForbiddenCharacter}},
        {"c:x.zip", "part", 5, ScriptNameRefusal{true, P::ForbiddenCharacter}},
        {"data.zip", "..\\..\\evil", 5, ScriptNameRefusal{false, P::ForbiddenCharacter}},
        {"why?.zip", "part", 5, ScriptNameRefusal{true, P::ForbiddenCharacter}},
        {"data.zip", "a*b", 5, ScriptNameRefusal{false, P::ForbiddenCharacter}},
        {"<x>", "part", 5, ScriptNameRefusal{true, P::ForbiddenCharacter}},
        {"data.zip", "a|b", 5, ScriptNameRefusal{false, P::ForbiddenCharacter}},
        {"data.zip", "a/b", 5, ScriptNameRefusal{false, P::ForbiddenCharacter}},
        // Devices, by the name before the first dot, in any case; their neighbours are not.
        {"CON", "part", 5, ScriptNameRefusal{true, P::DeviceName}},
        {"data.zip", "NUL", 5, ScriptNameRefusal{false, P::DeviceName}},
        {"aux.txt", "part", 5, ScriptNameRefusal{true, P::DeviceName}},
        {"data.zip", "LPT1", 5, ScriptNameRefusal{false, P::DeviceName}},
        {"Prn.tar.gz", "part", 5, ScriptNameRefusal{true, P::DeviceName}},
        {"com9.zip", "part", 5, ScriptNameRefusal{true, P::DeviceName}},
        {"data.zip", "lPt9.x", 5, ScriptNameRefusal{false, P::DeviceName}},
        // Spaces before the extension do not make another name there, and the console has
        // two names more: the script would write the file into the null device, or read a
        // part from the console.
        {"nul .bin", "part", 5, ScriptNameRefusal{true, P::DeviceName}},
        {"data.zip", "con ", 5, ScriptNameRefusal{false, P::DeviceName}},
        {"Aux  .tar.gz", "part", 5, ScriptNameRefusal{true, P::DeviceName}},
        {"CONOUT$", "part", 5, ScriptNameRefusal{true, P::DeviceName}},
        {"data.zip", "conin$.x", 5, ScriptNameRefusal{false, P::DeviceName}},
        {" nul.bin", "con_", 5, std::nullopt},
        {"conout.txt", "conin$$", 5, std::nullopt},
        {"CONSOLE.txt", "com10", 5, std::nullopt},
        {"nul_x.zip", "com0", 5, std::nullopt},
        {"lpt", "auxiliary", 5, std::nullopt},
        {".con", "x.nul", 5, std::nullopt},
        // A trailing dot or space of the source; the destination always gets a suffix.
        {"trail.", "part", 5, ScriptNameRefusal{true, P::TrailingDotOrSpace}},
        {"trail ", "part", 5, ScriptNameRefusal{true, P::TrailingDotOrSpace}},
        {"trail.txt", "part.", 5, std::nullopt},
        {"trail.txt", "part ", 5, std::nullopt},
        // The source named like the script or one of this plan's parts, in any case.
        {"x.bat", "x", 5, ScriptNameRefusal{true, P::OverwritesJoin}},
        {"X.BAT", "x", 5, ScriptNameRefusal{true, P::OverwritesJoin}},
        {"x.aa", "x", 2, ScriptNameRefusal{true, P::OverwritesJoin}},
        {"x.AB", "x", 2, ScriptNameRefusal{true, P::OverwritesJoin}},
        {"Part.zz", "pART", 676, ScriptNameRefusal{true, P::OverwritesJoin}},
        {"x.ac", "x", 2, std::nullopt},
        {"x.ab", "x", 2 * 26, ScriptNameRefusal{true, P::OverwritesJoin}},
        {"x.bz", "x", 2 * 26, ScriptNameRefusal{true, P::OverwritesJoin}},
        {"x.ca", "x", 2 * 26, std::nullopt},
        {"x.bat.aa", "x", 5, std::nullopt},
        {"x.bak", "x", 5, std::nullopt},
        {"x.a1", "x", 5, std::nullopt},
        {"y.aa", "x", 5, std::nullopt},
        // The checksum file beside the parts, which join and verify read.
        {"x.sha256", "x", 5, ScriptNameRefusal{true, P::OverwritesChecksums}},
        {"X.Sha256", "x", 5, ScriptNameRefusal{true, P::OverwritesChecksums}},
        {"x.sha256", "y", 5, std::nullopt},
        {"x.sha2567", "x", 5, std::nullopt},
        {"x.sha25", "x", 5, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " | " + c.dest);
        SplitSettings s;
        // Names and count are enough for the checks; the paths stay unset.
        s.m_strSourceName = c.source;
        s.m_strDestName = c.dest;
        s.m_nPartCount = c.parts;
        const auto found = FindScriptNameProblem(s);
        // Must stop the test on a mismatch, because the branch below reads c.expected without
        // asking again.
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            EXPECT_EQ(found->sourceName, c.expected->sourceName);
            EXPECT_EQ(found->problem, c.expected->problem);
            // Both entry points have to agree: CheckScriptNames gives the message for the very
            // problem that FindScriptNameProblem found, and nothing when there is none.
            EXPECT_EQ(CheckScriptNames(s), ScriptNameMessage(s, *found));
        } else {
            EXPECT_EQ(CheckScriptNames(s), std::nullopt);
        }
    }
}

// The escapes keep a name on one line and readable: a quote and a backslash get a backslash before
// them, line feed, carriage return and tab become \n, \r and \t, and other control bytes \x with
// two digits. Characters that are merely forbidden, such as the colon in c:x, stay as they are.
TEST(CheckScriptNames, TheMessageNamesTheNameEscapedAndGivesTheReason) {
    const struct {
        const char* source;
        const char* dest;
        const char* message;
    } cases[] = {
        {"say \"hi\".txt", "part",
         "Input file name \"say \\\"hi\\\".txt\" cannot be written into the join script!\n"
         "A batch file cannot hold double quotes or control characters in a file name."},
        {"two\nlines\\x.txt", "part",
         "Input file name \"two\\nlines\\\\x.txt\" cannot be written into the join script!\n"
         "A batch file cannot hold double quotes or control characters in a file name."},
        {"data.zip", "part\r\x01\x7F\t",
         "Output file name \"part\\r\\x01\\x7F\\t\" cannot be written into the join script!\n"
         "A batch file cannot hold double quotes or control characters in a file name."},
        {"data.zip", "c:x",
         "Output file name \"c:x\" cannot be written into the join script!\n"
         "Windows file names cannot hold \\ / : * ? < > | or control characters."},
        {"aux.txt", "part",
         "Input file name \"aux.txt\" cannot be written into the join script!\n"
         "It is a device name on Windows."},
        {"trail.", "part",
         "Input file name \"trail.\" cannot be written into the join script!\n"
         "Windows drops a trailing dot or space from a file name."},
        {"X.BAT", "x",
         "Input file name \"X.BAT\" cannot be written into the join script!\n"
         "The join would overwrite its own script or one of its parts."},
        {"x.SHA256", "x",
         "Input file name \"x.SHA256\" cannot be written into the join script!\n"
         "The join would overwrite the checksum file of its parts."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        SplitSettings s;
        s.m_strSourceName = c.source;
        s.m_strDestName = c.dest;
        // No row depends on this count: the two overwriting rows clash with the script and the
        // checksum file, whose names are the same for any number of parts.
        s.m_nPartCount = 5;
        const auto message = CheckScriptNames(s);
        // Has to stop the test when there is no message, as the next line reads through it.
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->text, c.message);
    }
}

}  // namespace
}  // namespace tessaron
