#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "checksum/Sha256.h"
#include "platform/File.h"
#include "platform/FileException.h"

namespace tessaron {

// One part of a join: its file, how it is opened (ReadNoLink for a name from outside), and,
// when it is checked, the digest it must have.
struct JoinPart {
    std::string path;
    std::optional<Sha256Digest> digest;
    OpenMode mode = OpenMode::ReadDenyWrite;
};

// Where a run of JoinParts stands.
struct JoinProgress {
    std::size_t copying = 0;        // the part being copied, from 0; the number of parts after
    std::uint64_t bytesCopied = 0;  // into the output
    // Of the output, read back and hashed as the whole; when no whole digest is checked,
    // the bytes copied.
    std::uint64_t bytesChecked = 0;
};

// Hears of JoinParts on the thread that called it.
class JoinObserver {
public:
    virtual ~JoinObserver() = default;
    // At the start (before anything is read or written), after every step of the copy (at
    // most kCopyStep bytes, and the end of each part), each time the read-back passes a
    // multiple of kCopyStep bytes, and at the end of the read-back; a join of good parts
    // therefore always gives the same number of calls. The hashes of the parts run beside
    // the copy and are not told of, but once the copy has stopped at a failure, every step
    // and result of those still running is. Returning false cancels the join.
    virtual bool OnJoinProgress(const JoinProgress& progress) = 0;
};

enum class JoinEnd {
    Joined,        // every part copied, and every digest given matched
    PartDamaged,   // `part` does not have its digest
    PartFailed,    // `part` could not be read: `failure`, naming it
    OutputFailed,  // the output could not be written or read back: `failure`
    WholeDamaged,  // every part has its digest, but the output does not have the whole's
    Cancelled,     // the observer cancelled the join
};

struct JoinOutcome {
    JoinEnd end = JoinEnd::Joined;
    std::size_t part = 0;  // for PartDamaged and PartFailed, from 0
    std::optional<FileException> failure;
    std::uint64_t bytesCopied = 0;
};

// How the parts that have a digest are hashed beside the copy.
enum class PartHashing {
    // Read again by two threads of their own, from the page cache that the copy has just
    // filled: the fastest where the medium serves several readers at once.
    BesideTheCopy,
    // From the output as it is read back, each part's bytes as they landed, so that the
    // medium of the parts is read by the copy alone; where the output fails, the parts not
    // yet read back are hashed from their files one at a time.
    FromTheOutput,
};

// Copies `parts`, whole and in order, to `output` (open, empty, and readable when `whole`
// is given, as a TemporaryOutput's file is) by the kernel's copy where it can, in one pass:
// while the parts are copied, other threads hash the parts that have a digest (as
// `hashing` says) and the output as it is written (read back behind the copy, so that the
// whole's digest is of the bytes as they landed). The first
// part in the set's order that is damaged or cannot be read decides the outcome; then a
// failure of the output; then the whole's digest. A problem stops the copy at once, and the
// join ends as soon as its outcome is certain. Every thread has ended by the time it
// returns; the output then holds whatever was copied, for the caller to publish only when
// the outcome is Joined or to remove.
JoinOutcome JoinParts(std::span<const JoinPart> parts, File& output,
                      const std::optional<Sha256Digest>& whole, JoinObserver& observer,
                      PartHashing hashing = PartHashing::BesideTheCopy);

}  // namespace tessaron
