#include "platform/Path.h"

#include <windows.h>

#include <optional>
#include <utility>

#include "platform/FileException.h"
#include "platform/win32/Handle.h"
#include "platform/win32/Utf16.h"

namespace tessaron {

namespace {

using win32::ThrowError;

// A reparse point that leads elsewhere: a symbolic link or a junction. Other reparse
// points (a file kept in the cloud, a deduplicated one) are the file or folder they show.
bool IsLink(HANDLE handle, DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) return true;
    return tag.ReparseTag == IO_REPARSE_TAG_SYMLINK || tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT;
}

// A rename by name, the new name replaced or not.
bool Move(const std::string& from, const std::string& to, DWORD flags) {
    return MoveFileExW(win32::SystemPath(from).c_str(), win32::SystemPath(to).c_str(), flags) != 0;
}

}  // namespace

PathInfo LookAt(const std::string& path, FollowLinks follow) {
    // Opened for its attributes only, which no other opener's share mode keeps out.
    const win32::Handle handle(CreateFileW(
        win32::SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (follow == FollowLinks::No ? FILE_FLAG_OPEN_REPARSE_POINT : 0),
        nullptr));
    if (!handle.valid()) {
        const DWORD error = GetLastError();
        // Nothing by that name, a folder on the way missing or a file, or a name that no
        // file can have.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
            error == ERROR_INVALID_NAME || error == ERROR_DIRECTORY)
            return PathInfo{};
        ThrowError(error, path);
    }
    if (GetFileType(handle.get()) != FILE_TYPE_DISK) return PathInfo{PathKind::Other, {}, {}};
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandle(handle.get(), &info) ||
        !GetFileInformationByHandleEx(handle.get(), FileBasicInfo, &basic, sizeof basic))
        ThrowError(GetLastError(), path);
    PathKind kind = PathKind::Regular;
    if (follow == FollowLinks::No && IsLink(handle.get(), info.dwFileAttributes))
        kind = PathKind::SymbolicLink;
    else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        kind = PathKind::Folder;
    return PathInfo{
        kind, win32::IdOf(info),
        win32::StampOf((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow, basic)};
}

std::optional<std::string> OtherNameOnDisk(const std::string& path) {
    const std::string asked = FileNameOf(path);
    // A name that holds the search's wildcards names no file.
    if (asked.empty() || asked.find_first_of("*?<>\"") != std::string::npos) return std::nullopt;
    try {
        // The folder's entry as listed: its long name, whichever of its names matched.
        WIN32_FIND_DATAW found{};
        const HANDLE search = FindFirstFileW(win32::SystemPath(path).c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return std::nullopt;
        FindClose(search);
        std::string onDisk = win32::Narrow(found.cFileName);
        if (onDisk.empty() || onDisk == asked) return std::nullopt;
        return onDisk;
    } catch (const FileException&) {
        return std::nullopt;
    }
}

RenameResult RenameNoReplace(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING the system never replaces: one step.
    if (Move(from, to, 0)) return RenameResult::Done;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return RenameResult::TargetExists;
    ThrowError(error, to);
}

RenameResult RenameReplacingRegular(const std::string& from, const std::string& to) {
    if (!MayBeReplaced(LookAt(to, FollowLinks::No).kind)) return RenameResult::TargetNotReplaceable;
    if (!Move(from, to, MOVEFILE_REPLACE_EXISTING)) ThrowError(GetLastError(), to);
    return RenameResult::Done;
}

}  // namespace tessaron
