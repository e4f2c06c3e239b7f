#pragma once

#include <cstdint>
#include <string>

#include "checksum/FileHash.h"
#include "platform/FileCopy.h"
#include "receive/ReceiveProgress.h"

namespace tessaron {

// Turns the steps of the hashes and copies of one join, verify or re-cut check into the
// reports of its observer, one file after another, and remembers a Cancel: every hash or
// copy after it stops at once.
class ProgressTracker : public HashObserver, public CopyObserver {
public:
    // `files` files of `bytes` bytes in all will be read; no observer: nobody watches.
    ProgressTracker(ReceiveProgress* observer, std::int64_t files, std::uint64_t bytes);

    // The next file, `fileNumber` from 1. False when the observer cancelled.
    bool Begin(const std::string& path, std::int64_t fileNumber);
    // The file begun last is done. False when the observer cancelled.
    bool End();

    bool OnHashed(std::uint64_t done) override { return Reached(done); }
    bool OnChunk(std::uint64_t done) override { return Reached(done); }

    bool cancelled() const { return m_cancelled; }

private:
    bool Reached(std::uint64_t doneInFile);
    bool Report();

    ReceiveProgress* m_observer;
    std::string m_path;
    std::int64_t m_file = 0;
    std::int64_t m_filesDone = 0;
    std::int64_t m_files;
    std::uint64_t m_bytesTotal;
    std::uint64_t m_beforeFile = 0;  // the bytes of the files before the current one
    std::uint64_t m_inFile = 0;
    bool m_cancelled = false;
};

}  // namespace tessaron
