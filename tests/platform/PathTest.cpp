// What a name holds, the two renames, and the temporary output: never visible under a name
// where the file system allows that, gone when not published.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/FileException.h"
#include "platform/Path.h"
#include "platform/TemporaryOutput.h"

namespace tessaron {
namespace {

using test::FolderNames;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Something of each kind at a name: what LookAt says of it, followed and not, and what each
// rename onto it does.
struct Kind {
    const char* what;
    // Called a second time for the same path when the first rename succeeded, so it must work
    // again once the name is free.
    std::function<void(const std::string&)> make;
    PathKind followed;
    // Differs from the followed kind only for links: a dangling link is Missing when followed and
    // a SymbolicLink when not.
    PathKind notFollowed;
    RenameResult replacing;  // RenameReplacingRegular onto it
};

// Pairs each kind with the expected answers. The maker of the link to a file keeps a reference to
// the folder, so the list must not outlive it.
std::vector<Kind> Kinds(const TempDir& dir) {
    WriteFileBytes(dir / "elsewhere", "elsewhere");
    return {
        {"nothing", [](const std::string&) {}, PathKind::Missing, PathKind::Missing,
         RenameResult::Done},
        {"a regular file", [](const std::string& p) { WriteFileBytes(p, "old"); },
         PathKind::Regular, PathKind::Regular, RenameResult::Done},
        {"a link to a file",
         [&dir](const std::string& p) { ::symlink((dir / "elsewhere").c_str(), p.c_str()); },
         PathKind::Regular, PathKind::SymbolicLink, RenameResult::Done},
        {"a dangling link", [](const std::string& p) { ::symlink("/nonexistent", p.c_str()); },
         PathKind::Missing, PathKind::SymbolicLink, RenameResult::Done},
        {"a folder", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }, PathKind::Folder,
         PathKind::Folder, RenameResult::TargetNotReplaceable},
        {"a named pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, PathKind::Other,
         PathKind::Other, RenameResult::TargetNotReplaceable},
    };
}

TEST(Path, LooksAtEachKindAndRenamesOntoItOnlyAsAllowed) {
    TempDir dir;
    for (const Kind& kind : Kinds(dir)) {
        SCOPED_TRACE(kind.what);
        const std::string target = dir / "target";
        kind.make(target);
        EXPECT_EQ(LookAt(target).kind, kind.followed);
        EXPECT_EQ(LookAt(target, FollowLinks::No).kind, kind.notFollowed);

        WriteFileBytes(dir / "new", "new");
        const RenameResult noReplace = RenameNoReplace(dir / "new", target);
        // Only a name that holds nothing can be taken. A dangling link counts as existing here,
        // although following it finds nothing.
        EXPECT_EQ(noReplace, kind.notFollowed == PathKind::Missing ? RenameResult::Done
                                                                   : RenameResult::TargetExists);
        if (noReplace == RenameResult::Done) {
            EXPECT_EQ(ReadFileBytes(target), "new");
            // The first rename used up "new" and filled the target, so both are set up again;
            // otherwise the second rename would meet a regular file instead of the kind under
            // test.
            ASSERT_EQ(::unlink(target.c_str()), 0);
            kind.make(target);
            WriteFileBytes(dir / "new", "new");
        }
        EXPECT_EQ(RenameReplacingRegular(dir / "new", target), kind.replacing);
        // lstat looks at the name itself. With stat, a link left in place and leading to a regular
        // file would pass as replaced.
        struct stat st {};
        ASSERT_EQ(::lstat(target.c_str(), &st), 0);
        if (kind.replacing == RenameResult::Done) {
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(ReadFileBytes(target), "new");
        } else {
            // A refused rename leaves the folder or pipe as it was.
            EXPECT_EQ(LookAt(target, FollowLinks::No).kind, kind.notFollowed);
        }
        // Replacing a link swaps the link for the new file and must not write through to its
        // target.
        EXPECT_EQ(ReadFileBytes(dir / "elsewhere"), "elsewhere");
        std::filesystem::remove_all(target);
        // Still present only if the rename was refused; removing a missing name is no error.
        std::filesystem::remove(dir / "new");
    }
    // A folder on the way that is a file is a missing name; a name too long is a failure.
    EXPECT_EQ(LookAt(dir / "elsewhere/x").kind, PathKind::Missing);
    // 300 characters exceed the usual limit of 255 for one name, which is an error and not a sign
    // that nothing is there.
    EXPECT_THROW(LookAt(dir / std::string(300, 'n')), FileException);
}

TEST(TemporaryOutput, ShowsNoNameWhereItNeedsNoneAndLeavesNothingUnpublished) {
    for (const TemporaryName naming : {TemporaryName::WhereNeeded, TemporaryName::Always}) {
        SCOPED_TRACE(naming == TemporaryName::WhereNeeded ? "where needed" : "always");
        TempDir dir;
        {
            TemporaryOutput output(dir / "out", naming);
            // Always promises a name. WhereNeeded may go either way, depending on the file system,
            // so the checks below ask named() instead of assuming.
            EXPECT_TRUE(naming == TemporaryName::WhereNeeded || output.named());
            output.file().Write("abc", 3);
            EXPECT_EQ(FolderNames(dir.path()).size(), output.named() ? 1u : 0u);
        }
        // The output was destroyed without being published, so a temporary name must be gone as
        // well.
        EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{});
        {
            TemporaryOutput output(dir / "out", naming);
            output.file().Write("abc", 3);
            // The temporary file can be read as well as written, so its content can be checked
            // before it is published.
            output.file().Seek(0);
            char back[3] = {};
            EXPECT_EQ(output.file().Read(back, 3), 3u);
            EXPECT_EQ(std::string(back, 3), "abc");
            EXPECT_EQ(output.Publish(false), PublishResult::Done);
        }
        // Exactly one entry: publishing leaves no temporary name beside the final one.
        EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"out"});
        EXPECT_EQ(ReadFileBytes(dir / "out"), "abc");
        {
            TemporaryOutput output(dir / "out", naming);
            // This output is empty, so the check for "abc" below would catch a replacement made
            // despite the refusal.
            EXPECT_EQ(output.Publish(false), PublishResult::TargetExists);
        }
        EXPECT_EQ(ReadFileBytes(dir / "out"), "abc");
        // The missing folder is reported by the constructor, before anything is written.
        EXPECT_THROW(TemporaryOutput(dir / "missing/out", naming), FileException);
    }
}

}  // namespace
}  // namespace tessaron
