// Joining a set in-process: good sets rebuilt byte for byte, damaged and crafted ones
// refused before anything is written, an output that --force may or may not replace, and a
// cancel at every step; each case with the file as it may be made where no file without a
// name can be, too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>

#include "ReceiveSets.h"
#include "receive/Join.h"

namespace tessaron::test {
namespace {

constexpr TemporaryName kNamings[] = {TemporaryName::WhereNeeded, TemporaryName::Always};

const char* NamingText(TemporaryName naming) {
    return naming == TemporaryName::WhereNeeded ? "without a name" : "with a name";
}

// "parts" with a set of 2500 bytes in parts of 1000, "out" empty, and a file "victim"
// beside them that no join may change.
class JoinSet : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::mkdir((dir / "parts").c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((dir / "out").c_str(), 0755), 0);
        WriteFileBytes(dir / "victim", "victim");
    }
    JoinResult JoinInto(const std::string& output, bool replace, TemporaryName naming,
                        ReceiveProgress* progress = nullptr) {
        return Join(SetIn(dir / "parts"), JoinRequest{output, replace, naming}, progress);
    }

    TempDir dir;
    const std::string source = PatternBytes(2500, 4);
};

TEST_F(JoinSet, RebuildsGoodSetsAndRefusesDamagedOrCraftedOnesBeforeWriting) {
    struct Row {
        const char* what;
        bool checksums;
        std::function<void(const TempDir&)> damage;  // in the folder of the test
        ReceiveOutcome outcome;
        MessageId id;
        std::string named;  // the file the result names, in the folder of the test
    } rows[] = {
        {"good, with checksums", true, [](const TempDir&) {}, ReceiveOutcome::Done,
         MessageId::JoinDone, "out/src.bin"},
        {"good, without checksums", false, [](const TempDir&) {}, ReceiveOutcome::Done,
         MessageId::JoinDone, "out/src.bin"},
        {"a flipped byte", true,
         [](const TempDir& d) { WriteFileBytes(d / "parts/p.ab", std::string(1000, 'x')); },
         ReceiveOutcome::Refused, MessageId::JoinPartDamaged, "parts/p.ab"},
        {"a missing part", false, [](const TempDir& d) { ::unlink((d / "parts/p.ab").c_str()); },
         ReceiveOutcome::Refused, MessageId::JoinPartMissing, "parts/p.ab"},
        {"a short part, no checksums", false,
         [](const TempDir& d) { WriteFileBytes(d / "parts/p.ab", std::string(999, 'x')); },
         ReceiveOutcome::Refused, MessageId::ReceivePartTooShort, "parts/p.ab"},
        {"a last part too long, no checksums", false,
         [](const TempDir& d) { WriteFileBytes(d / "parts/p.ac", std::string(1001, 'x')); },
         ReceiveOutcome::Refused, MessageId::ReceivePartTooLong, "parts/p.ac"},
        {"a part linked outside, no checksums", false,
         [](const TempDir& d) {
             ::unlink((d / "parts/p.ab").c_str());
             ASSERT_EQ(::symlink((d / "victim").c_str(), (d / "parts/p.ab").c_str()), 0);
         },
         ReceiveOutcome::Refused, MessageId::ReceiveNotRegular, "parts/p.ab"},
        {"a part that is a pipe", true,
         [](const TempDir& d) {
             ::unlink((d / "parts/p.ab").c_str());
             ASSERT_EQ(::mkfifo((d / "parts/p.ab").c_str(), 0644), 0);
         },
         ReceiveOutcome::Refused, MessageId::ReceiveNotRegular, "parts/p.ab"},
    };
    for (const TemporaryName naming : kNamings) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + ", " + NamingText(naming));
            TempDir d;
            ASSERT_EQ(::mkdir((d / "parts").c_str(), 0755), 0);
            ASSERT_EQ(::mkdir((d / "out").c_str(), 0755), 0);
            WriteFileBytes(d / "victim", "victim");
            WriteSet(d / "parts", source, 1000, row.checksums);
            row.damage(d);
            const JoinResult result =
                Join(SetIn(d / "parts"), JoinRequest{d / "out", false, naming}, nullptr);
            EXPECT_EQ(result.outcome, row.outcome) << result.message.text;
            EXPECT_EQ(result.message.id, row.id);
            EXPECT_EQ(result.path, d / row.named);
            if (row.outcome == ReceiveOutcome::Done) {
                EXPECT_EQ(result.message.text, "Joined 3 parts into " + (d / "out/src.bin"));
                EXPECT_EQ(ReadFileBytes(d / "out/src.bin"), source);
                EXPECT_EQ(FolderNames(d / "out"), std::vector<std::string>{"src.bin"});
            } else {
                EXPECT_EQ(FolderNames(d / "out"), std::vector<std::string>{});
            }
            EXPECT_EQ(ReadFileBytes(d / "victim"), "victim");
        }
    }
}

// --force replaces a regular file or a symbolic link (the link, never what it leads to);
// anything else at the output's name is refused and left as it was.
TEST_F(JoinSet, ReplacesOnlyARegularFileOrALink) {
    WriteSet(dir / "parts", source, 1000, true);
    struct Row {
        const char* what;
        std::function<void(const std::string&)> place;  // puts something at the path
        bool replace;
        ReceiveOutcome outcome;
        MessageId id;
        int keptType;  // what the output's name holds after a refusal (S_IFMT bits)
    } rows[] = {
        {"a regular file, no --force", [](const std::string& p) { WriteFileBytes(p, "old"); },
         false, ReceiveOutcome::Refused, MessageId::JoinOutputExists, S_IFREG},
        {"a regular file", [](const std::string& p) { WriteFileBytes(p, "old"); }, true,
         ReceiveOutcome::Done, MessageId::JoinDone, 0},
        {"a link to a file elsewhere",
         [this](const std::string& p) {
             ASSERT_EQ(::symlink((dir / "victim").c_str(), p.c_str()), 0);
         },
         true, ReceiveOutcome::Done, MessageId::JoinDone, 0},
        {"a dangling link",
         [](const std::string& p) { ASSERT_EQ(::symlink("/nonexistent/x", p.c_str()), 0); }, true,
         ReceiveOutcome::Done, MessageId::JoinDone, 0},
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         true, ReceiveOutcome::Refused, MessageId::JoinOutputNotReplaceable, S_IFIFO},
        // Without --force too: the refusal does not send the user to --force.
        {"a named pipe, no --force",
         [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, false,
         ReceiveOutcome::Refused, MessageId::JoinOutputNotReplaceable, S_IFIFO},
        {"a socket",
         [](const std::string& p) { ASSERT_EQ(::mknod(p.c_str(), S_IFSOCK | 0644, 0), 0); }, true,
         ReceiveOutcome::Refused, MessageId::JoinOutputNotReplaceable, S_IFSOCK},
        // The device that /dev/null is; only the superuser can make one.
        {"a character device",
         [](const std::string& p) { ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)); }, true,
         ReceiveOutcome::Refused, MessageId::JoinOutputNotReplaceable, S_IFCHR},
    };
    for (const TemporaryName naming : kNamings) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + ", " + NamingText(naming));
            const std::string output = dir / "out/joined";
            row.place(output);
            if (row.keptType == S_IFCHR && ::access(output.c_str(), F_OK) != 0) continue;
            const JoinResult result = JoinInto(output, row.replace, naming);
            EXPECT_EQ(result.outcome, row.outcome) << result.message.text;
            EXPECT_EQ(result.message.id, row.id);
            // Only a file that --force may replace lets the caller ask to replace it.
            EXPECT_EQ(result.outputExists, row.id == MessageId::JoinOutputExists);
            struct stat st {};
            ASSERT_EQ(::lstat(output.c_str(), &st), 0);
            if (row.outcome == ReceiveOutcome::Done) {
                EXPECT_TRUE(S_ISREG(st.st_mode));
                EXPECT_EQ(ReadFileBytes(output), source);
            } else {
                EXPECT_EQ(static_cast<int>(st.st_mode & S_IFMT), row.keptType);
            }
            EXPECT_EQ(ReadFileBytes(dir / "victim"), "victim");
            EXPECT_EQ(FolderNames(dir / "out"), std::vector<std::string>{"joined"});
            ASSERT_EQ(::unlink(output.c_str()), 0);
        }
    }
    // Not even with --force does the output replace what the join reads.
    for (const std::string input : {"parts/p.ab", "parts/p.bat", "parts/p.sha256"}) {
        SCOPED_TRACE(input);
        const JoinResult result = JoinInto(dir / input, true, TemporaryName::WhereNeeded);
        EXPECT_EQ(result.outcome, ReceiveOutcome::Unusable);
        EXPECT_EQ(result.message.id, MessageId::JoinOutputIsInput);
    }
}

// A symbolic link at the output's name that leads to a folder (a set may carry one named
// like its source, beside its parts) is an existing file's name, not a folder to go into:
// the join asks to replace it, and replaces the link alone. A name ending in '/' still
// names the folder that the link leads to.
TEST_F(JoinSet, AnOutputNamedByALinkToAFolderIsTheLinkNotTheFolder) {
    WriteSet(dir / "parts", source, 1000, true);
    ASSERT_EQ(::mkdir((dir / "elsewhere").c_str(), 0755), 0);
    const std::string link = dir / "parts/src.bin";
    ASSERT_EQ(::symlink((dir / "elsewhere").c_str(), link.c_str()), 0);
    const ReceivedSet set = SetIn(dir / "parts");
    EXPECT_EQ(JoinOutputPath(set, set.PathOf(set.sourceName)), link);

    const JoinResult asked = JoinInto(link, false, TemporaryName::WhereNeeded);
    EXPECT_EQ(asked.outcome, ReceiveOutcome::Refused) << asked.message.text;
    EXPECT_TRUE(asked.outputExists);
    EXPECT_EQ(asked.path, link);
    EXPECT_EQ(FolderNames(dir / "elsewhere"), std::vector<std::string>{});

    const JoinResult replaced = JoinInto(link, true, TemporaryName::WhereNeeded);
    EXPECT_EQ(replaced.outcome, ReceiveOutcome::Done) << replaced.message.text;
    EXPECT_EQ(replaced.outputPath, link);
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadFileBytes(link), source);
    EXPECT_EQ(FolderNames(dir / "elsewhere"), std::vector<std::string>{});

    ASSERT_EQ(::unlink(link.c_str()), 0);
    ASSERT_EQ(::symlink((dir / "elsewhere").c_str(), (dir / "out/into").c_str()), 0);
    const JoinResult inside = JoinInto(dir / "out/into/", false, TemporaryName::WhereNeeded);
    EXPECT_EQ(inside.outcome, ReceiveOutcome::Done) << inside.message.text;
    EXPECT_EQ(ReadFileBytes(dir / "elsewhere/src.bin"), source);
}

TEST_F(JoinSet, AnOutputFolderThatCannotBeWrittenIsNamedNotATemporaryFile) {
    WriteSet(dir / "parts", source, 1000, false);
    for (const TemporaryName naming : kNamings) {
        SCOPED_TRACE(NamingText(naming));
        const JoinResult result = JoinInto(dir / "missing/src.bin", false, naming);
        EXPECT_EQ(result.outcome, ReceiveOutcome::FileFailure);
        EXPECT_EQ(result.message.id, MessageId::JoinFolderUnwritable);
        EXPECT_EQ(result.message.text,
                  "cannot write the joined file in the folder " + (dir / "missing"));
        EXPECT_EQ(result.message.osError, ENOENT);
        EXPECT_EQ(result.path, dir / "missing");
    }
}

// A cancel at any report, up to the one after the joined file was read back, leaves
// nothing in the output's folder.
TEST_F(JoinSet, ACancelAtAnyReportWritesNothing) {
    WriteSet(dir / "parts", source, 1000, true);
    CancelAt counting;
    ASSERT_TRUE(JoinInto(dir / "out", false, TemporaryName::WhereNeeded, &counting).ok());
    // One pass: the parts are read once, checked beside the copy.
    EXPECT_EQ(counting.lastBytesDone, source.size());
    ASSERT_EQ(::unlink((dir / "out/src.bin").c_str()), 0);
    for (const TemporaryName naming : kNamings) {
        for (int at = 1; at <= counting.reports; ++at) {
            SCOPED_TRACE(std::string(NamingText(naming)) + ", report " + std::to_string(at));
            CancelAt cancel(at);
            const JoinResult result = JoinInto(dir / "out", false, naming, &cancel);
            EXPECT_EQ(result.outcome, ReceiveOutcome::Cancelled);
            EXPECT_EQ(result.message.id, MessageId::JoinCancelled);
            EXPECT_EQ(FolderNames(dir / "out"), std::vector<std::string>{});
        }
    }
}

}  // namespace
}  // namespace tessaron::test
