#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "checksum/HashPool.h"
#include "platform/File.h"

namespace tessaron {

// A file to hash, how it is opened (ReadDenyWrite, or ReadNoLink for a name from outside
// that must not lead elsewhere), and the lane of a medium that serves one reader fastest:
// the files of one lane are read one at a time.
struct FileToHash {
    std::string path;
    OpenMode mode = OpenMode::ReadDenyWrite;
    std::optional<std::uint64_t> lane = std::nullopt;
};

// Where a run of HashFiles stands.
struct HashFilesProgress {
    std::uint64_t bytesHashed = 0;  // of all files, counted in steps of the hash
    std::size_t filesReported = 0;  // the files given to OnFileHashed so far
};

// Hears of HashFiles on the thread that called it.
class HashFilesObserver {
public:
    virtual ~HashFilesObserver() = default;
    // At the start, and once for every step of a hash (at most kHashStep bytes) and every
    // file's result, so that a file read to its end always gives the same number of calls;
    // returning false cancels the run.
    virtual bool OnHashProgress(const HashFilesProgress& progress) = 0;
    // File `index` of the list is done, failed, or was cancelled, and every file before it
    // has been reported.
    virtual void OnFileHashed(std::size_t index, const HashPool::Result& result) = 0;
};

enum class HashFilesEnd { Done, Cancelled };

// Hashes every file of `files` to its end, each read once, on as many threads as
// HashThreadsFor gives for the files without a lane and one for each lane: the files of a
// lane one after another in the order of `files`, the others at once, the largest first so
// that the longest stream starts at once. The results reach the observer in the order of
// `files`, each as soon as it and those before it are known. Returns Done when every file
// was reported, Cancelled when the observer cancelled the run (the files not reported by
// then are not); every thread has ended by the time it returns. A failure of a file
// (missing, unreadable) is its result, not the run's.
HashFilesEnd HashFiles(std::span<const FileToHash> files, HashFilesObserver& observer);

}  // namespace tessaron
