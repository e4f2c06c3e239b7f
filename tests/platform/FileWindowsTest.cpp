/*
 * Runs the file, copy and path functions against real files on Windows, with Win32 calls and
 * std::filesystem setting up what they meet: a handle held open elsewhere, a hard link, a deep
 * folder, a drive's environment variable. Open failures are caught by FailureOf and compared by
 * cause. Contents are read back after the handles are closed, which shows that a refused open
 * changed nothing. Identities are taken as values from files that are closed again before they are
 * used.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "FailureOf.h"
#include "TestSupport.h"
#include "platform/File.h"
#include "platform/FileCopy.h"
#include "platform/FileException.h"
#include "platform/Path.h"

// The rows of the file layer where Windows differs from POSIX: its own share modes, the
// identity a handle gives, device names, UTF-8 names and paths longer than 260 characters.
namespace tessaron {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::Utf8Path;
using test::WriteFileBytes;

// The W functions of Windows take UTF-16, while the paths here are UTF-8. The result is a
// temporary, so its c_str() is good only within the call it is passed to.
std::wstring Wide(const std::string& path) {
    return Utf8Path(path).wstring();
}

TEST(FileOnWindows, OpenFailuresCarryTheirCauseAndPath) {
    TempDir dir;
    WriteFileBytes(dir / "plain", "x");
    std::filesystem::create_directory(Utf8Path(dir / "folder"));
    const struct {
        std::string name;
        OpenMode mode;
        FileCause cause;
        // Whether IsFolderError must recognise the system code, which lets a caller tell a folder
        // from other causes of AccessDenied.
        bool folder;
    } cases[] = {
        {"missing", OpenMode::ReadDenyWrite, FileCause::FileNotFound, false},
        {"missing-folder/part.aa", OpenMode::CreateExclusive, FileCause::FileNotFound, false},
        {"folder", OpenMode::ReadDenyWrite, FileCause::AccessDenied, true},
        {"folder", OpenMode::CreateExclusive, FileCause::AccessDenied, true},
        {"bad?name", OpenMode::CreateExclusive, FileCause::BadPath, false},
        {"not-utf8-\xff", OpenMode::CreateExclusive, FileCause::BadPath, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        File file;
        // "bad?name" has a character Windows does not allow in names, and the byte \xff never
        // occurs in valid UTF-8, so that name has no UTF-16 form to open.
        const auto failure = FailureOf([&] { file.Open(dir / c.name, c.mode); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->cause(), c.cause);
        EXPECT_EQ(failure->path(), dir / c.name);
        EXPECT_NE(failure->osError(), 0);
        EXPECT_EQ(IsFolderError(failure->osError()), c.folder);
        EXPECT_FALSE(file.IsOpen());
    }
}

TEST(FileOnWindows, ADeviceNameIsNotAFile) {
    // (Not CON: a test under Wine has no console to open.)
    for (const char* name : {"NUL", "nul.txt", "COM1"}) {
        SCOPED_TRACE(name);
        File file;
        // The names are passed without the temporary folder. Neither small letters nor an
        // extension may make "nul.txt" pass for an ordinary file.
        const auto failure = FailureOf([&] { file.Open(name, OpenMode::CreateExclusive); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->cause(), FileCause::InvalidFile);
        EXPECT_FALSE(file.IsOpen());
    }
}

TEST(FileOnWindows, AFileAnotherProgramWritesIsASharingViolation) {
    TempDir dir;
    const std::string path = dir / "held";
    WriteFileBytes(path, "held");
    // As an editor holds it: open for writing, sharing reading and writing.
    const HANDLE held =
        CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure by INVALID_HANDLE_VALUE, not by null.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    for (const OpenMode mode : {OpenMode::ReadDenyWrite, OpenMode::CreateExclusive}) {
        File file;
        // The holder shares reading and writing, so the conflict comes from the share mode File
        // itself asks for, which does not admit a writer in either mode.
        const auto failure = FailureOf([&] { file.Open(path, mode); });
        ASSERT_TRUE(failure) << static_cast<int>(mode);
        EXPECT_EQ(failure->cause(), FileCause::SharingViolation);
    }
    CloseHandle(held);
    // The CreateExclusive attempt must have been refused before it emptied the file.
    EXPECT_EQ(ReadFileBytes(path), "held");
}

TEST(FileOnWindows, AHardLinkSharesTheIdentityAndIsNeverEmptied) {
    TempDir dir;
    const std::string source = dir / "source.bin";
    const std::string content = test::PatternBytes(5000);
    WriteFileBytes(source, content);
    WriteFileBytes(dir / "copy", content);
    ASSERT_TRUE(CreateHardLinkW(Wide(dir / "hardlink").c_str(), Wide(source).c_str(), nullptr));
    // The file closes when the lambda returns, so no share mode is in force later and the refusals
    // below can come only from comparing identities.
    const auto identity = [](const std::string& path) {
        File file;
        file.Open(path, OpenMode::ReadDenyWrite);
        return file.Identity();
    };
    const FileId sourceId = identity(source);
    EXPECT_EQ(identity(dir / "hardlink"), sourceId);
    // The copy has the same bytes, so an identity drawn from the content would wrongly match.
    EXPECT_NE(identity(dir / "copy"), sourceId);
    for (const std::string& path : {source, dir / "hardlink"}) {
        SCOPED_TRACE(path);
        File part;
        const auto failure =
            FailureOf([&] { part.Open(path, OpenMode::CreateExclusive, sourceId); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->cause(), FileCause::SharingViolation);
        EXPECT_EQ(ReadFileBytes(source), content);
    }
}

TEST(FileOnWindows, UnicodeNamesAndLongPathsWorkAndPositionsHave64Bits) {
    TempDir dir;
    std::string deep = dir.path();
    while (deep.size() < 300) deep += "/folder-with-a-long-name-0123456789";
    std::filesystem::create_directories(Utf8Path(deep));
    for (const std::string& path :
         {dir / "Привет мир %1.bin", deep + "/part.aa", deep + "/Файл.ab"}) {
        SCOPED_TRACE(path);
        {
            File part;
            part.Open(path, OpenMode::CreateExclusive);
            part.Write("0123456789abcdefghij", 20);
            EXPECT_EQ(part.GetLength64(), 20u);
            part.Close();
        }
        // The name on the disk is the UTF-16 form of the UTF-8 one.
        EXPECT_TRUE(std::filesystem::exists(Utf8Path(path)));
        File source;
        source.Open(path, OpenMode::ReadDenyWrite);
        char buffer[32];
        source.Seek(15);
        // From position 15 of 20 bytes only five are left, however large the buffer.
        EXPECT_EQ(source.Read(buffer, sizeof buffer), 5u);
        // Past 4 GiB: a position cut to 32 bits would read from offset 5.
        source.Seek((std::uint64_t{1} << 32) + 5);
        // Seeking past the end is allowed, and the read there returns 0; from offset 5 it would
        // have returned 15.
        EXPECT_EQ(source.Read(buffer, sizeof buffer), 0u);
    }
}

TEST(FileOnWindows, ALeftoverNameIsRemovedUnlessItIsAFolderOrAFileToKeep) {
    TempDir dir;
    WriteFileBytes(dir / "kept", "k");
    WriteFileBytes(dir / "old", "o");
    std::filesystem::create_directory(Utf8Path(dir / "folder"));
    FileId keep;
    {
        File file;
        file.Open(dir / "kept", OpenMode::ReadDenyWrite);
        keep = file.Identity();
    }
    const struct {
        const char* name;
        bool remains;
    } cases[] = {{"missing", false}, {"kept", true}, {"folder", true}, {"old", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // None of the four cases may throw, whether the name is missing, kept or removed.
        EXPECT_FALSE(FailureOf(
            [&] { RemoveLeftoverName(dir / c.name, std::span<const FileId>(&keep, 1)); }));
        EXPECT_EQ(test::PathExists(dir / c.name), c.remains);
    }
    // Removed only while the name still leads to the file.
    WriteFileBytes(dir / "other", "x");
    EXPECT_FALSE(RemoveIfSameFile(dir / "other", keep));
    EXPECT_TRUE(test::PathExists(dir / "other"));
    // The result says whether the name was removed. The same identity that protected this file
    // above now permits its removal.
    EXPECT_TRUE(RemoveIfSameFile(dir / "kept", keep));
    EXPECT_FALSE(test::PathExists(dir / "kept"));
}

TEST(FileOnWindows, TheCopyGoesThroughTheBufferOnEveryPath) {
    TempDir dir;
    const std::string content = test::PatternBytes(300000);
    WriteFileBytes(dir / "source", content);
    // Whichever path is asked for, the bytes and the result must be the same. The second round
    // reuses the name "target", which CreateExclusive empties first.
    for (const CopyPath path : {CopyPath::Kernel, CopyPath::Buffer}) {
        SCOPED_TRACE(static_cast<int>(path));
        File source;
        source.Open(dir / "source", OpenMode::ReadDenyWrite);
        source.Seek(1000);
        File target;
        target.Open(dir / "target", OpenMode::CreateExclusive);
        CopyBuffer buffer;
        // The copy starts at the source's current position. The range runs from 1000 to 251000 of
        // 300000 bytes, so a copy that began at 0 or ran on to the end would show.
        const CopyResult result = CopyRange(source, target, 250000, path, buffer);
        EXPECT_EQ(result.copied, 250000u);
        EXPECT_FALSE(result.stopped);
        // Closed before reading back, because CreateExclusive keeps other openers out.
        target.Close();
        EXPECT_EQ(ReadFileBytes(dir / "target"), content.substr(1000, 250000));
    }
}

// A command prompt keeps the current folder of each drive other than the current one in an
// environment variable "=Q:"; a path such as "q:p.bat" is relative to it.
TEST(PathNamesOnWindows, APathRelativeToADrivesCurrentFolderHasThatFolder) {
    const std::string here = std::filesystem::current_path().string();
    // A drive that is not the current one: its own current folder comes from the variable.
    const char drive = here.starts_with("C:") || here.starts_with("c:") ? 'D' : 'C';
    const std::string variable = std::string("=") + drive + ":";
    const std::string folder = std::string(1, drive) + R"(:\sub\in)";
    ASSERT_TRUE(SetEnvironmentVariableW(Wide(variable).c_str(), Wide(folder).c_str()));
    // Makes the small letter: 'D' is 68, and 68 + 97 - 65 = 100, which is 'd'. The variable is
    // "=D:" and the path starts with "d:", so the lookup must work whatever the case of the
    // letter.
    const std::string relative = std::string(1, static_cast<char>(drive + 'a' - 'A')) + ":";
    EXPECT_EQ(FolderOf(relative + "p.bat"), folder);
    EXPECT_EQ(FolderOf(relative + R"(more\p.bat)"), folder + R"(\more)");
    EXPECT_EQ(PathInFolder(FolderOf(relative + "p.bat"), "p.aa"), folder + R"(\p.aa)");
    // The bare "d:" is itself a folder here, and the name must land in that drive's current
    // folder, not in its root.
    EXPECT_EQ(PathInFolder(relative, "film.bin"), folder + R"(\film.bin)");
    // A null value deletes the variable, which would otherwise stay set for later tests in this
    // process.
    SetEnvironmentVariableW(Wide(variable).c_str(), nullptr);
}

}  // namespace
}  // namespace tessaron
