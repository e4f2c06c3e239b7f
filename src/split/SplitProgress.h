#pragma once

#include <cstdint>
#include <string>

namespace tessaron {

// Where a split run stands when it reports to its observer.
struct SplitProgressReport {
    std::int32_t part = 0;         // the part being written, counted from 1
    std::int32_t partCount = 0;    // the number of parts of the run
    const std::string& partPath;   // the full path of that part
    std::uint64_t bytesDone = 0;   // bytes of the source copied into parts so far
    std::uint64_t bytesTotal = 0;  // bytes of the source in all
};

enum class ProgressAnswer { Continue, Cancel };

// The most bytes a run copies between two reports inside a part.
inline constexpr std::uint64_t kMaxBytesBetweenReports = 16u * 1024u * 1024u;

// Watches a split run and may cancel it. The run reports before each part (bytesDone is
// then what the parts before it hold), after every stretch of at least BytesBetweenReports()
// bytes copied inside a part (never more than kMaxBytesBetweenReports), and once more when
// the last part is complete (part == partCount, bytesDone == bytesTotal); with those same
// numbers again after the join script and while the run writes its last file, so that a
// cancel is heard until the run is complete. Bytes done never decrease. An answer Cancel
// stops the run at once: it removes the parts, the script and any other file it wrote.
class SplitProgress {
public:
    virtual ~SplitProgress() = default;

    // The fewest bytes copied between two reports inside a part; a larger value than
    // kMaxBytesBetweenReports counts as that. 0 asks for a report after every step of the
    // copy (at most kMaxBytesBetweenReports, and the end of each part).
    virtual std::uint64_t BytesBetweenReports() const { return kMaxBytesBetweenReports; }

    virtual ProgressAnswer OnProgress(const SplitProgressReport& report) = 0;
};

}  // namespace tessaron
