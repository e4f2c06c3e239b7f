/*
 * Checks two functions that sort Windows error codes: one table pins the FileCause that
 * ClassifyWin32Error gives for a code, and a second test pins the one code that IsFolderError
 * accepts. Both take the code as an argument, so no file operation has to fail first.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/FileException.h"

namespace tessaron {
namespace {

// Several codes may share one cause, so a row fixes only the direction from code to cause; success
// must give None, not Generic.
TEST(ClassifyWin32Error, MapsEachSystemErrorToTheCauseTheUserIsShown) {
    const struct {
        unsigned long err;
        FileCause cause;
    } cases[] = {
        {ERROR_SUCCESS, FileCause::None},
        {ERROR_FILE_NOT_FOUND, FileCause::FileNotFound},
        {ERROR_PATH_NOT_FOUND, FileCause::FileNotFound},
        {ERROR_INVALID_HANDLE, FileCause::FileNotFound},
        {ERROR_INVALID_NAME, FileCause::BadPath},
        {ERROR_FILENAME_EXCED_RANGE, FileCause::BadPath},
        {ERROR_NO_UNICODE_TRANSLATION, FileCause::BadPath},
        {ERROR_TOO_MANY_OPEN_FILES, FileCause::TooManyOpenFiles},
        {ERROR_ACCESS_DENIED, FileCause::AccessDenied},
        {ERROR_WRITE_PROTECT, FileCause::AccessDenied},
        {ERROR_FILE_EXISTS, FileCause::AccessDenied},
        {ERROR_ALREADY_EXISTS, FileCause::AccessDenied},
        {336, FileCause::AccessDenied},  // an operation not supported on a folder
        {ERROR_BAD_PIPE, FileCause::InvalidFile},
        {ERROR_CANNOT_MAKE, FileCause::DirectoryFull},
        {ERROR_DIR_NOT_EMPTY, FileCause::RemoveCurrentDir},
        {ERROR_NEGATIVE_SEEK, FileCause::BadSeek},
        {ERROR_CRC, FileCause::HardIO},
        {ERROR_SHARING_VIOLATION, FileCause::SharingViolation},
        {ERROR_LOCK_VIOLATION, FileCause::LockViolation},
        {ERROR_DISK_FULL, FileCause::DiskFull},
        {ERROR_HANDLE_DISK_FULL, FileCause::DiskFull},
        {1295, FileCause::DiskFull},  // a quota exceeded
        {ERROR_FILE_TOO_LARGE, FileCause::FileTooLarge},
        {ERROR_HANDLE_EOF, FileCause::EndOfFile},
        {ERROR_INVALID_PARAMETER, FileCause::Generic},
        {ERROR_NOT_ENOUGH_MEMORY, FileCause::Generic},
    };
    for (const auto& c : cases) {
        // The cause alone would not identify a failing row: DiskFull, for one, is expected for
        // three codes. The trace adds the number, and EXPECT lets the later rows still run.
        SCOPED_TRACE(c.err);
        EXPECT_EQ(ClassifyWin32Error(c.err), c.cause);
    }
}

TEST(ClassifyWin32Error, OnlyTheFolderCodeSaysFolder) {
    EXPECT_TRUE(IsFolderError(336));
    // 5 is ERROR_ACCESS_DENIED, which the table above maps to AccessDenied just like 336, so the
    // cause cannot tell a folder from a plain denial.
    for (const int err : {0, 5, 2, 3, 21}) EXPECT_FALSE(IsFolderError(err)) << err;
}

}  // namespace
}  // namespace tessaron
