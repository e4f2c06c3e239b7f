#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "FailureOf.h"
#include "TestSupport.h"
#include "platform/File.h"
#include "platform/FileCopy.h"
#include "platform/FileException.h"

namespace tessaron {
namespace {

using test::PatternBytes;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

constexpr CopyPath kPaths[] = {CopyPath::Kernel, CopyPath::Buffer};

std::string Name(CopyPath path) {
    return path == CopyPath::Kernel ? "kernel" : "buffer";
}

// Records what a copy told its observer; stops it at the first step when asked to.
class RecordingObserver : public CopyObserver {
public:
    explicit RecordingObserver(bool stopAtFirstStep = false) : m_stop(stopAtFirstStep) {}
    void OnBytes(const char* data, std::size_t size) override { bytes.append(data, size); }
    bool OnChunk(std::uint64_t done) override {
        steps.push_back(done);
        return !m_stop;
    }
    std::string bytes;
    std::vector<std::uint64_t> steps;

private:
    bool m_stop;
};

// Two steps and a remainder, so that every copy crosses step boundaries.
const std::string& LargeContent() {
    static const std::string content = PatternBytes(2 * kCopyStep + 54321, 7);
    return content;
}

bool SameFileSystem(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev;
}

// The copy starts where the source's position is and where the target's is, copies the
// count and no more, leaves both positions after what it copied, and tells the observer at
// every step; on the buffer path the observer sees every byte.
TEST(FileCopy, CopiesTheCountFromBothPositionsOnEveryPath) {
    TempDir disk;
    const bool shm = access("/dev/shm", W_OK) == 0;
    std::optional<TempDir> memory;
    if (shm) memory.emplace("/dev/shm");
    const struct {
        const char* name;
        std::string sourceFolder;
        std::string targetFolder;
    } places[] = {
        {"one file system", disk.path(), disk.path()},
        {"from /dev/shm", shm ? memory->path() : "", disk.path()},
        {"to /dev/shm", disk.path(), shm ? memory->path() : ""},
    };
    const std::string& content = LargeContent();
    constexpr std::size_t kSkipped = 1000;
    constexpr std::size_t kLeft = 7;
    const std::uint64_t count = content.size() - kSkipped - kLeft;
    const std::vector<std::uint64_t> expectedSteps = {kCopyStep, 2 * kCopyStep, count};
    CopyBuffer buffer;
    for (const auto& place : places) {
        if (place.sourceFolder.empty() || place.targetFolder.empty()) continue;
        if (place.sourceFolder != place.targetFolder &&
            SameFileSystem(place.sourceFolder, place.targetFolder))
            continue;  // nothing across file systems to show here
        const std::string sourcePath = place.sourceFolder + "/source.bin";
        const std::string targetPath = place.targetFolder + "/part.aa";
        WriteFileBytes(sourcePath, content);
        for (const CopyPath path : kPaths) {
            SCOPED_TRACE(std::string(place.name) + ", " + Name(path));
            File source;
            source.Open(sourcePath, OpenMode::ReadDenyWrite);
            char skipped[kSkipped];
            ASSERT_EQ(source.Read(skipped, kSkipped), kSkipped);
            File target;
            target.Open(targetPath, OpenMode::CreateExclusive);
            target.Write("head", 4);
            RecordingObserver observer;

            const CopyResult result = CopyRange(source, target, count, path, buffer, &observer);
            EXPECT_EQ(result.copied, count);
            EXPECT_FALSE(result.stopped);
            EXPECT_EQ(observer.steps, expectedSteps);
            if (path == CopyPath::Buffer) {
                EXPECT_TRUE(observer.bytes == content.substr(kSkipped, count));
            }
            char rest[2 * kLeft];
            EXPECT_EQ(source.Read(rest, sizeof rest), kLeft);
            EXPECT_EQ(std::string(rest, kLeft), content.substr(content.size() - kLeft));
            target.Write("tail", 4);
            target.Close();
            EXPECT_TRUE(ReadFileBytes(targetPath) ==
                        "head" + content.substr(kSkipped, count) + "tail")
                << "the part differs";
        }
    }
}

TEST(FileCopy, TheObserverStopsTheCopyAfterAStep) {
    TempDir dir;
    WriteFileBytes(dir / "source.bin", LargeContent());
    CopyBuffer buffer;
    for (const CopyPath path : kPaths) {
        SCOPED_TRACE(Name(path));
        File source;
        source.Open(dir / "source.bin", OpenMode::ReadDenyWrite);
        File target;
        target.Open(dir / "part.aa", OpenMode::CreateExclusive);
        RecordingObserver stopping(true);
        const CopyResult result =
            CopyRange(source, target, LargeContent().size(), path, buffer, &stopping);
        EXPECT_EQ(result.copied, kCopyStep);
        EXPECT_TRUE(result.stopped);
        EXPECT_EQ(stopping.steps, std::vector<std::uint64_t>{kCopyStep});
        EXPECT_EQ(target.GetLength64(), kCopyStep);

        // An empty copy is complete at once, and says so.
        RecordingObserver empty;
        EXPECT_EQ(CopyRange(source, target, 0, path, buffer, &empty).copied, 0u);
        EXPECT_EQ(empty.steps, std::vector<std::uint64_t>{0});
    }
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file whose size says 0 but which holds text, and a source shorter than the count: the
// bytes it has are copied; a source that ends early fails the copy as an end of file.
TEST(FileCopy, SourcesTheKernelCannotCopyOrThatEndEarly) {
    TempDir dir;
    const std::string shortSource = PatternBytes(5000);
    WriteFileBytes(dir / "short.bin", shortSource);
    const std::string procText = ReadWhole("/proc/version");
    const struct {
        const char* name;
        std::string sourcePath;
        std::uint64_t count;
        std::string expected;  // what the target holds afterwards
        bool endsEarly;
    } cases[] = {
        {"a size that lies", "/proc/version", procText.size(), procText, false},
        {"a size that lies, asked for more", "/proc/version", procText.size() + 100, procText,
         true},
        {"a source shorter than the count", dir / "short.bin", 8000, shortSource, true},
    };
    CopyBuffer buffer;
    for (const auto& c : cases) {
        if (c.expected.empty()) continue;  // no /proc here
        for (const CopyPath path : kPaths) {
            SCOPED_TRACE(std::string(c.name) + ", " + Name(path));
            File source;
            source.Open(c.sourcePath, OpenMode::ReadDenyWrite);
            File target;
            target.Open(dir / "part.aa", OpenMode::CreateExclusive);
            const auto failure =
                FailureOf([&] { (void)CopyRange(source, target, c.count, path, buffer); });
            if (c.endsEarly) {
                ASSERT_TRUE(failure);
                EXPECT_EQ(failure->cause(), FileCause::EndOfFile);
                EXPECT_EQ(failure->path(), std::nullopt);
            } else {
                EXPECT_FALSE(failure);
            }
            target.Close();
            EXPECT_TRUE(ReadFileBytes(dir / "part.aa") == c.expected);
        }
    }
}

// Whichever path the bytes take, a failure is that of the side that fails: reading the
// source carries no path, writing the target carries the target's. (A full disk is the
// test below: a device such as /dev/full is not a file that opens as a part.)
TEST(FileCopy, FailuresAreThoseOfTheSideThatFails) {
    TempDir dir;
    WriteFileBytes(dir / "source.bin", PatternBytes(300000));
    // Reading or writing this process's memory at address 0, where nothing is mapped, fails
    // with an I/O error.
    const bool mem = access("/proc/self/mem", R_OK | W_OK) == 0;
    const struct {
        const char* name;
        bool available;
        std::string sourcePath;
        std::string targetPath;
        FileCause cause;
        int osError;
        bool targetNamed;
    } cases[] = {
        {"an I/O error reading", mem, "/proc/self/mem", dir / "part.aa", FileCause::HardIO, EIO,
         false},
        {"an I/O error writing", mem, dir / "source.bin", "/proc/self/mem", FileCause::HardIO, EIO,
         true},
    };
    CopyBuffer buffer;
    for (const auto& c : cases) {
        if (!c.available) continue;
        for (const CopyPath path : kPaths) {
            SCOPED_TRACE(std::string(c.name) + ", " + Name(path));
            File source;
            source.Open(c.sourcePath, OpenMode::ReadDenyWrite);
            File target;
            target.Open(c.targetPath, OpenMode::CreateExclusive);
            const auto failure =
                FailureOf([&] { (void)CopyRange(source, target, 300000, path, buffer); });
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->cause(), c.cause);
            EXPECT_EQ(failure->osError(), c.osError);
            EXPECT_EQ(failure->path(),
                      c.targetNamed ? std::optional<std::string>(c.targetPath) : std::nullopt);
        }
    }
}

// The source and the target on one tiny file system, where the kernel would copy: the disk
// fills in the middle of the copy, and the failure is the target's full disk.
TEST(FileCopy, ADiskThatFillsInTheMiddleIsTheTargetsFullDisk) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
    TempDir dir;
    const std::string mountPoint = dir / "small";
    ASSERT_EQ(mkdir(mountPoint.c_str(), 0755), 0);
    for (const CopyPath path : kPaths) {
        SCOPED_TRACE(Name(path));
        const auto result = test::RunInChild([&]() -> std::string {
            if (!test::PrivateMounts()) return "skip: no mount namespace here";
            if (mount("tessaron-test", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0)
                return "skip: tmpfs cannot be mounted here";
            // 160 KiB of source leave 96 KiB for the part.
            WriteFileBytes(mountPoint + "/source.bin", PatternBytes(160 << 10));
            File source;
            source.Open(mountPoint + "/source.bin", OpenMode::ReadDenyWrite);
            File target;
            target.Open(mountPoint + "/part.aa", OpenMode::CreateExclusive);
            CopyBuffer buffer;
            const auto failure =
                FailureOf([&] { (void)CopyRange(source, target, 160 << 10, path, buffer); });
            if (!failure) return "no failure";
            return std::to_string(static_cast<int>(failure->cause())) + " " +
                   failure->path().value_or("no path") + " " + std::to_string(target.GetLength64());
        });
        ASSERT_TRUE(result);
        if (result->starts_with("skip: ")) GTEST_SKIP() << result->substr(6);
        const std::string expected =
            std::to_string(static_cast<int>(FileCause::DiskFull)) + " " + mountPoint + "/part.aa ";
        ASSERT_TRUE(result->starts_with(expected)) << *result;
        const long written = std::stol(result->substr(expected.size()));
        EXPECT_GT(written, 0);
        EXPECT_LT(written, 160 << 10);
    }
}

// Copies a sparse file of more than 2 GiB - 4 KiB, with marks at its start, around that
// size and at its end, by the kernel's copy within `folder`; "whole" when the copy is
// complete and every mark is in place, else what went wrong.
std::string CopyAMarkedSparseFile(const std::string& folder) {
    constexpr std::uint64_t kLimit = 0x7ffff000;  // the most that one call moves
    constexpr std::uint64_t kSize = kLimit + 3 * 4096 + 17;
    const std::string sourcePath = folder + "/sparse.bin";
    const std::string targetPath = folder + "/part.aa";
    const std::vector<std::pair<std::uint64_t, std::string>> marks = {
        {0, "start"}, {kLimit - 3, "before|after"}, {kSize - 3, "end"}};
    {
        const int fd = open(sourcePath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 || ftruncate(fd, static_cast<off_t>(kSize)) != 0) return "no sparse source";
        for (const auto& [at, text] : marks) {
            if (pwrite(fd, text.data(), text.size(), static_cast<off_t>(at)) !=
                static_cast<ssize_t>(text.size()))
                return "no sparse source";
        }
        close(fd);
    }
    File source;
    source.Open(sourcePath, OpenMode::ReadDenyWrite);
    File target;
    target.Open(targetPath, OpenMode::CreateExclusive);
    CopyBuffer buffer;
    const std::uint64_t copied = CopyRange(source, target, kSize, CopyPath::Kernel, buffer).copied;
    const std::uint64_t length = target.GetLength64();
    target.Close();
    source.Close();
    if (copied != kSize || length != kSize)
        return "copied " + std::to_string(copied) + ", part of " + std::to_string(length);
    const int fd = open(targetPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "the part cannot be read";
    std::string wrong;
    for (const auto& [at, text] : marks) {
        std::string read(text.size(), '\0');
        if (pread(fd, read.data(), read.size(), static_cast<off_t>(at)) !=
                static_cast<ssize_t>(read.size()) ||
            read != text)
            wrong += " at " + std::to_string(at) + ": \"" + read + "\"";
    }
    close(fd);
    return wrong.empty() ? "whole" : "marks differ" + wrong;
}

std::uint64_t AvailableMemoryBytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kib = 0;
    while (meminfo >> key >> kib) {
        if (key == "MemAvailable:") return kib << 10;
        meminfo.ignore(64, '\n');
    }
    return 0;
}

// One call of the kernel's copy moves at most 2 GiB - 4 KiB; a longer copy is complete all
// the same. On a file system that shares extents the copy takes no space; elsewhere it
// writes its 2 GiB, which is done in memory on /dev/shm when there is plenty of it.
TEST(FileCopy, ACopyOfMoreThanTwoGibibytesIsWhole) {
    TempDir dir;
    const std::string mountPoint = dir / "xfs";
    ASSERT_EQ(mkdir(mountPoint.c_str(), 0755), 0);
    const auto result = test::RunInChild([&]() -> std::string {
        if (const auto why = test::MountExtentSharingImage(dir / "xfs.img", mountPoint))
            return "skip: " + *why;
        return CopyAMarkedSparseFile(mountPoint);
    });
    ASSERT_TRUE(result);
    if (!result->starts_with("skip: ")) {
        EXPECT_EQ(*result, "whole");
        return;
    }
    if (access("/dev/shm", W_OK) != 0 || AvailableMemoryBytes() < (std::uint64_t{8} << 30))
        GTEST_SKIP() << result->substr(6) << "; and no room for 2 GiB on /dev/shm";
    TempDir memory("/dev/shm");
    EXPECT_EQ(CopyAMarkedSparseFile(memory.path()), "whole");
}

}  // namespace
}  // namespace tessaron
