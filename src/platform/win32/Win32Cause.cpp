#include <windows.h>

#include <string>

#include "platform/FileException.h"
#include "platform/win32/Codes.h"
#include "platform/win32/Utf16.h"

namespace tessaron {

FileCause ClassifyWin32Error(unsigned long err) {
    switch (err) {
        case ERROR_SUCCESS:
            return FileCause::None;
        // A folder on the way that is missing too, as ENOENT says on POSIX.
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_HANDLE:
            return FileCause::FileNotFound;
        // A name the file system cannot hold, a drive or share that is not there.
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_DIRECTORY:
        case ERROR_NO_UNICODE_TRANSLATION:
        case ERROR_CANT_RESOLVE_FILENAME:
            return FileCause::BadPath;
        case ERROR_TOO_MANY_OPEN_FILES:
            return FileCause::TooManyOpenFiles;
        // A folder where a file must go, a read-only medium, a file being removed: the
        // file cannot be had, which users know as "access denied".
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
        case ERROR_DELETE_PENDING:
        case win32::kErrorDirectoryNotSupported:
        case ERROR_PRIVILEGE_NOT_HELD:
            return FileCause::AccessDenied;
        // A device or pipe that cannot serve as a file here.
        case ERROR_BAD_FILE_TYPE:
        case ERROR_BAD_PIPE:
        case ERROR_PIPE_BUSY:
        case ERROR_DEV_NOT_EXIST:
            return FileCause::InvalidFile;
        case ERROR_CANNOT_MAKE:
            return FileCause::DirectoryFull;
        case ERROR_DIR_NOT_EMPTY:
        case ERROR_CURRENT_DIRECTORY:
            return FileCause::RemoveCurrentDir;
        case ERROR_SEEK:
        case ERROR_NEGATIVE_SEEK:
        case ERROR_SEEK_ON_DEVICE:
            return FileCause::BadSeek;
        case ERROR_CRC:
        case ERROR_SECTOR_NOT_FOUND:
        case ERROR_WRITE_FAULT:
        case ERROR_READ_FAULT:
        case ERROR_GEN_FAILURE:
        case ERROR_NOT_READY:
        case ERROR_IO_DEVICE:
            return FileCause::HardIO;
        case ERROR_SHARING_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return FileCause::SharingViolation;
        case ERROR_LOCK_VIOLATION:
        case ERROR_SHARING_BUFFER_EXCEEDED:
            return FileCause::LockViolation;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
        case win32::kErrorDiskQuotaExceeded:
            return FileCause::DiskFull;
        // A file as large as the file system allows: the disk may have room left.
        case ERROR_FILE_TOO_LARGE:
            return FileCause::FileTooLarge;
        case ERROR_HANDLE_EOF:
            return FileCause::EndOfFile;
        default:
            return FileCause::Generic;
    }
}

std::optional<std::uint64_t> FileSizeLimit(const std::string&) {
    return std::nullopt;  // the system does not say it before a write fails
}

std::string SystemErrorText(int osError) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(osError), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words = length > 0 && text != nullptr ? std::wstring(text, length) : L"";
    if (text != nullptr) LocalFree(text);
    // The system ends its sentences with a period and a line break; our lines end there.
    while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' ||
                              words.back() == L' ' || words.back() == L'.'))
        words.pop_back();
    if (words.empty()) return "system error " + std::to_string(osError);
    return win32::Narrow(words);
}

bool IsFolderError(int osError) {
    return osError == win32::kErrorDirectoryNotSupported;
}

}  // namespace tessaron
