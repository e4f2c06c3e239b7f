#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "checksum/Sha256.h"
#include "receive/ReceiveResult.h"

namespace tessaron {

// The files of one split as the receiving side finds them: the parts and the rebuilt
// file's name, all in the folder of the script or checksum file that named them, and their
// digests when a checksum file lists them.
struct ReceivedSet {
    std::string folder;      // the folder of the file read; "." for the current one
    std::string scriptPath;  // empty when a checksum file was given
    std::string sourceName;  // S: the name of the rebuilt file
    std::string destName;    // D, the base of the part names: from a script only
    std::vector<std::string> partNames;
    std::string checksumPath;  // empty when there is no checksum file
    std::vector<Sha256Digest> partDigests;
    std::optional<Sha256Digest> sourceDigest;

    // `name` in the folder, as a path to open.
    std::string PathOf(const std::string& name) const;
    bool hasDigests() const { return sourceDigest.has_value(); }
};

// What reading a set gave: the set, or the outcome and message of why not.
struct SetRead {
    std::optional<ReceivedSet> set;
    ReceiveResult result;
    // Without a set: the file given is no join script or checksum file at all (not in
    // either form, a folder, not a regular file, too large to be one), rather than one that
    // cannot be used (a script with LF line ends, names that lead out of its folder, a
    // checksum file beside it that does not fit) or one that cannot be read.
    bool notASetFile = false;
};

// What a file given to read a set from may be.
enum class SetFile { ScriptOnly, ScriptOrChecksums };

// Reads the join script or checksum file at `path` (a checksum file only when `given`
// allows one): the script must be exactly in the form that the split writes, its names
// must be names that the split accepts (and neither . nor ..), and a checksum file beside
// it (DEST.sha256) must list exactly its parts and then the rebuilt file. A checksum file
// given alone lists at least one part and then the rebuilt file; each name must be a plain
// file name in its folder (no backslash or colon either), no longer than a file name can be.
// A base name that leaves no room for DEST.sha256 has no checksum file beside the script.
SetRead ReadReceivedSet(const std::string& path, SetFile given);

// Reads the checksum file at `path` alone.
SetRead ReadChecksumList(const std::string& path);

}  // namespace tessaron
