#include "platform/Medium.h"

namespace tessaron {

MediumReads ReadsOf(const MediumFacts& facts) {
    // A FUSE file system answers its reads from one process, often on one thread, and a
    // network file system over one connection: several readers at once interleave their
    // requests and each waits for the others'. A removable device and the FAT file systems
    // of sticks and cards sit behind one channel that serves a sequential reader fastest.
    // The rotational flag is not asked: virtual disks report it whatever backs them, and a
    // set just written to a disk is read from the page cache.
    if (facts.removable) return MediumReads::OneAtATime;
    switch (facts.fileSystem) {
        case FileSystemKind::Fat:
        case FileSystemKind::User:
        case FileSystemKind::Network:
            return MediumReads::OneAtATime;
        case FileSystemKind::Other:
        case FileSystemKind::Memory:
            break;
    }
    return MediumReads::SeveralAtOnce;
}

}  // namespace tessaron
