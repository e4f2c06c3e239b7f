#include <cerrno>
#include <system_error>

#include "platform/FileException.h"

namespace tessaron {

FileCause ClassifyErrno(int err) {
    switch (err) {
        case 0:
            return FileCause::None;
        case ENOENT:
        case EBADF:
            return FileCause::FileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return FileCause::BadPath;
        case EMFILE:
        case ENFILE:
            return FileCause::TooManyOpenFiles;
        // A folder where a file must go, a read-only medium, a busy executable: the file
        // cannot be had, which users know as "access denied".
        case EACCES:
        case EPERM:
        case EROFS:
        case EEXIST:
        case EISDIR:
        case ETXTBSY:
        case EBUSY:
            return FileCause::AccessDenied;
        // A device or pipe that cannot serve as a file here (a pipe with no reader).
        case ENXIO:
        case ENODEV:
            return FileCause::InvalidFile;
        case ENOTEMPTY:
            return FileCause::RemoveCurrentDir;
        case ESPIPE:
            return FileCause::BadSeek;
        case EIO:
            return FileCause::HardIO;
        case ENOLCK:
            return FileCause::LockViolation;
        // A file that may grow no further is as full as the disk under it.
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileCause::DiskFull;
        default:
            return FileCause::Generic;
    }
}

std::string SystemErrorText(int osError) {
    return std::generic_category().message(osError);
}

bool IsFolderError(int osError) {
    return osError == EISDIR;
}

}  // namespace tessaron
