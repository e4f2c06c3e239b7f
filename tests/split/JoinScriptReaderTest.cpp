/*
 * Builds join scripts with the split's own writer and feeds them to the reader, which must give
 * back the names and part count or point to the first line that departs from the written form.
 * Round trips go from names to script text, in memory or through a file, and back to equal
 * contents. The edit table changes one spot of a good script and expects a line number, that
 * line's text and whether the script ended too early. A change in the writer's output therefore
 * has to be matched in the reader and in the byte offsets used here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "split/JoinScript.h"
#include "split/JoinScriptReader.h"

namespace tessaron {
namespace {

using test::ReadFileBytes;
using test::TempDir;

// The script that the split writes for S, D and `parts`.
std::string Written(const TempDir& dir, const std::string& S, const std::string& D, int parts) {
    // The script's file is called "script" whatever D is, because a D of 255 bytes with ".bat"
    // added would pass the usual file name limit. D reaches the text through m_strDestName alone.
    SplitSettings s;
    s.m_strSourceName = S;
    s.m_strSourcePath = "/elsewhere/" + S;
    s.m_strDestName = D;
    s.m_strDestPath = dir / "script";
    s.m_nPartCount = parts;
    WriteJoinScript(s);
    return ReadFileBytes(s.m_strDestPath + ".bat");
}

TEST(JoinScriptReaderTest, ScriptsThatTheSplitWritesReadBackAsTheirNamesAndCount) {
    TempDir dir;
    // The rows cover both ends of the part count, 2 and 676 (26 * 26, suffixes .aa to .zz), and
    // names holding '+', which also separates the entries of a COPY line. With two names of 255
    // bytes a line has room for (997 - 255) / (255 + 6) = 2 entries, so the reader meets hundreds
    // of lines.
    const JoinScriptContents rows[] = {
        {"data.zip", "part", 5},
        {"data.zip", "part", 2},
        {"my film.avi", "my film.avi", 7},
        {"a&b^c(d)e!f=g,h;i+j.zip", "-k&l^m(n)o!p=q,r;s+t", 30},
        {"source-name-22-bytes.x", "destination-name-of-33-bytes.part", 60},
        {"s", "d", 676},
        {std::string(255, 's'), std::string(255, 'd'), 676},
    };
    for (const JoinScriptContents& row : rows) {
        const std::string script = Written(dir, row.sourceName, row.destName, row.partCount);
        const JoinScriptRead read = ReadJoinScript(script);
        ASSERT_TRUE(read.contents)
            << row.sourceName << ": line " << read.differingLine << " " << read.differingText;
        EXPECT_EQ(*read.contents, row);
        // Ties the file that WriteJoinScript makes to the text that JoinScriptText returns, so the
        // tests below can work on the text without a file.
        EXPECT_EQ(JoinScriptText(row.sourceName, row.destName, row.partCount), script);
    }
}

TEST(JoinScriptReaderTest, PercentSignsAreDoubledAndHighBytesAddTheCodePageLine) {
    EXPECT_EQ(JoinScriptText("архив.zip", "часть", 2),
              "@ECHO OFF\r\n"
              "CHCP 65001 >NUL\r\n"
              "ECHO Tessaron by Brevimoor\r\n"
              "ECHO Joining files...\r\n"
              "COPY \"часть.aa\" \"архив.zip\"\r\n"
              "COPY /B \"архив.zip\"+\"часть.ab\"\r\n"
              "ECHO Done!\r\n");
    // In a batch file %0 stands for the script's own name, so a single percent sign would change
    // which file is copied. Neither name has a high byte, hence no CHCP line.
    EXPECT_EQ(JoinScriptText("100%.zip", "%0", 3),
              "@ECHO OFF\r\n"
              "ECHO Tessaron by Brevimoor\r\n"
              "ECHO Joining files...\r\n"
              "COPY \"%%0.aa\" \"100%%.zip\"\r\n"
              "COPY /B \"100%%.zip\"+\"%%0.ab\"+\"%%0.ac\"\r\n"
              "ECHO Done!\r\n");
    // The budget counts the names as written: S of 200 '%' is 400 bytes in the script,
    // D of 94 bytes takes 100 a entry, so (997 - 400) / 100 = 5 entries a line.
    const std::string S(200, '%');
    const std::string D(94, 'd');
    const std::string script = JoinScriptText(S, D, 12);
    // Twelve parts leave eleven entries after .aa: .ab to .af, .ag to .ak, and .al alone. Finding
    // a new COPY right after .af and .ak pins both breaks.
    EXPECT_NE(script.find(D + ".af\"\r\nCOPY /B"), std::string::npos);
    EXPECT_NE(script.find(D + ".ak\"\r\nCOPY /B"), std::string::npos);

    // The reader has to halve the doubled percent signs again to get equal names. The last row
    // needs both the code page line and the doubling, and its 27 parts carry the suffix over from
    // .az to .ba.
    const JoinScriptContents rows[] = {{"архив.zip", "часть", 2},
                                       {"100%.zip", "%0", 3},
                                       {S, D, 12},
                                       {"a%PATH%b.zip", "plain", 4},
                                       {"plain.zip", "ünïcode %", 27}};
    for (const JoinScriptContents& row : rows) {
        const JoinScriptRead read =
            ReadJoinScript(JoinScriptText(row.sourceName, row.destName, row.partCount));
        ASSERT_TRUE(read.contents) << row.sourceName << ": line " << read.differingLine;
        EXPECT_EQ(*read.contents, row);
    }
}

// Replaces the first `from` in `text` with `to`.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
    // An edit that finds nothing fails the test here, as the unchanged script would otherwise be
    // blamed on the reader.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(JoinScriptReaderTest, AnyEditNamesTheFirstLineThatDiffers) {
    const std::string good = JoinScriptText("data.zip", "part", 5);
    const std::string cyrillic = JoinScriptText("архив.zip", "часть", 3);
    struct Row {
        const char* what;
        std::string script;
        std::size_t line;
        // The line is given without its line end, so a line whose only fault is a missing CR or CR
        // LF reads here just like the right one.
        std::string text;
        bool endsBefore = false;
    } rows[] = {
        {"empty file", "", 1, "", true},
        {"cut after line 3", good.substr(0, 62), 4, "", true},
        {"cut before the CR LF of line 3", good.substr(0, 60), 3, "ECHO Joining files..."},
        {"empty line", good + "\r\n", 7, ""},
        {"byte order mark", "\xEF\xBB\xBF" + good, 1, "\xEF\xBB\xBF@ECHO OFF"},
        {"LF line ends", Edited(good, "\r\n", "\n"), 1, "@ECHO OFF"},
        {"lower case", Edited(good, "@ECHO OFF", "@echo off"), 1, "@echo off"},
        {"other banner", Edited(good, "Tessaron by", "Someone by"), 2, "ECHO Someone by Brevimoor"},
        {"code page for plain names", Edited(good, "OFF\r\n", "OFF\r\nCHCP 65001 >NUL\r\n"), 2,
         "CHCP 65001 >NUL"},
        {"no code page for high bytes", Edited(cyrillic, "CHCP 65001 >NUL\r\n", ""), 2,
         "ECHO Tessaron by Brevimoor"},
        {"first copy of another part", Edited(good, "\"part.aa\"", "\"part.ab\""), 4,
         "COPY \"part.ab\" \"data.zip\""},
        {"extra space", Edited(good, "COPY \"", "COPY  \""), 4, "COPY  \"part.aa\" \"data.zip\""},
        {"single percent", Edited(good, "data.zip", "d%ta.zip"), 4,
         "COPY \"part.aa\" \"d%ta.zip\""},
        {"quote in a name", Edited(good, "\"data.zip\"\r", "\"da\"ta.zip\"\r"), 4,
         "COPY \"part.aa\" \"da\"ta.zip\""},
        {"target not the source", Edited(good, "/B \"data.zip\"", "/B \"other.zip\""), 5,
         "COPY /B \"other.zip\"+\"part.ab\"+\"part.ac\"+\"part.ad\"+\"part.ae\""},
        {"part left out", Edited(good, "+\"part.ac\"", ""), 5,
         "COPY /B \"data.zip\"+\"part.ab\"+\"part.ad\"+\"part.ae\""},
        {"parts swapped", Edited(good, "\"part.ab\"+\"part.ac\"", "\"part.ac\"+\"part.ab\""), 5,
         "COPY /B \"data.zip\"+\"part.ac\"+\"part.ab\"+\"part.ad\"+\"part.ae\""},
        {"command appended", Edited(good, "part.ae\"\r", "part.ae\" & DEL *\r"), 5,
         "COPY /B \"data.zip\"+\"part.ab\"+\"part.ac\"+\"part.ad\"+\"part.ae\" & DEL *"},
        {"line split below the budget",
         Edited(good, "+\"part.ad\"", "\r\nCOPY /B \"data.zip\"+\"part.ad\""), 5,
         "COPY /B \"data.zip\"+\"part.ab\"+\"part.ac\""},
        {"one part only",
         Edited(good, "COPY /B \"data.zip\"+\"part.ab\"+\"part.ac\"+\"part.ad\"+\"part.ae\"\r\n",
                ""),
         5, "ECHO Done!"},
        {"other footer", Edited(good, "Done!", "Done"), 6, "ECHO Done"},
        {"footer missing", Edited(good, "ECHO Done!\r\n", ""), 6, "", true},
        {"no CR LF at the end", good.substr(0, good.size() - 2), 6, "ECHO Done!"},
        {"end-of-file mark", good + "\x1A", 7, "\x1A"},
        {"line after the footer", good + "DEL *.*\r\n", 7, "DEL *.*"},
    };
    for (const Row& row : rows) {
        const JoinScriptRead read = ReadJoinScript(row.script);
        EXPECT_FALSE(read.contents) << row.what;
        EXPECT_EQ(read.differingLine, row.line) << row.what;
        EXPECT_EQ(read.differingText, row.text) << row.what;
        EXPECT_EQ(read.endsBefore, row.endsBefore) << row.what;
    }
}

TEST(JoinScriptReaderTest, NamesLongerThanAFileNameAreNotTheFormOfAnyScript) {
    const JoinScriptRead read = ReadJoinScript(JoinScriptText(std::string(256, 's'), "d", 2));
    EXPECT_FALSE(read.contents);
    EXPECT_EQ(read.differingLine, 4u);
}

}  // namespace
}  // namespace tessaron
