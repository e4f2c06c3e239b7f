#pragma once

#include <cstdint>
#include <string>

#include "SetFiles.h"
#include "TestSupport.h"
#include "receive/ReceiveProgress.h"
#include "receive/ReceivedSet.h"

namespace tessaron::test {

// The source "src.bin" (`source`) and its set of parts of 100 bytes with the checksum file
// (WriteSet), in `folder`; returns the plan that cut them, as a split of it into "p" would
// be planned again.
SplitSettings WriteSourceAndSet(const std::string& folder, const std::string& source);

// The set read from `folder`/p.bat; fails the test when it cannot be read.
ReceivedSet SetIn(const std::string& folder);

// Answers Cancel at its `cancelAt`-th report (from 1; 0: never), and counts the reports.
class CancelAt : public ReceiveProgress {
public:
    explicit CancelAt(int cancelAt = 0) : m_cancelAt(cancelAt) {}
    ProgressAnswer OnProgress(const ReceiveProgressReport& report) override;

    int reports = 0;
    std::uint64_t lastBytesDone = 0;

private:
    int m_cancelAt;
};

}  // namespace tessaron::test
