// Reading a received set: what a script or a checksum file gives, and every crafted or
// damaged one refused with the cause and the file it concerns.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ReceiveSets.h"
#include "checksum/ChecksumFile.h"
#include "split/JoinScript.h"

namespace tessaron::test {
namespace {

std::string WithLf(std::string text) {
    std::erase(text, '\r');
    return text;
}

TEST(ReadReceivedSet, GivesTheNamesAndDigestsOfAGoodSet) {
    TempDir dir;
    const std::string source = PatternBytes(250, 2);
    WriteSet(dir.path(), source, 100, true);
    for (const std::string file : {"p.bat", "p.sha256"}) {
        SCOPED_TRACE(file);
        const SetRead read = ReadReceivedSet(dir / file, SetFile::ScriptOrChecksums);
        ASSERT_TRUE(read.set) << read.result.message.text;
        EXPECT_EQ(read.set->sourceName, "src.bin");
        EXPECT_EQ(read.set->partNames, (std::vector<std::string>{"p.aa", "p.ab", "p.ac"}));
        EXPECT_EQ(read.set->folder, dir.path());
        EXPECT_EQ(read.set->sourceDigest, Sha256Of(source));
        EXPECT_EQ(read.set->partDigests.at(1), Sha256Of(source.substr(100, 100)));
    }
    // Without its checksum file a script gives the names alone.
    ASSERT_TRUE(std::filesystem::remove(test::Utf8Path(dir / "p.sha256")));
    const SetRead bare = ReadReceivedSet(dir / "p.bat", SetFile::ScriptOnly);
    ASSERT_TRUE(bare.set);
    EXPECT_FALSE(bare.set->hasDigests());
    EXPECT_EQ(bare.set->partNames.size(), 3u);
}

TEST(ReadReceivedSet, RefusesCraftedAndDamagedFilesNamingTheCause) {
    const std::string hex(64, 'a');
    struct Row {
        const char* what;
        std::string file;   // its name in the folder
        std::string bytes;  // its content; empty: a folder of that name
        ReceiveOutcome outcome;
        MessageId id;
        std::string text;  // the message's text, with "D/" for the folder
        bool notASetFile;  // no script or checksum file at all, rather than an unusable one
    } rows[] = {
        {"a script with LF line ends", "p.bat", WithLf(JoinScriptText("src.bin", "p", 3)),
         ReceiveOutcome::Unusable, MessageId::ReceiveScriptLfLineEnds,
         "D/p.bat is not a join script that Tessaron wrote: the script has LF line ends, not CR "
         "LF",
         false},
        {"an edited script", "p.bat", JoinScriptText("src.bin", "p", 3) + "DEL *\r\n",
         ReceiveOutcome::Unusable, MessageId::ReceiveNotAScript,
         "D/p.bat is not a join script that Tessaron wrote: line 7 differs: DEL *", true},
        {"an escape sequence in a differing line", "p.bat", "@ECHO OFF\r\n\x1b[2J\r\n",
         ReceiveOutcome::Unusable, MessageId::ReceiveNotAScript,
         "D/p.bat is not a join script that Tessaron wrote: line 2 differs: \\x1B[2J", true},
        {"a script naming a folder", "p.bat", JoinScriptText("..", "p", 3),
         ReceiveOutcome::Unusable, MessageId::ReceiveUnusableScriptName,
         "D/p.bat names a file that cannot be used here: \"..\". It names a folder, not a file.",
         false},
        {"a checksum name outside the folder", "q.sha256", hex + "  ../x\n" + hex + "  y\n",
         ReceiveOutcome::Unusable, MessageId::ReceiveUnusableName,
         "D/q.sha256 names a file that cannot be used here: \"../x\"", false},
        {"a checksum name longer than a file name", "q.sha256",
         hex + "  " + std::string(300, 'n') + "\n" + hex + "  y\n", ReceiveOutcome::Unusable,
         MessageId::ReceiveNameTooLong,
         "D/q.sha256 names a file whose name is longer than a file name can be: \"" +
             std::string(64, 'n') + "...\"",
         false},
        {"a checksum name with an override", "q.sha256", hex + "  a/\xe2\x80\xae\n" + hex + "  y\n",
         ReceiveOutcome::Unusable, MessageId::ReceiveUnusableName,
         "D/q.sha256 names a file that cannot be used here: \"a/\\u202E\"", false},
        // A backslash or a colon would lead out of the folder where they are path syntax;
        // the split never writes either into a name. Where a backslash separates folders it
        // is shown as one.
        {"a checksum name with a backslash", "q.sha256", hex + "  ..\\x.aa\n" + hex + "  y\n",
         ReceiveOutcome::Unusable, MessageId::ReceiveUnusableName,
         std::filesystem::path::preferred_separator == '\\'
             ? "D/q.sha256 names a file that cannot be used here: \"..\\x.aa\""
             : "D/q.sha256 names a file that cannot be used here: \"..\\\\x.aa\"",
         false},
        {"a checksum name with a colon", "q.sha256", hex + "  c:x.aa\n" + hex + "  y\n",
         ReceiveOutcome::Unusable, MessageId::ReceiveUnusableName,
         "D/q.sha256 names a file that cannot be used here: \"c:x.aa\"", false},
        // With only the joined file listed there would be nothing that must be there.
        {"a checksum file without parts", "q.sha256", "# one line\n" + hex + "  y\n",
         ReceiveOutcome::Unusable, MessageId::ReceiveChecksumsWithoutParts,
         "D/q.sha256 lists no part before the joined file", false},
        {"not a checksum line", "q.sha256", hex + "  a\nnot one\n", ReceiveOutcome::Unusable,
         MessageId::ReceiveNotAChecksumFile,
         "D/q.sha256 is not a checksum file: line 2 is not a checksum line: it does not start "
         "with the 64 hex digits of a checksum",
         true},
        {"an empty checksum file", "q.sha256", "\n", ReceiveOutcome::Unusable,
         MessageId::ReceiveNotAChecksumFile,
         "D/q.sha256 is not a checksum file: line 1 is not a checksum line: the file lists no "
         "checksum at all",
         true},
        {"a folder", "q.sha256", "", ReceiveOutcome::Unusable, MessageId::ReceiveIsFolder,
         "D/q.sha256 is a folder, not a file", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        if (row.bytes.empty()) {
            ASSERT_TRUE(std::filesystem::create_directory(test::Utf8Path(dir / row.file)));
        } else {
            WriteFileBytes(dir / row.file, row.bytes);
        }
        const SetRead read = ReadReceivedSet(dir / row.file, SetFile::ScriptOrChecksums);
        EXPECT_FALSE(read.set);
        EXPECT_EQ(read.result.outcome, row.outcome);
        EXPECT_EQ(read.result.message.id, row.id);
        std::string text = row.text;
        text.replace(0, 1, dir.path());
        EXPECT_EQ(read.result.message.text, text);
        EXPECT_EQ(read.result.path, dir / row.file);
        EXPECT_EQ(read.notASetFile, row.notASetFile);
    }
}

// A base name so long that the checksum file's name could not exist (but the parts' can)
// leaves the set without one; one too long for the parts' names is refused.
TEST(ReadReceivedSet, TakesTheLengthOfTheNamesThatTheBaseNameGives) {
    const struct {
        std::size_t destBytes;
        bool read;
    } rows[] = {{248, true}, {249, true}, {252, true}, {253, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.destBytes);
        TempDir dir;
        const std::string dest(row.destBytes, 'd');
        WriteFileBytes(dir / "p.bat", JoinScriptText("src.bin", dest, 3));
        const SetRead read = ReadReceivedSet(dir / "p.bat", SetFile::ScriptOnly);
        ASSERT_EQ(read.set.has_value(), row.read) << read.result.message.text;
        if (row.read) {
            EXPECT_FALSE(read.set->hasDigests());
            EXPECT_EQ(read.set->partNames.at(2), dest + ".ac");
        } else {
            EXPECT_EQ(read.result.outcome, ReceiveOutcome::Unusable);
            EXPECT_EQ(read.result.message.text,
                      dir / "p.bat" +
                          " names a file whose name is longer than a file name can be: \"" +
                          std::string(64, 'd') + "...\"");
        }
    }
}

// Digests are read in either case, as the usual checksum tools read them.
TEST(ReadReceivedSet, ReadsUpperCaseDigests) {
    TempDir dir;
    const std::string source = PatternBytes(250, 2);
    WriteSet(dir.path(), source, 100, true);
    // Only the 64 digits that start each line: the names stay as they are.
    std::string list = ReadFileBytes(dir / "p.sha256");
    for (std::size_t at = 0; at < list.size(); at = list.find('\n', at) + 1) {
        std::transform(list.begin() + static_cast<std::ptrdiff_t>(at),
                       list.begin() + static_cast<std::ptrdiff_t>(at) + 64,
                       list.begin() + static_cast<std::ptrdiff_t>(at), [](char c) {
                           return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
                       });
    }
    WriteFileBytes(dir / "p.sha256", list);
    const SetRead read = ReadReceivedSet(dir / "p.bat", SetFile::ScriptOnly);
    ASSERT_TRUE(read.set) << read.result.message.text;
    EXPECT_EQ(read.set->sourceDigest, Sha256Of(source));
}

}  // namespace
}  // namespace tessaron::test
