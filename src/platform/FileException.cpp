#include "platform/FileException.h"

#include <cerrno>
#include <string_view>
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

MessageId CauseMessageId(FileCause cause) {
    static_assert(static_cast<int>(MessageId::FileEndOfFile) -
                      static_cast<int>(MessageId::FileNone) ==
                  static_cast<int>(FileCause::EndOfFile));
    const int number = static_cast<int>(cause);
    if (number < 0 || number > static_cast<int>(FileCause::EndOfFile))
        return MessageId::FileGeneric;
    return static_cast<MessageId>(static_cast<int>(MessageId::FileNone) + number);
}

namespace {

std::string BuildMessage(FileCause cause, const std::optional<std::string>& path) {
    return FileFailureMessage(CauseMessageId(cause),
                              path ? std::optional<std::string_view>(*path) : std::nullopt)
        .text;
}

}  // namespace

FileException::FileException(FileCause cause, int osError, std::optional<std::string> path)
    : m_cause(cause),
      m_osError(osError),
      m_path(std::move(path)),
      m_message(BuildMessage(m_cause, m_path)) {}

Message FileFailureOf(const FileException& failure, std::string_view path) {
    Message message = FileFailureMessage(failure.messageId(), path);
    message.osError = failure.osError();
    return message;
}

}  // namespace tessaron
