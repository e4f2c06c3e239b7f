#pragma once

#include <cstdint>
#include <string>

#include "split/SplitProgress.h"

namespace tessaron {

// What a step of the receiving side does with its files, for a front end to name it.
enum class ReceivePass {
    Checking,  // reads files against their digests (verify, the checks of a re-cut part)
    Joining,   // copies the parts into the joined file, checking them on the way
};

// Where a join, a verify or the checks of a re-cut part stand when they report.
struct ReceiveProgressReport {
    // The file being worked on: for a verify, the one whose verdict comes next (the others
    // are read at the same time); for a join, the part being copied (once all are copied:
    // the output's path, while it is read back).
    const std::string& path;
    std::int64_t file = 0;        // its number, from 1
    std::int64_t filesDone = 0;   // files complete before it
    std::int64_t fileCount = 0;   // the files of the step in all
    std::uint64_t bytesDone = 0;  // bytes read or copied so far in all
    std::uint64_t bytesTotal = 0;
    ReceivePass pass = ReceivePass::Checking;
    // Whether the files counted are not all parts: a rebuilt file is among them.
    bool rebuiltFileAmong = false;
};

// Watches a step of the receiving side and may cancel it, as SplitProgress watches a split:
// a report before each file, after every step of its read or copy (at most 16 MiB) and when
// it is complete; where files are read at the same time, a report for every step of each.
// A step over good files always gives the same number of reports. An answer Cancel stops
// the step at once; a join then writes no output.
class ReceiveProgress {
public:
    virtual ~ReceiveProgress() = default;
    virtual ProgressAnswer OnProgress(const ReceiveProgressReport& report) = 0;
};

}  // namespace tessaron
