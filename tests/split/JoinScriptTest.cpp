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

class JoinScriptTest : public testing::Test {
protected:
    // Settings for a script of `parts` parts of source `source` and destination `dest`.
    SplitSettings Settings(const std::string& source, const std::string& dest, int parts) {
        SplitSettings s;
        s.m_strSourceName = source;
        s.m_strSourcePath = "/elsewhere/" + source;
        s.m_strDestName = dest;
        s.m_strDestPath = dir / dest;
        s.m_nPartCount = parts;
        return s;
    }
    std::string Write(const SplitSettings& s) {
        WriteJoinScript(s);
        return ReadFileBytes(s.m_strDestPath + ".bat");
    }

    TempDir dir;
};

const char kHead[] = "@ECHO OFF\r\nECHO Tessaron by Brevimoor\r\nECHO Joining files...\r\n";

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
    for (const auto& [first, last] : {std::pair{1, 25}, std::pair{26, 50}, std::pair{51, 59}}) {
        expected += "COPY /B \"" + S + "\"";
        for (int n = first; n <= last; ++n) expected += "+\"" + D + Suffix(n) + "\"";
        expected += "\r\n";
    }
    expected += "ECHO Done!\r\n";
    const std::string script = Write(Settings(S, D, 60));
    EXPECT_EQ(script, expected);

    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = script.find("\r\n", at)) != std::string::npos;
         at = end + 2)
        lines.push_back(script.substr(at, end - at));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[4].size(), 1007u);
    EXPECT_EQ(lines[5].size(), 1007u);
    EXPECT_TRUE(lines[4].ends_with(".az\""));
    EXPECT_TRUE(lines[5].starts_with("COPY /B \"" + S + "\"+\"" + D + ".ba\""));
    EXPECT_TRUE(lines[6].ends_with(D + ".ch\""));
}

TEST_F(JoinScriptTest, ListsEveryPartAfterTheFirstOnceInOrder) {
    for (const int parts : {2, 676}) {
        SCOPED_TRACE(parts);
        const std::string script = Write(Settings("s", "d", parts));
        std::size_t at = script.find("COPY \"d.aa\" \"s\"\r\n");
        ASSERT_NE(at, std::string::npos);
        for (int n = 1; n < parts; ++n) {
            const std::size_t next = script.find("\"d" + Suffix(n) + "\"", at);
            ASSERT_NE(next, std::string::npos) << Suffix(n);
            at = next;
        }
        EXPECT_TRUE(script.ends_with("\"d" + Suffix(parts - 1) + "\"\r\nECHO Done!\r\n"));
        EXPECT_EQ(script.find("\"d" + Suffix(parts) + "\""), std::string::npos);
    }
}

TEST_F(JoinScriptTest, NamesWithSpacesAndPercentSignsAreWrittenUnchanged) {
    const auto s = Settings("100% my file.txt", "my %PATH% part", 2);
    EXPECT_FALSE(CheckScriptNames(s).has_value());
    EXPECT_EQ(Write(s), std::string(kHead) +
                            "COPY \"my %PATH% part.aa\" \"100% my file.txt\"\r\n"
                            "COPY /B \"100% my file.txt\"+\"my %PATH% part.ab\"\r\n"
                            "ECHO Done!\r\n");
}

TEST_F(JoinScriptTest, ReplacesAnExistingScript) {
    const auto s = Settings("a", "b", 2);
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
    const int descriptors = test::OpenDescriptorCount();
    auto s = Settings("a", "b", 2);
    s.m_strDestPath = dir / "missing-folder/b";
    try {
        WriteJoinScript(s);
        FAIL() << "no failure";
    } catch (const FileException& e) {
        EXPECT_EQ(e.cause(), FileCause::FileNotFound);
        EXPECT_EQ(e.path(), s.m_strDestPath + ".bat");
    }
    if (access("/dev/full", W_OK) == 0) {
        s.m_strDestPath = dir / "full";
        ASSERT_EQ(symlink("/dev/full", (s.m_strDestPath + ".bat").c_str()), 0);
        try {
            WriteJoinScript(s);
            FAIL() << "no failure";
        } catch (const FileException& e) {
            EXPECT_EQ(e.Message(), "Disk full while accessing " + s.m_strDestPath + ".bat.");
        }
    }
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
}

TEST(CheckScriptNames, RefusesNamesABatchFileCannotQuoteAndShowsThemEscaped) {
    const struct {
        const char* source;
        const char* dest;
        const char* message;  // nullptr: accepted
    } cases[] = {
        {"data.zip", "part", nullptr},
        {"caf\xC3\xA9 & co (1).txt", "a^b!c", nullptr},
        {"say \"hi\".txt", "part",
         "Input file name \"say \\\"hi\\\".txt\" cannot be written into the join script!\n"
         "A batch file cannot hold double quotes or control characters in a file name."},
        {"two\nlines\\x.txt", "part",
         "Input file name \"two\\nlines\\\\x.txt\" cannot be written into the join script!\n"
         "A batch file cannot hold double quotes or control characters in a file name."},
        {"data.zip", "part\r\x01\x7F\t",
         "Output file name \"part\\r\\x01\\x7F\\t\" cannot be written into the join script!\n"
         "A batch file cannot hold double quotes or control characters in a file name."},
        {"bad\"", "bad\"too",
         "Input file name \"bad\\\"\" cannot be written into the join script!\n"
         "A batch file cannot hold double quotes or control characters in a file name."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        SplitSettings s;
        s.m_strSourceName = c.source;
        s.m_strDestName = c.dest;
        const auto message = CheckScriptNames(s);
        if (c.message == nullptr) {
            EXPECT_FALSE(message.has_value());
        } else {
            ASSERT_TRUE(message.has_value());
            EXPECT_EQ(message->text, c.message);
        }
    }
}

}  // namespace
}  // namespace tessaron
