#include "cli/SplitStatus.h"

#include "platform/CancelSignals.h"
#include "platform/Path.h"

namespace tessaron::cli {

ProgressAnswer SplitStatus::OnProgress(const SplitProgressReport& report) {
    if (CancelSignals::Received() != 0) return ProgressAnswer::Cancel;
    // The parts before the current one are done; all of them once the last is complete.
    const bool allDone = report.part == report.partCount && report.bytesDone == report.bytesTotal;
    TransferState state;
    state.name = FileNameOf(report.partPath);
    state.fileNumber = report.part;
    state.filesTotal = report.partCount;
    state.filesDone = allDone ? report.partCount : report.part - 1;
    state.bytesDone = report.bytesDone;
    state.bytesTotal = report.bytesTotal;
    m_line.Update(state);
    return ProgressAnswer::Continue;
}

}  // namespace tessaron::cli
