/*
 * Pins the table that turns an errno value into the cause shown to the user, along with the
 * separate test for a folder. Several errors share one cause, so the cause alone cannot tell them
 * apart. Zero means no error, and a value without a cause of its own, such as -1, falls back to
 * Generic.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/FileException.h"

namespace tessaron {
namespace {

TEST(ClassifyErrno, MapsEachSystemErrorToTheCauseTheUserIsShown) {
    const struct {
        int err;
        FileCause cause;
    } cases[] = {
        {0, FileCause::None},
        {ENOENT, FileCause::FileNotFound},
        {EBADF, FileCause::FileNotFound},
        {ENOTDIR, FileCause::BadPath},
        {ENAMETOOLONG, FileCause::BadPath},
        {ELOOP, FileCause::BadPath},
        {EMFILE, FileCause::TooManyOpenFiles},
        {ENFILE, FileCause::TooManyOpenFiles},
        {EACCES, FileCause::AccessDenied},
        {EPERM, FileCause::AccessDenied},
        {EROFS, FileCause::AccessDenied},
        {EEXIST, FileCause::AccessDenied},
        {EISDIR, FileCause::AccessDenied},
        {ETXTBSY, FileCause::AccessDenied},
        {EBUSY, FileCause::AccessDenied},
        {ENOTEMPTY, FileCause::RemoveCurrentDir},
        {ENXIO, FileCause::InvalidFile},
        {ESPIPE, FileCause::BadSeek},
        {EIO, FileCause::HardIO},
        {ENOLCK, FileCause::LockViolation},
        {ENOSPC, FileCause::DiskFull},
        {EDQUOT, FileCause::DiskFull},
        {EFBIG, FileCause::FileTooLarge},
        {EINVAL, FileCause::Generic},
        {EOVERFLOW, FileCause::Generic},
        {EAGAIN, FileCause::Generic},
        {-1, FileCause::Generic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        EXPECT_EQ(ClassifyErrno(c.err), c.cause);
    }
}

// EISDIR and EACCES both classify as AccessDenied, so code that wants to mention a folder must ask
// IsFolderError about the raw error number. ENOTDIR does not count as a folder error.
TEST(ClassifyErrno, OnlyEisdirSaysFolder) {
    EXPECT_TRUE(IsFolderError(EISDIR));
    for (const int err : {0, EACCES, ENOENT, ENOTDIR}) EXPECT_FALSE(IsFolderError(err)) << err;
}

}  // namespace
}  // namespace tessaron
