#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/File.h"

namespace tessaron {

// What a name in a folder holds.
enum class PathKind {
    Missing,       // nothing by that name (or a folder on its way that is not one)
    Regular,       // a regular file
    Folder,        // a folder
    SymbolicLink,  // a symbolic link (only when the link is not followed)
    Other,         // a device, a named pipe, a socket
};

// What looking at a name gave: its kind, and for anything but Missing the identity and the
// stamp of what it holds.
struct PathInfo {
    PathKind kind = PathKind::Missing;
    FileId id{};
    FileStamp stamp{};
};

enum class FollowLinks { Yes, No };

// Whether a rename or a publish that replaces may take a name that holds `kind`: nothing,
// a regular file, or a symbolic link (the link is replaced, never followed).
inline bool MayBeReplaced(PathKind kind) {
    return kind == PathKind::Missing || kind == PathKind::Regular || kind == PathKind::SymbolicLink;
}

// The folder of the UTF-8 path `path` ("." for a bare name), and its last component (its
// name in its folder), by the system's rules for paths ('/' on POSIX; '/', '\\' and
// drives on Windows). Nothing is looked at. A path relative to a drive's own current
// folder (Windows: "q:p.bat", "q:sub\\p.bat") has its folder as the system's full path
// (Q:\\sub), taken once here, so that every file named beside it is in the same folder.
std::string FolderOf(const std::string& path);
std::string FileNameOf(const std::string& path);

// The path of `name` in `folder` (as FolderOf gives it): `name` alone in ".", else joined
// with the separator that the folder's path already uses (on Windows a backslash when it
// holds one, so that a path shown keeps one style). A folder relative to a drive's current
// folder is taken as the system's full path first, as in FolderOf.
std::string PathInFolder(const std::string& folder, const std::string& name);

// Looks at `path`, following a final symbolic link or not. A name that is not there is
// Missing; any other failure to look throws FileException with `path`.
PathInfo LookAt(const std::string& path, FollowLinks follow = FollowLinks::Yes);

// The name on disk of what `path` reaches, when that differs from the name asked for: on
// Windows a short 8.3 alias ("TAX_~QFY.DOC") or another case ("FILM.BIN") reaches a file of
// another name ("Tax return 2026 final.doc", "film.bin"), and a trailing dot or space is
// dropped. nullopt when the names are the same, nothing is there, or it cannot be looked at.
std::optional<std::string> OtherNameOnDisk(const std::string& path);

// How a rename ended when it did not fail.
enum class RenameResult {
    Done,
    // RenameNoReplace: something is at the new name already, and it was left.
    TargetExists,
    // RenameReplacingRegular: the new name holds neither a regular file nor a symbolic link
    // (a folder, a device, a named pipe, a socket), and it was left.
    TargetNotReplaceable,
};

// Gives the file at `from` the name `to` when nothing has that name, in one step. Where
// the file system cannot rename without replacing, a new link is made and the old name
// removed. Other failures throw FileException with `to`.
RenameResult RenameNoReplace(const std::string& from, const std::string& to);

// Gives the file at `from` the name `to`, replacing what `to` holds only when that is a
// regular file or a symbolic link (the link itself is replaced, never what it leads to).
// Other failures throw FileException with `to`.
RenameResult RenameReplacingRegular(const std::string& from, const std::string& to);

}  // namespace tessaron
