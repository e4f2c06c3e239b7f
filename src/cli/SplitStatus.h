#pragma once

#include "cli/StatusLine.h"
#include "split/SplitProgress.h"

namespace tessaron::cli {

// Watches a split run from the terminal: shows its progress on the status line (or as
// plain lines) and cancels it once a cancel signal has come (see CancelSignals). It asks to
// hear of every step of the copy, so that a cancel takes effect within one.
class SplitStatus : public SplitProgress {
public:
    explicit SplitStatus(StatusLine& line) : m_line(line) {}

    std::uint64_t BytesBetweenReports() const override { return 0; }
    ProgressAnswer OnProgress(const SplitProgressReport& report) override;

private:
    StatusLine& m_line;
};

}  // namespace tessaron::cli
