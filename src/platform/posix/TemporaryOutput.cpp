#include "platform/TemporaryOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileException.h"
#include "platform/Path.h"
#include "platform/posix/Descriptor.h"

namespace tessaron {

namespace {

using posix::ThrowErrno;

// Keeps every other opener that asks for a lock out of the file, as File does.
void LockWholeFile(int fd, const std::string& path) {
    if (!posix::LockWholeFile(fd, true)) ThrowErrno(errno, path);
}

// The path by which a descriptor's file can be linked to a name without any privilege.
std::string DescriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

bool CanLinkDescriptors() {
    return ::access("/proc/self/fd", X_OK) == 0;
}

}  // namespace

TemporaryOutput::TemporaryOutput(const std::string& outputPath, TemporaryName naming)
    : m_output(outputPath), m_folder(FolderOf(outputPath)) {
    int fd = -1;
    if (naming == TemporaryName::WhereNeeded && CanLinkDescriptors()) {
        fd = ::open(m_folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        // A file system without unnamed files says so in one of these ways.
        if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            ThrowErrno(errno, m_folder);
    }
    if (fd >= 0) {
        m_file.m_fd = fd;
    } else {
        CreateNamed();
    }
    m_file.m_path = m_output;
    try {
        m_id = m_file.Identity();
        LockWholeFile(m_file.m_fd, m_folder);
    } catch (...) {
        // The destructor does not run for an object that was never made.
        if (named()) ::unlink(m_name.c_str());
        throw;
    }
}

void TemporaryOutput::CreateNamed() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = PathInFolder(m_folder, RandomName());
        const int fd =
            ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_file.m_fd = fd;
            m_name = name;
            return;
        }
        if (errno != EEXIST) ThrowErrno(errno, m_folder);
    }
    throw FileException(FileCause::DirectoryFull, EEXIST, m_folder);
}

TemporaryOutput::~TemporaryOutput() {
    if (!m_published && named()) RemoveIfSameFile(m_name, m_id);
}

bool TemporaryOutput::LinkToOutput() {
    const std::string from = DescriptorPath(m_file.m_fd);
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, m_output.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != EEXIST) ThrowErrno(errno, m_output);
    return false;
}

PublishResult TemporaryOutput::Publish(bool replace) {
    if (named()) return PublishNamed(replace);
    if (LinkToOutput()) return Linked();
    if (!replace) return PublishResult::TargetExists;
    // The file never gets a name of its own, so nothing at such a name can be published in
    // its place: what is at the output's name goes first, and the file is linked there. A
    // link fails for the same causes as the first one, before anything was removed.
    const PathKind kind = LookAt(m_output, FollowLinks::No).kind;
    if (!MayBeReplaced(kind)) return PublishResult::TargetNotReplaceable;
    if (kind != PathKind::Missing && ::unlink(m_output.c_str()) != 0 && errno != ENOENT)
        ThrowErrno(errno, m_output);
    // Something that took the name meanwhile was put there by another program.
    if (!LinkToOutput()) return PublishResult::Changed;
    return Linked();
}

PublishResult TemporaryOutput::PublishNamed(bool replace) {
    // The file keeps its identity without its descriptor; its name is never opened again.
    Close();
    const PathInfo before = LookAt(m_name, FollowLinks::No);
    if (before.kind != PathKind::Regular || before.id != m_id) return PublishResult::Changed;
    const RenameResult renamed =
        replace ? RenameReplacingRegular(m_name, m_output) : RenameNoReplace(m_name, m_output);
    if (renamed == RenameResult::TargetExists) return PublishResult::TargetExists;
    if (renamed == RenameResult::TargetNotReplaceable) return PublishResult::TargetNotReplaceable;
    // The temporary name is gone either way: what it led to now has the output's name.
    m_published = true;
    const PathInfo after = LookAt(m_output, FollowLinks::No);
    if (after.kind == PathKind::Regular && after.id == m_id) return PublishResult::Done;
    // A link swapped in at the temporary name between its check and the rename does not
    // stay as the output.
    if (after.kind == PathKind::SymbolicLink) ::unlink(m_output.c_str());
    return PublishResult::Changed;
}

}  // namespace tessaron
