#pragma once

#include <cstdint>
#include <string>

#include "split/SplitProgress.h"

namespace tessaron {

// Where a join, a verify or the checks of a re-cut part stand when they report.
struct ReceiveProgressReport {
    const std::string& path;      // the file being read (while the joined file is read
                                  // back: the output's path)
    std::int64_t file = 0;        // its number, from 1
    std::int64_t filesDone = 0;   // files complete before it
    std::int64_t fileCount = 0;   // the files of the step in all
    std::uint64_t bytesDone = 0;  // bytes read or copied so far in all
    std::uint64_t bytesTotal = 0;
};

// Watches a step of the receiving side and may cancel it, as SplitProgress watches a split:
// a report before each file, after every step of its read or copy (at most 16 MiB) and when
// it is complete. An answer Cancel stops the step at once; a join then writes no output.
class ReceiveProgress {
public:
    virtual ~ReceiveProgress() = default;
    virtual ProgressAnswer OnProgress(const ReceiveProgressReport& report) = 0;
};

}  // namespace tessaron
