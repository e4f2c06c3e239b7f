#include "platform/Medium.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

#include <string>

#include "platform/posix/Descriptor.h"

namespace tessaron {

using posix::Descriptor;

namespace {

FileSystemKind KindOfType(unsigned long type) {
    switch (type) {
        case 0x01021994:  // tmpfs
        case 0x858458f6:  // ramfs
            return FileSystemKind::Memory;
        case 0x4d44:      // msdos, vfat
        case 0x2011bab0:  // exfat
            return FileSystemKind::Fat;
        case 0x65735546:  // fuse
            return FileSystemKind::User;
        case 0x6969:      // nfs
        case 0x517b:      // smb
        case 0xff534d42:  // cifs
        case 0xfe534d42:  // smb2
        case 0x01021997:  // 9p
        case 0x00c36400:  // ceph
            return FileSystemKind::Network;
        default:
            return FileSystemKind::Other;
    }
}

// The removable flag of the block device `device`, or of the disk that holds it when it is
// a partition (whose folder in sysfs lies in the disk's).
bool IsRemovable(dev_t device) {
    const std::string folder =
        "/sys/dev/block/" + std::to_string(major(device)) + ":" + std::to_string(minor(device));
    for (const char* name : {"/removable", "/../removable"}) {
        // The flag is "0" or "1" and a line end; read without a stream of the C++ library,
        // whose start adds half a MiB to what a split holds in memory.
        const Descriptor flag(::open((folder + name).c_str(), O_RDONLY | O_CLOEXEC));
        if (flag.get() < 0) continue;
        char text[8] = {};
        const ssize_t got = ::read(flag.get(), text, sizeof text);
        if (got > 0) return text[0] == '1' && (got == 1 || text[1] == '\n');
    }
    return false;
}

}  // namespace

MediumFacts MediumOf(const std::string& path) {
    MediumFacts facts;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return facts;
    facts.volume = static_cast<std::uint64_t>(info.st_dev);
    struct statfs system {};
    if (::statfs(path.c_str(), &system) == 0)
        facts.fileSystem = KindOfType(static_cast<unsigned long>(system.f_type));
    // A file system of memory, of a process or of the network has no block device (its
    // device number names none in sysfs).
    if (facts.fileSystem == FileSystemKind::Other || facts.fileSystem == FileSystemKind::Fat)
        facts.removable = IsRemovable(info.st_dev);
    return facts;
}

}  // namespace tessaron
