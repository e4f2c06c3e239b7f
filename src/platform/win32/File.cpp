#include "platform/File.h"

#include <windows.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/FileException.h"
#include "platform/win32/Codes.h"
#include "platform/win32/Handle.h"
#include "platform/win32/Utf16.h"

namespace tessaron {

namespace {

using win32::HandleOf;
using win32::IdOf;
using win32::KeptHandle;
using win32::MarkForRemoval;
using win32::ThrowError;
using PendingHandle = win32::Handle;

[[noreturn]] void ThrowLastError(std::optional<std::string> path) {
    ThrowError(GetLastError(), std::move(path));
}

// The identity and attributes of an open handle.
BY_HANDLE_FILE_INFORMATION InfoOf(HANDLE handle, const std::optional<std::string>& path) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) ThrowLastError(path);
    return info;
}

// Opens the name `path` itself (a link, not what it leads to; a folder too) for looking at
// it and removing it, sharing it with every other opener.
HANDLE OpenNameForRemoval(const std::wstring& path) {
    return CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                       nullptr);
}

void EmptyFile(HANDLE handle, const std::string& path) {
    FILE_END_OF_FILE_INFO end{};
    if (!SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end))
        ThrowLastError(path);
}

bool IsFolder(const BY_HANDLE_FILE_INFORMATION& info) {
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Reads `count` bytes or up to the end of the file, in reads of at most 1 GiB (a DWORD
// count): at the file pointer, or from `offset` on without regard to it (a synchronous
// handle reads at the offset given and then moves its pointer).
std::size_t ReadFully(HANDLE handle, char* bytes, std::size_t count,
                      std::optional<std::uint64_t> offset) {
    std::size_t done = 0;
    while (done < count) {
        OVERLAPPED where{};
        if (offset) {
            const std::uint64_t at = *offset + done;
            where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
            where.OffsetHigh = static_cast<DWORD>(at >> 32);
        }
        const auto want = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(handle, bytes + done, want, &got, offset ? &where : nullptr)) {
            const DWORD error = GetLastError();
            if (error == ERROR_HANDLE_EOF) break;
            ThrowError(error, std::nullopt);
        }
        if (got == 0) break;  // end of the file
        done += got;
    }
    return done;
}

}  // namespace

File::~File() {
    Abort();
}

void File::Open(const std::string& path, OpenMode mode, std::span<const FileId> mustNotBe) {
    Abort();
    const std::wstring name = win32::SystemPath(path);
    const bool writing = mode == OpenMode::CreateExclusive || mode == OpenMode::HoldExclusive;
    // The source is shared with readers only; a part with nobody. A part is never opened
    // truncated: it is emptied only once it is known not to be a file that must survive
    // (the source, perhaps under another name). ReadNoLink opens a link itself, to refuse
    // it below.
    const DWORD noLink = mode == OpenMode::ReadNoLink ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
    const HANDLE raw =
        CreateFileW(name.c_str(), writing ? GENERIC_WRITE | FILE_READ_ATTRIBUTES : GENERIC_READ,
                    writing ? 0 : FILE_SHARE_READ, nullptr, writing ? OPEN_ALWAYS : OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | noLink, nullptr);
    if (raw == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder does not open as a file: it is refused as access denied, with the code
        // that tells a folder apart.
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            ThrowError(win32::kErrorDirectoryNotSupported, path);
        ThrowError(error, path);
    }
    PendingHandle handle(raw);

    // Only a file on a disk holds what a split reads or writes: a device (CON, NUL, a
    // serial port) swallows or invents bytes, a pipe has no length to cut. The refusal is
    // ours, not the system's: it carries no system error code.
    if (GetFileType(handle.get()) != FILE_TYPE_DISK)
        throw FileException(FileCause::InvalidFile, 0, path);
    const BY_HANDLE_FILE_INFORMATION info = InfoOf(handle.get(), path);
    if (IsFolder(info)) ThrowError(win32::kErrorDirectoryNotSupported, path);
    // A name that must lead to a file in its folder is not a link to one elsewhere (as
    // O_NOFOLLOW refuses it on POSIX).
    if (noLink != 0 && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        ThrowError(ERROR_CANT_RESOLVE_FILENAME, path);

    const FileId id = IdOf(info);
    if (std::find(mustNotBe.begin(), mustNotBe.end(), id) != mustNotBe.end())
        throw FileException(FileCause::SharingViolation, 0, path);

    if (mode == OpenMode::CreateExclusive && (info.nFileSizeHigh != 0 || info.nFileSizeLow != 0))
        EmptyFile(handle.get(), path);
    // Later failures (writes) name the file by its full path; a relative path is taken
    // against the current folder at the time of the open.
    std::string full = win32::Narrow(win32::FullPath(path));
    m_fd = KeptHandle(handle.release());
    m_path = std::move(full);
}

std::size_t File::Read(void* buffer, std::size_t count) {
    if (count == 0) return 0;
    if (!IsOpen()) ThrowError(ERROR_INVALID_HANDLE, std::nullopt);
    return ReadFully(HandleOf(m_fd), static_cast<char*>(buffer), count, std::nullopt);
}

std::size_t File::ReadAt(void* buffer, std::size_t count, std::uint64_t offset) const {
    if (count == 0) return 0;
    if (!IsOpen()) ThrowError(ERROR_INVALID_HANDLE, std::nullopt);
    return ReadFully(HandleOf(m_fd), static_cast<char*>(buffer), count, offset);
}

void File::Seek(std::uint64_t offset) {
    if (!IsOpen()) ThrowError(ERROR_INVALID_HANDLE, std::nullopt);
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<LONGLONG>::max()))
        ThrowError(ERROR_NEGATIVE_SEEK, std::nullopt);
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(HandleOf(m_fd), position, nullptr, FILE_BEGIN))
        ThrowLastError(std::nullopt);
}

void File::Truncate() {
    if (!IsOpen()) ThrowError(ERROR_INVALID_HANDLE, m_path);
    EmptyFile(HandleOf(m_fd), m_path);
}

void File::Write(const void* buffer, std::size_t count) {
    if (count == 0) return;
    if (!IsOpen()) ThrowError(ERROR_INVALID_HANDLE, std::nullopt);
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const auto want = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(HandleOf(m_fd), bytes + done, want, &written, nullptr))
            ThrowLastError(m_path);
        if (written == 0) throw FileException(FileCause::DiskFull, 0, m_path);
        done += written;
    }
}

std::uint64_t File::GetLength64() const {
    if (!IsOpen()) ThrowError(ERROR_INVALID_HANDLE, std::nullopt);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(HandleOf(m_fd), &size)) ThrowLastError(std::nullopt);
    return static_cast<std::uint64_t>(size.QuadPart);
}

FileId File::Identity() const {
    if (!IsOpen()) ThrowError(ERROR_INVALID_HANDLE, std::nullopt);
    return IdOf(InfoOf(HandleOf(m_fd), std::nullopt));
}

FileStamp File::Stamp() const {
    if (!IsOpen()) ThrowError(ERROR_INVALID_HANDLE, std::nullopt);
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(HandleOf(m_fd), FileBasicInfo, &basic, sizeof basic))
        ThrowLastError(std::nullopt);
    return win32::StampOf(GetLength64(), basic);
}

void File::Close() {
    if (!IsOpen()) return;
    const HANDLE handle = HandleOf(std::exchange(m_fd, -1));
    m_path.clear();
    // The handle is gone whatever the close reports; a failure still means the file's data
    // may not have been stored.
    if (!CloseHandle(handle)) ThrowLastError(std::nullopt);
}

void File::Abort() noexcept {
    if (!IsOpen()) return;
    CloseHandle(HandleOf(std::exchange(m_fd, -1)));
    m_path.clear();
}

bool ReadAtKeepsPosition() {
    return false;
}

bool RemoveIfSameFile(const std::string& path, FileId id) noexcept {
    try {
        // The name itself: a link put in the file's place is not followed to what it leads
        // to, and the file removed is the one looked at.
        const PendingHandle handle(OpenNameForRemoval(win32::SystemPath(path)));
        if (!handle.valid()) return false;
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(handle.get(), &info)) return false;
        if (IsFolder(info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
            IdOf(info) != id)
            return false;
        return MarkForRemoval(handle.get());
    } catch (...) {
        return false;
    }
}

void RemoveLeftoverName(const std::string& path, std::span<const FileId> keep) {
    const PendingHandle handle(OpenNameForRemoval(win32::SystemPath(path)));
    if (!handle.valid()) {
        const DWORD error = GetLastError();
        // A name that cannot hold a file (too long, or not a name there) has nothing to remove.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
            error == ERROR_FILENAME_EXCED_RANGE || error == ERROR_INVALID_NAME)
            return;
        ThrowError(error, path);
    }
    const BY_HANDLE_FILE_INFORMATION info = InfoOf(handle.get(), path);
    if (IsFolder(info)) return;
    if (std::find(keep.begin(), keep.end(), IdOf(info)) != keep.end()) return;
    if (!MarkForRemoval(handle.get())) ThrowLastError(path);
}

}  // namespace tessaron
