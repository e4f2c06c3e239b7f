/*
 * Exercises File on real files in a temporary folder on a POSIX system: opening in both modes,
 * reading, writing, measuring and closing, and removing leftover names. Failures are caught by
 * FailureOf and compared by cause, system code and path. Several tests count the open descriptors
 * before and after, so an open that fails halfway and keeps its descriptor is noticed. A FileId
 * taken from an open file stays usable after that file is closed, and it is then passed to later
 * calls to name a file that must not be emptied or removed.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <span>
#include <string>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>

#include "FailureOf.h"
#include "TestSupport.h"
#include "platform/File.h"
#include "platform/FileException.h"

namespace tessaron {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

TEST(File, OpenFailuresCarryTheirCauseAndPath) {
    TempDir dir;
    WriteFileBytes(dir / "plain", "x");
    ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
    const struct {
        const char* name;
        OpenMode mode;
        FileCause cause;
    } cases[] = {
        {"missing", OpenMode::ReadDenyWrite, FileCause::FileNotFound},
        {"missing-folder/part.aa", OpenMode::CreateExclusive, FileCause::FileNotFound},
        {"plain/under-a-file", OpenMode::ReadDenyWrite, FileCause::BadPath},
        {"folder", OpenMode::ReadDenyWrite, FileCause::AccessDenied},
        {"folder", OpenMode::CreateExclusive, FileCause::AccessDenied},
    };
    // Counted after the setup and before the first attempt, so the check after the loop covers
    // every failed open at once.
    const int descriptors = test::OpenDescriptorCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        File file;
        const auto failure = FailureOf([&] { file.Open(dir / c.name, c.mode); });
        // ASSERT leaves the test here when nothing failed, since the lines below dereference the
        // result.
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->cause(), c.cause);
        EXPECT_EQ(failure->path(), dir / c.name);
        EXPECT_NE(failure->osError(), 0);
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
}

TEST(File, CreateExclusiveCreatesOrEmptiesAndReadsBack) {
    TempDir dir;
    const std::string path = dir / "part.aa";
    // The empty string stands for a file that does not exist yet. The second round starts from 32
    // bytes, so an open that did not empty the file would leave 22 old bytes behind the ten new
    // ones, and the length would be 32.
    for (const char* before : {"", "an older and much longer content"}) {
        SCOPED_TRACE(before);
        if (*before) WriteFileBytes(path, before);
        File part;
        part.Open(path, OpenMode::CreateExclusive);
        part.Write("0123456789", 10);
        // An empty write has to accept a null pointer and leave the length at 10.
        part.Write(nullptr, 0);
        EXPECT_EQ(part.GetLength64(), 10u);
        part.Close();
        EXPECT_FALSE(part.IsOpen());
        EXPECT_EQ(ReadFileBytes(path), "0123456789");
    }

    File source;
    source.Open(path, OpenMode::ReadDenyWrite);
    char buffer[16];
    EXPECT_EQ(source.Read(buffer, 0), 0u);
    EXPECT_EQ(source.Read(buffer, 4), 4u);
    // Measuring the length leaves the position where it was.
    EXPECT_EQ(source.GetLength64(), 10u);
    // The position is 4 and there is room for 12 bytes, but only 6 are left, so a short count is
    // the normal result near the end.
    EXPECT_EQ(source.Read(buffer + 4, sizeof buffer - 4), 6u);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    // At the end of the file a read returns 0 and does not throw.
    EXPECT_EQ(source.Read(buffer, sizeof buffer), 0u);
}

TEST(File, ReadAtReadsAnyOffsetWithoutMovingThePosition) {
    TempDir dir;
    const std::string path = dir / "joined";
    WriteFileBytes(path, "0123456789");
    File file;
    file.Open(path, OpenMode::ReadDenyWrite);
    char two[2];
    // Moves the position to 2, which the ReadAt calls below must leave alone.
    ASSERT_EQ(file.Read(two, 2), 2u);
    const struct {
        std::uint64_t offset;
        std::size_t count;
        std::string expected;  // fewer bytes only at the end of the file
    } cases[] = {
        {0, 10, "0123456789"}, {3, 4, "3456"}, {7, 8, "789"}, {10, 1, ""}, {99, 1, ""}, {5, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        std::string got(c.count, '\0');
        // The string is first as long as the request and is then cut to the count returned: for
        // offset 7 and count 8 only three bytes remain, so it shrinks from 8 to "789". Offsets 10
        // and 99 lie at and past the end and give an empty string, not a failure.
        got.resize(file.ReadAt(got.data(), c.count, c.offset));
        EXPECT_EQ(got, c.expected);
    }
    // The next read goes on where the last one ended.
    ASSERT_EQ(file.Read(two, 2), 2u);
    EXPECT_EQ(std::string(two, 2), "23");
    file.Close();
    char byte;
    const auto closed = FailureOf([&] { (void)file.ReadAt(&byte, 1, 0); });
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->path(), std::nullopt);
}

TEST(File, NeverEmptiesTheProtectedFileUnderAnyName) {
    TempDir dir;
    const std::string sourcePath = dir / "source.bin";
    const std::string content = test::PatternBytes(5000);
    WriteFileBytes(sourcePath, content);
    FileId sourceId;
    {
        File source;
        source.Open(sourcePath, OpenMode::ReadDenyWrite);
        sourceId = source.Identity();
    }  // closed: only the identity check stands between a part and the source
    // Both names lead to the same file by different ways, so comparing path texts would not
    // recognise either; the identity has to be that of the file reached.
    ASSERT_EQ(symlink(sourcePath.c_str(), (dir / "symlink").c_str()), 0);
    ASSERT_EQ(link(sourcePath.c_str(), (dir / "hardlink").c_str()), 0);

    const int descriptors = test::OpenDescriptorCount();
    for (const std::string& path : {sourcePath, dir / "symlink", dir / "hardlink"}) {
        SCOPED_TRACE(path);
        File part;
        const auto failure =
            FailureOf([&] { part.Open(path, OpenMode::CreateExclusive, sourceId); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->cause(), FileCause::SharingViolation);
        EXPECT_EQ(failure->path(), path);
        EXPECT_FALSE(part.IsOpen());
        // The content is compared after each refusal because opening for CreateExclusive empties a
        // file: the identity must be checked before that happens.
        EXPECT_EQ(ReadFileBytes(sourcePath), content);
    }
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors);

    // A file with another identity still opens while one is protected, so the refusal is not a
    // blanket one.
    File other;
    EXPECT_FALSE(
        FailureOf([&] { other.Open(dir / "other", OpenMode::CreateExclusive, sourceId); }));
}

TEST(File, OnlyRegularFilesOpenAndAPipeIsRefusedWithoutWaiting) {
    TempDir dir;
    // Opening a pipe normally waits for the other end, so an open that waits would hang this test
    // instead of failing it.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/null", (dir / "null").c_str()), 0);
    ASSERT_EQ(symlink("/dev/full", (dir / "full").c_str()), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir / "socket";
    // Strictly less, to leave room for the closing zero: copy() writes none, and the one needed
    // comes from the zeroed address.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // Binding is what creates the socket's name in the folder.
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    // The listener is already open and counted here, so it may be closed only after the last
    // comparison.
    const int descriptors = test::OpenDescriptorCount();
    for (const char* name : {"fifo", "null", "full", "socket"}) {
        for (const OpenMode mode : {OpenMode::ReadDenyWrite, OpenMode::CreateExclusive}) {
            SCOPED_TRACE(testing::Message() << name << " in mode " << static_cast<int>(mode));
            File file;
            const auto failure = FailureOf([&] { file.Open(dir / name, mode); });
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->cause(), FileCause::InvalidFile);
            EXPECT_EQ(failure->path(), dir / name);
            EXPECT_FALSE(file.IsOpen());
        }
    }
    // A pipe with a reader opens for writing at once; what it is still refuses it.
    const int reader = open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    File file;
    const auto failure = FailureOf([&] { file.Open(dir / "fifo", OpenMode::CreateExclusive); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->cause(), FileCause::InvalidFile);
    // Closed before counting, or the count would be one too high.
    close(reader);
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
    close(listener);
}

// The file-size limit (`ulimit -f`) of a process that ignores SIGXFSZ, as both programs do:
// a write past it stores what fits and fails as a file grown too large, not as a full disk
// (the disk has room), naming the file and the limit.
TEST(File, AWritePastTheFileSizeLimitIsAFileTooLargeOfItsFullPathAndTheLimit) {
    TempDir dir;
    // The work hands back only a string, so the exception is flattened to cause, system code and
    // message. "no chdir" and "no failure" can't match the expected text and show in the output
    // which step went wrong.
    const std::optional<std::string> text = test::RunUnderFileSizeLimit(4, [&] {
        try {
            File part;
            // Opened by a relative name, the file is still named by its full path.
            if (chdir(dir.path().c_str()) != 0) return std::string("no chdir");
            part.Open("part.aa", OpenMode::CreateExclusive);
            // Five bytes against a limit of four: "data" is stored and the "!" is what fails.
            part.Write("data!", 5);
        } catch (const FileException& e) {
            return std::to_string(static_cast<int>(e.cause())) + " " + std::to_string(e.osError()) +
                   " " + e.Message();
        }
        return std::string("no failure");
    });
    ASSERT_TRUE(text);
    // The / binds tighter than the +, so the full path is built first and then joined to the text.
    EXPECT_EQ(*text, std::to_string(static_cast<int>(FileCause::FileTooLarge)) + " " +
                         std::to_string(EFBIG) + " " + dir / "part.aa" +
                         " cannot grow any larger: the file system takes no file larger than 4 "
                         "bytes.");
    EXPECT_EQ(ReadFileBytes(dir / "part.aa"), "data");
}

TEST(File, ALeftoverNameIsRemovedUnlessItIsAFolderOrAFileToKeep) {
    TempDir dir;
    WriteFileBytes(dir / "keep", "kept");
    WriteFileBytes(dir / "other", "other");
    FileId keep;
    {
        File file;
        file.Open(dir / "keep", OpenMode::ReadDenyWrite);
        keep = file.Identity();
    }
    const struct {
        const char* name;
        // Creates the leftover under the given path and returns 0 on success, as the system calls
        // do.
        std::function<int(const std::string&)> place;
        bool removed;
    } cases[] = {
        {"a file",
         [](const std::string& p) {
             test::WriteFileBytes(p, "old");
             return 0;
         },
         true},
        {"a link to a file elsewhere",
         [&](const std::string& p) { return symlink((dir / "other").c_str(), p.c_str()); }, true},
        {"a link to a device", [](const std::string& p) { return symlink("/dev/null", p.c_str()); },
         true},
        {"a named pipe", [](const std::string& p) { return mkfifo(p.c_str(), 0644); }, true},
        {"a hard link to the file to keep",
         [&](const std::string& p) { return link((dir / "keep").c_str(), p.c_str()); }, false},
        {"a folder", [](const std::string& p) { return mkdir(p.c_str(), 0755); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / "leftover";
        ASSERT_EQ(c.place(path), 0);
        // A name that has to stay is left silently: callers get no exception in either case.
        EXPECT_FALSE(
            FailureOf([&] { RemoveLeftoverName(path, std::span<const FileId>(&keep, 1)); }));
        EXPECT_EQ(test::PathExists(path), !c.removed);
        // Clears the name for the next case. It is no error if the name has already gone, and the
        // folder can be removed because it is empty.
        std::filesystem::remove(path);
    }
    // Neither a missing name nor an empty list of files to keep is a failure.
    EXPECT_FALSE(FailureOf([&] { RemoveLeftoverName(dir / "missing", {}); }));
    EXPECT_EQ(ReadFileBytes(dir / "keep"), "kept");
    // Removing the link must take away the link itself and not the file it points to.
    EXPECT_EQ(ReadFileBytes(dir / "other"), "other");
}

TEST(File, ReadAndLengthFailuresCarryNoPath) {
    TempDir dir;
    File part;
    part.Open(dir / "write-only", OpenMode::CreateExclusive);
    char byte;
    // CreateExclusive opens for writing only, so the system refuses the read with EBADF.
    const auto readFailure = FailureOf([&] { part.Read(&byte, 1); });
    ASSERT_TRUE(readFailure);
    EXPECT_EQ(readFailure->osError(), EBADF);
    EXPECT_EQ(readFailure->path(), std::nullopt);

    // A sparse file of 5 GiB has its whole length.
    constexpr std::uint64_t kLarge = 5ull << 30;
    ASSERT_EQ(truncate((dir / "write-only").c_str(), static_cast<off_t>(kLarge)), 0);
    // The file grew by its name while it was open, so the length must be asked of the system
    // afresh. Cut to 32 bits, 5 GiB would come out as 1 GiB.
    EXPECT_EQ(part.GetLength64(), kLarge);
    part.Close();
    const auto lengthFailure = FailureOf([&] { (void)part.GetLength64(); });
    ASSERT_TRUE(lengthFailure);
    EXPECT_EQ(lengthFailure->osError(), EBADF);
    EXPECT_EQ(lengthFailure->path(), std::nullopt);
}

TEST(File, ClosedFileHasNoDescriptorAndClosingTwiceIsHarmless) {
    TempDir dir;
    const int descriptors = test::OpenDescriptorCount();
    {
        File file;
        file.Open(dir / "f", OpenMode::CreateExclusive);
        EXPECT_EQ(test::OpenDescriptorCount(), descriptors + 1);
        // Opening again gives up the previous descriptor.
        file.Open(dir / "g", OpenMode::CreateExclusive);
        EXPECT_EQ(test::OpenDescriptorCount(), descriptors + 1);
    }  // the destructor closes
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
    File file;
    file.Open(dir / "f", OpenMode::CreateExclusive);
    file.Close();
    // Close and Abort on a closed file must do nothing.
    file.Close();
    file.Abort();
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
}

}  // namespace
}  // namespace tessaron
