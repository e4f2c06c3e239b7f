/*
 * Pins the exact wording and the stored fields of FileException. A table pairs a cause with its
 * message for the path /d/p.bat and for no path, and one loop builds both exceptions for each row
 * and compares whole strings, so a change of punctuation alone fails. Two short tests then check
 * that cause, system code and path come back as given, and that a path is put into its message
 * literally.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/FileException.h"

namespace tessaron {
namespace {

TEST(FileException, MessageNamesThePathOrAnUnnamedFile) {
    const struct {
        FileCause cause;
        // The rows also fix where the path stands in the sentence: "an unnamed file" keeps its
        // small letter even at the start of a message.
        const char* withPath;  // for the path /d/p.bat
        const char* withoutPath;
    } cases[] = {
        {FileCause::None, "No error occurred.", "No error occurred."},
        {FileCause::Generic, "An unknown error occurred while accessing /d/p.bat.",
         "An unknown error occurred while accessing an unnamed file."},
        {FileCause::FileNotFound, "/d/p.bat was not found.", "an unnamed file was not found."},
        {FileCause::BadPath, "/d/p.bat contains an invalid path.",
         "an unnamed file contains an invalid path."},
        {FileCause::TooManyOpenFiles,
         "/d/p.bat could not be opened because there are too many open files.",
         "an unnamed file could not be opened because there are too many open files."},
        {FileCause::AccessDenied, "Access to /d/p.bat was denied.",
         "Access to an unnamed file was denied."},
        {FileCause::InvalidFile, "An invalid file handle was associated with /d/p.bat.",
         "An invalid file handle was associated with an unnamed file."},
        {FileCause::RemoveCurrentDir,
         "/d/p.bat could not be removed because it is the current directory.",
         "an unnamed file could not be removed because it is the current directory."},
        {FileCause::DirectoryFull, "/d/p.bat could not be created because the directory is full.",
         "an unnamed file could not be created because the directory is full."},
        {FileCause::BadSeek, "Seek failed on /d/p.bat", "Seek failed on an unnamed file"},
        {FileCause::HardIO, "A hardware I/O error was reported while accessing /d/p.bat.",
         "A hardware I/O error was reported while accessing an unnamed file."},
        {FileCause::SharingViolation, "A sharing violation occurred while accessing /d/p.bat.",
         "A sharing violation occurred while accessing an unnamed file."},
        {FileCause::LockViolation, "A locking violation occurred while accessing /d/p.bat.",
         "A locking violation occurred while accessing an unnamed file."},
        {FileCause::DiskFull, "Disk full while accessing /d/p.bat.",
         "Disk full while accessing an unnamed file."},
        {FileCause::EndOfFile, "An attempt was made to access /d/p.bat past its end.",
         "An attempt was made to access an unnamed file past its end."},
        // Where the largest size cannot be known (the folder /d is not there).
        {FileCause::FileTooLarge,
         "/d/p.bat cannot grow any larger: the file system takes no file this large.",
         "an unnamed file cannot grow any larger: the file system takes no file this large."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cause));
        // The system code is 0 throughout the table, so the expected text can depend only on the
        // cause and the path.
        const FileException named(c.cause, 0, "/d/p.bat");
        EXPECT_EQ(named.Message(), c.withPath);
        // Callers that read what() must see the same text as those that call Message().
        EXPECT_STREQ(named.what(), c.withPath);
        // A missing path is std::nullopt, which is what selects the "an unnamed file" wording.
        EXPECT_EQ(FileException(c.cause, 0, std::nullopt).Message(), c.withoutPath);
    }
}

TEST(FileException, KeepsCauseSystemCodeAndPath) {
    const FileException e(FileCause::DiskFull, ENOSPC, "/d/p.aa");
    EXPECT_EQ(e.cause(), FileCause::DiskFull);
    EXPECT_EQ(e.osError(), ENOSPC);
    EXPECT_EQ(e.path(), "/d/p.aa");
}

TEST(FileException, PathWithPlaceholderTextIsNotExpandedAgain) {
    // A second round of substitution would find the %1 that came from the path and give "Access to
    // /d//d/%1 was denied."
    EXPECT_EQ(FileException(FileCause::AccessDenied, EACCES, "/d/%1").Message(),
              "Access to /d/%1 was denied.");
}

}  // namespace
}  // namespace tessaron
