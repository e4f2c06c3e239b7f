#include "platform/FileException.h"

#include <cerrno>
#include <utility>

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

const char* CauseMessageTemplate(FileCause cause) {
    switch (cause) {
        case FileCause::None:
            return "No error occurred.";
        case FileCause::Generic:
            break;
        case FileCause::FileNotFound:
            return "%1 was not found.";
        case FileCause::BadPath:
            return "%1 contains an invalid path.";
        case FileCause::TooManyOpenFiles:
            return "%1 could not be opened because there are too many open files.";
        case FileCause::AccessDenied:
            return "Access to %1 was denied.";
        case FileCause::InvalidFile:
            return "An invalid file handle was associated with %1.";
        case FileCause::RemoveCurrentDir:
            return "%1 could not be removed because it is the current directory.";
        case FileCause::DirectoryFull:
            return "%1 could not be created because the directory is full.";
        case FileCause::BadSeek:
            return "Seek failed on %1";
        case FileCause::HardIO:
            return "A hardware I/O error was reported while accessing %1.";
        case FileCause::SharingViolation:
            return "A sharing violation occurred while accessing %1.";
        case FileCause::LockViolation:
            return "A locking violation occurred while accessing %1.";
        case FileCause::DiskFull:
            return "Disk full while accessing %1.";
        case FileCause::EndOfFile:
            return "An attempt was made to access %1 past its end.";
    }
    return "An unknown error occurred while accessing %1.";
}

namespace {

std::string BuildMessage(FileCause cause, const std::optional<std::string>& path) {
    std::string text = CauseMessageTemplate(cause);
    const std::string name = path ? *path : std::string("an unnamed file");
    if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, name);
    return text;
}

}  // namespace

FileException::FileException(FileCause cause, int osError, std::optional<std::string> path)
    : m_cause(cause),
      m_osError(osError),
      m_path(std::move(path)),
      m_message(BuildMessage(m_cause, m_path)) {}

}  // namespace tessaron
