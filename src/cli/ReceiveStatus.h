#pragma once

#include <cstdint>
#include <string>

#include "checksum/FileHash.h"
#include "cli/StatusLine.h"
#include "platform/FileCopy.h"

namespace tessaron::cli {

// Watches join and verify from the terminal while they read and copy files one after
// another: shows the file being worked on and the bytes done of all on the status line
// (or as plain lines), and stops the hash or copy under way once a cancel signal has come
// (see CancelSignals).
class ReceiveStatus : public HashObserver, public CopyObserver {
public:
    // `files` files of `bytes` bytes in all will be worked on; no line: nothing is shown.
    ReceiveStatus(StatusLine* line, std::int64_t files, std::uint64_t bytes);

    // The next file, `fileNumber` from 1, named without its folder.
    void Begin(const std::string& path, std::int64_t fileNumber);
    // The file begun last is done.
    void End();
    // After every file: the one made of them all, `path`, is read back.
    void BeginWhole(const std::string& path);

    bool OnHashed(std::uint64_t done) override { return Reached(done); }
    bool OnChunk(std::uint64_t done) override { return Reached(done); }

    static bool Cancelled();

private:
    bool Reached(std::uint64_t doneInFile);

    StatusLine* m_line;
    TransferState m_state;
    std::uint64_t m_beforeFile = 0;  // the bytes of the files before the current one
    std::uint64_t m_inFile = 0;
};

}  // namespace tessaron::cli
