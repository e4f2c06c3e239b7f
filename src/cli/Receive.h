#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checksum/Sha256.h"
#include "cli/Commands.h"
#include "messages/Catalogue.h"

namespace tessaron::cli {

// The files of one split as the receiving side finds them: the parts and the rebuilt
// file's name, all in the folder of the script or checksum file that named them, and
// their digests when a checksum file lists them.
struct ReceivedSplit {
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
};

// What reading the given file gave: the split, or the exit status and message of why not.
struct ReceivedRead {
    std::optional<ReceivedSplit> split;
    int status = kExitDone;
    Message message{};
};

enum class Given { ScriptOnly, ScriptOrChecksums };

// Reads the join script or checksum file at `path` (a checksum file only when `given`
// allows one): the script must be exactly in the form that the split writes, its names
// must be names that the split accepts (and neither . nor ..), and a checksum file beside
// it (DEST.sha256) must list exactly its parts and then the rebuilt file. A checksum file
// given alone lists the parts and then the rebuilt file; each name must be a plain file
// name in its folder.
ReceivedRead ReadReceived(const std::string& path, Given given);

// Reads the checksum file at `path` alone, as verify reads one that it is given.
ReceivedRead ReadChecksums(const std::string& path);

// The folder of `path`; "." for a bare name.
std::string FolderOf(const std::string& path);
// The text of a catalogue message with its values.
std::string Text(MessageId id, std::initializer_list<std::string_view> values);

int RunJoin(const Request& request, Terminal& terminal);
int RunVerify(const Request& request, Terminal& terminal);

}  // namespace tessaron::cli
