#pragma once

#include <cstdint>
#include <string>

namespace tessaron {

// The kind of file system that holds a file, as far as the way it serves reads goes.
enum class FileSystemKind {
    Other,    // a local file system of a disk, or one the system does not name
    Memory,   // kept in memory (tmpfs, ramfs)
    Fat,      // FAT or exFAT, the file systems of sticks and memory cards
    User,     // served by a process of the user's (FUSE)
    Network,  // served by another machine (NFS, SMB)
};

// What the system says of the medium that holds a file: its file system's kind, whether
// its device is removable, and the identity of its volume (the same for every file on it).
struct MediumFacts {
    FileSystemKind fileSystem = FileSystemKind::Other;
    bool removable = false;
    std::uint64_t volume = 0;
};

// The facts of the medium of `path` (a file or a folder). What the system does not tell
// keeps its default: the medium is then taken as a local disk. Never throws.
MediumFacts MediumOf(const std::string& path);

// How a medium serves the reads of several files.
enum class MediumReads {
    SeveralAtOnce,  // memory, disks, the page cache: readers at once add up
    OneAtATime,     // a stick, a card, a FUSE or network file system: readers at once slow
                    // each other down, and one after another is faster
};

// How the medium that `facts` describe is read fastest.
MediumReads ReadsOf(const MediumFacts& facts);

}  // namespace tessaron
