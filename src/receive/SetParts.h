#pragma once

#include <cstdint>
#include <vector>

#include "platform/Path.h"
#include "receive/ReceivedSet.h"

namespace tessaron {

// What the parts of a set are on disk.
struct SetParts {
    std::vector<PathInfo> parts;  // in the set's order, when the result is Done
    std::uint64_t bytes = 0;      // of all of them together
    ReceiveResult result;
};

// Looks at every part of `set` without following links: each must be there and a regular
// file (a symbolic link is refused as a part that is not one, wherever it leads). A set
// without digests must show by its lengths that it is whole: every part before the last
// one that holds bytes has one length (the one most of them have), that last one is not
// longer, and the parts after it are empty. Each refusal names the part.
SetParts LookAtParts(const ReceivedSet& set);

}  // namespace tessaron
