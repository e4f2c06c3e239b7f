#pragma once

#include "cli/StatusLine.h"
#include "receive/Verify.h"

namespace tessaron::cli {

// Watches join, verify and the checks of a re-cut part from the terminal: shows the file
// being read and the bytes done of all on the status line (or as plain lines), and answers
// Cancel once a cancel signal has come (see CancelSignals).
class ReceiveStatus : public VerifyObserver {
public:
    // No line: nothing is shown.
    explicit ReceiveStatus(StatusLine* line) : m_line(line) {}

    ProgressAnswer OnProgress(const ReceiveProgressReport& report) override;
    // A verify's files are shown by the command itself.
    void OnVerified(const VerifiedFile& file) override { (void)file; }

private:
    StatusLine* m_line;
};

}  // namespace tessaron::cli
