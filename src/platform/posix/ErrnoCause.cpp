#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/FileException.h"
#include "platform/Path.h"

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
        case ENOSPC:
        case EDQUOT:
            return FileCause::DiskFull;
        // A file as large as the file system or the process's limit allows: the disk may
        // have room left.
        case EFBIG:
            return FileCause::FileTooLarge;
        default:
            return FileCause::Generic;
    }
}

std::string SystemErrorText(int osError) {
    return std::generic_category().message(osError);
}

std::optional<std::uint64_t> FileSizeLimit(const std::string& path) {
    std::optional<std::uint64_t> limit;
    rlimit own{};
    if (::getrlimit(RLIMIT_FSIZE, &own) == 0 && own.rlim_cur != RLIM_INFINITY)
        limit = static_cast<std::uint64_t>(own.rlim_cur);
    // The bits of the largest length that the file system of the folder can hold (32 on
    // FAT): a file of 2^bits - 1 bytes at most.
    const long bits = ::pathconf(FolderOf(path).c_str(), _PC_FILESIZEBITS);
    if (bits > 0 && bits < 64) {
        const std::uint64_t largest = (std::uint64_t{1} << bits) - 1;
        if (!limit || largest < *limit) limit = largest;
    }
    return limit;
}

bool IsFolderError(int osError) {
    return osError == EISDIR;
}

}  // namespace tessaron
