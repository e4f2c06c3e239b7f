#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "messages/Catalogue.h"

namespace tessaron {

// Why a file operation failed. The numbers are stable: the help topic of a file-failure
// report is derived from them.
enum class FileCause : int {
    None = 0,
    Generic = 1,
    FileNotFound = 2,
    BadPath = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidFile = 6,
    RemoveCurrentDir = 7,
    DirectoryFull = 8,
    BadSeek = 9,
    HardIO = 10,
    SharingViolation = 11,
    LockViolation = 12,
    DiskFull = 13,
    EndOfFile = 14,
    // The file reached the largest size that the file system (or the process's limit)
    // allows, with room left on the disk.
    FileTooLarge = 15,
};

// Maps a POSIX errno value to the cause shown to the user (POSIX only). The one place
// where errno values are interpreted.
FileCause ClassifyErrno(int err);
// Maps a Win32 error code (GetLastError) to the same causes (Windows only). The one place
// where Win32 error codes are interpreted.
FileCause ClassifyWin32Error(unsigned long err);

// The system's own words for the error code `osError` (errno on POSIX, as the tools beside
// us word it: "No such file or directory"; a Win32 code on Windows, in UTF-8 and without the
// final period: "The system cannot find the file specified").
std::string SystemErrorText(int osError);

// The text of `message` as it is shown to the user: where it reports a failure of the
// system (a nonzero osError), with the system's reason after it ("...: Read-only file
// system") in place of the catalogue's own final full stop; else the text alone.
std::string TextWithSystemReason(const Message& message);

// The largest file, in bytes, that may be written at `path` where the system can tell: the
// process's file-size limit, or the largest file that the file system of its folder takes,
// whichever is less; nullopt where neither is known.
std::optional<std::uint64_t> FileSizeLimit(const std::string& path);

// Whether the system's code `osError` of a failed open says that the name is a folder
// (EISDIR on POSIX; on Windows, the code that the file layer gives a folder it refuses).
bool IsFolderError(int osError);

// The message that reports a failure of `cause`.
MessageId CauseMessageId(FileCause cause);

// A failed file operation: its cause, the system's error code (errno on POSIX, the Win32
// error code on Windows, or 0 when the failure was detected by us rather than reported by
// the system) and the path of the file
// when the operation carries one (opening, creating and writing do; reading, measuring
// and closing do not).
class FileException : public std::exception {
public:
    FileException(FileCause cause, int osError, std::optional<std::string> path);

    FileCause cause() const { return m_cause; }
    int osError() const { return m_osError; }
    const std::optional<std::string>& path() const { return m_path; }

    // The user-facing text: the cause's message naming the path, or "an unnamed file"
    // when the failure carries no path (a file grown too large says how large a file may
    // be, where that can be known); its help number is that of CauseMessageId.
    const std::string& Message() const { return m_message; }
    MessageId messageId() const { return CauseMessageId(m_cause); }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    FileCause m_cause;
    int m_osError;
    std::optional<std::string> m_path;
    std::string m_message;
};

// The message that reports `failure` as a failure of the file `path` (which names the file
// when the failure itself carries no path, or carries one that the user never gave), with
// the system's code of the failure.
Message FileFailureOf(const FileException& failure, std::string_view path);

}  // namespace tessaron
