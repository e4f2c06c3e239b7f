#pragma once

#include <string>

#include "messages/Catalogue.h"

namespace tessaron {

// How a step of the receiving side ended. The order is that of their weight: where several
// files of one verify end differently, the heaviest is the verify's.
enum class ReceiveOutcome {
    Done,
    // The set is not what it should be: a part missing, damaged, of a length that does not
    // fit the set, or not a regular file; an output that exists and is not to be replaced;
    // a re-cut part whose source or plan is not the one that the checksum file lists.
    Refused,
    // A script, checksum file, output or request that cannot be used at all: not in the
    // form that the split writes, naming a file outside its folder, a folder as the output.
    Unusable,
    // A file could not be read or written; the message gives the system's cause.
    FileFailure,
    // The observer answered Cancel; nothing was written.
    Cancelled,
};

// The outcome of a step and the message to show for it (for Done, the line that says what
// was done, where there is one), with the file it concerns where it concerns one.
struct ReceiveResult {
    ReceiveOutcome outcome = ReceiveOutcome::Done;
    Message message{};
    std::string path;
    bool ok() const { return outcome == ReceiveOutcome::Done; }
};

}  // namespace tessaron
