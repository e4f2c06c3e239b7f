#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/File.h"
#include "platform/FileException.h"

namespace tessaron::win32 {

// Owns a handle until it is handed over; closes it otherwise.
class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() {
        if (valid()) CloseHandle(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE get() const { return m_handle; }
    HANDLE release() { return std::exchange(m_handle, INVALID_HANDLE_VALUE); }

private:
    HANDLE m_handle;
};

// A handle kept in File's 32 bits, and back (File.h says why it fits).
inline HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd));
}
inline int KeptHandle(HANDLE handle) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}

// The file failure of the system error `error`, with the path it concerns when it has one.
[[noreturn]] inline void ThrowError(DWORD error, std::optional<std::string> path) {
    throw FileException(ClassifyWin32Error(error), static_cast<int>(error), std::move(path));
}

inline FileId IdOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return FileId{info.dwVolumeSerialNumber,
                  (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// The stamp of a file of `length` bytes with the times `basic`; the system counts its
// times in 100 nanoseconds.
inline FileStamp StampOf(std::uint64_t length, const FILE_BASIC_INFO& basic) {
    return FileStamp{length, basic.LastWriteTime.QuadPart, basic.ChangeTime.QuadPart};
}

// Removes the file open as `handle` (a handle that may delete it); it goes when the
// handle closes, however the process ends. With `remove` false, a mark set before is
// cleared and the file stays.
inline bool MarkForRemoval(HANDLE handle, bool remove = true) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

}  // namespace tessaron::win32
