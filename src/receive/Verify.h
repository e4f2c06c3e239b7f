#pragma once

#include <optional>
#include <span>
#include <string>

#include "receive/ReceiveProgress.h"
#include "receive/ReceivedSet.h"

namespace tessaron {

// How one file of a verify came out.
enum class FileVerdict {
    Ok,       // it matches its digest
    Failed,   // it does not, or it is not a regular file (see failure)
    Missing,  // it is not there
    Unread,   // it could not be read (see failure)
};

struct VerifiedFile {
    std::string path;
    FileVerdict verdict = FileVerdict::Ok;
    Message line{};                  // "NAME: OK", "NAME: FAILED", "NAME: missing"
    std::optional<Message> failure;  // why, for a file that is not a regular one or unread
    bool part = true;                // a part of the set (else the rebuilt file)
};

// How many of the set's parts the verdicts found, when some are missing: the others may be
// on another disk of a set written over several. nullopt when no part is missing.
std::optional<Message> PartsFoundLine(std::span<const VerifiedFile> verdicts);

// Watches a verify: its progress, and the verdict of each file as soon as it is known.
class VerifyObserver : public ReceiveProgress {
public:
    virtual void OnVerified(const VerifiedFile& file) = 0;
};

// Checks every part of `set` against its digest, then the rebuilt file where the script and
// the join put it (the current folder, or `rebuiltAt` when given: the output that a window
// shows, for a window's current folder is none the user sees) and beside the checksum file;
// the rebuilt file's absence is no failure (the parts may not have been joined yet), a
// part's is. The outcome is the heaviest of the files': Done when all matched, Refused when
// one is missing, damaged or not a regular file, FileFailure when one could not be read,
// Cancelled (with its message) when the observer cancelled. The verdicts are the observer's
// to show: an outcome that comes from them has no message. A set without digests has
// nothing to compare: its parts are checked as a join checks them, and it is then refused
// as Unusable for want of a checksum file.
ReceiveResult Verify(const ReceivedSet& set, VerifyObserver* observer,
                     const std::optional<std::string>& rebuiltAt = std::nullopt);

}  // namespace tessaron
