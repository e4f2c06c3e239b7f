/*
 * Tells what a path leads to and gives a file a new name. Both renames return an occupied or
 * unsuitable target as a result for the caller to act on, and throw other failures with the
 * target's path. Kind, identity and stamp come from one stat call, so they describe the same file.
 */
#include "platform/Path.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileException.h"
#include "platform/posix/Descriptor.h"

namespace tessaron {

namespace {

using posix::ThrowErrno;

PathKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return PathKind::Regular;
    if (S_ISDIR(mode)) return PathKind::Folder;
    if (S_ISLNK(mode)) return PathKind::SymbolicLink;
    return PathKind::Other;
}

}  // namespace

PathInfo LookAt(const std::string& path, FollowLinks follow) {
    struct stat st {};
    const int rc =
        follow == FollowLinks::Yes ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (rc != 0) {
        // A missing entry or parent is an answer, not a failure; with links followed, a dangling
        // link ends here too.
        if (errno == ENOENT || errno == ENOTDIR) return PathInfo{};
        ThrowErrno(errno, path);
    }
    return PathInfo{KindOf(st.st_mode), posix::IdOf(st), posix::StampOf(st)};
}

std::optional<std::string> OtherNameOnDisk(const std::string&) {
    // A POSIX name reaches only the entry of that name.
    return std::nullopt;
}

RenameResult RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return RenameResult::Done;
    if (errno == EEXIST) return RenameResult::TargetExists;
    // Only a refusal of the flag (EINVAL) or of the call itself (ENOSYS) leads to the fallback.
    if (errno != EINVAL && errno != ENOSYS) ThrowErrno(errno, to);
    // A file system that cannot rename without replacing can still link a new name, which
    // never replaces; the old name then goes.
    if (::link(from.c_str(), to.c_str()) != 0) {
        if (errno == EEXIST) return RenameResult::TargetExists;
        ThrowErrno(errno, to);
    }
    ::unlink(from.c_str());
    return RenameResult::Done;
}

RenameResult RenameReplacingRegular(const std::string& from, const std::string& to) {
    // rename() would silently replace a link or a socket, so the entry itself is judged first,
    // without following a link.
    if (!MayBeReplaced(LookAt(to, FollowLinks::No).kind)) return RenameResult::TargetNotReplaceable;
    if (::rename(from.c_str(), to.c_str()) != 0) ThrowErrno(errno, to);
    return RenameResult::Done;
}

}  // namespace tessaron
