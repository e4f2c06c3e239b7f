#pragma once

#include <optional>
#include <string>

#include "checksum/HashPool.h"
#include "plan/SplitSettings.h"
#include "platform/Path.h"
#include "split/SplitRun.h"

namespace tessaron::cli {

// The checksum file of a split, DEST.sha256, computed while the split runs: one thread
// hashes the whole source from its start, and others hash the stretch of the source that
// each part of the plan receives, reading it again from the page cache beside the kernel's
// copy. The digest of a part is therefore the digest of the bytes the run copies into it.
class SplitChecksums {
public:
    // Starts hashing the source of `planned`, whose plan is the one the run will cut.
    explicit SplitChecksums(const SplitSettings& planned);
    // Stops what is still being hashed.
    ~SplitChecksums();
    SplitChecksums(const SplitChecksums&) = delete;
    SplitChecksums& operator=(const SplitChecksums&) = delete;

    // After a run of `s` that wrote every part and its script: waits for the hashes and
    // writes DEST.sha256, one line per part and then the source's under its name. The file
    // is created like the script: never the source or a part of this run under another
    // name. False when the source was written to meanwhile (nothing is written then);
    // failures leave as FileException, as the script's do.
    bool Write(const SplitSettings& s);

    static std::string PathFor(const SplitSettings& s) { return ChecksumFilePath(s); }

private:
    void HashParts(const SplitSettings& s);

    std::optional<HashPool> m_pool;
    std::int32_t m_partBytes = 0;
    std::int32_t m_partCount = 0;
    std::optional<PathInfo> m_stamp;  // the source when hashing began
};

}  // namespace tessaron::cli
