#pragma once

#include <optional>
#include <string>

#include "platform/TemporaryOutput.h"
#include "receive/ReceiveProgress.h"
#include "receive/ReceivedSet.h"

namespace tessaron {

struct JoinRequest {
    // Where the rebuilt file goes: a path, or a folder (an existing one that is not a
    // symbolic link, or a path ending in '/') that gets the source's name; none: the
    // source's name in the current folder, where the script puts it.
    std::optional<std::string> output;
    // An existing regular file or symbolic link at the output's name is replaced (a link
    // itself, never what it leads to); anything else there is refused and left.
    bool replace = false;
    // Whether the file being written may be one without a name (see TemporaryOutput).
    TemporaryName naming = TemporaryName::WhereNeeded;
};

struct JoinResult : ReceiveResult {
    std::string outputPath;
    // Refused because a file that may be replaced holds the output's name, and the request
    // did not ask to replace it: the same request with `replace` set can go on.
    bool outputExists = false;
};

// The path that a join of `set` writes for `output` (see JoinRequest::output).
std::string JoinOutputPath(const ReceivedSet& set, const std::optional<std::string>& output);

// Rebuilds the file of `set`: every part must be there and a regular file; without digests,
// the set must show by its lengths that it is whole. The parts are appended to a temporary
// output in the output's folder in one pass (see JoinParts): with digests, each part is
// hashed beside the copy (or, on a medium that serves one reader fastest, from the output:
// see PartHashingFor) and the output is read back behind it against the source's digest,
// and a part that does not match (the first in the set's order) is named. The output takes
// its name only when every part and the whole match. The output never replaces a part, the
// script or the checksum file. On Done the message says what was joined; on any other
// outcome the joined file was not published and is gone (where another program changed the
// output's folder meanwhile, the outcome is FileFailure with JoinOutputChanged). `progress`
// may cancel it.
JoinResult Join(const ReceivedSet& set, const JoinRequest& request, ReceiveProgress* progress);

}  // namespace tessaron
