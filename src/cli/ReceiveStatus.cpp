/*
 * Turns each progress report of the receiving side into a TransferState for the status line, and
 * tells the reporting side through the return value whether to go on.
 */
#include "cli/ReceiveStatus.h"

#include "platform/CancelSignals.h"
#include "platform/Path.h"
#include "receive/ShownName.h"

namespace tessaron::cli {

namespace {

// How the plain lines name a pass of the receiving side.
const char* PassName(ReceivePass pass) {
    switch (pass) {
        case ReceivePass::Checking:
            return "checking";
        case ReceivePass::Joining:
            return "joining";
    }
    // An empty name makes the plain lines leave the pass out.
    return "";
}

}  // namespace

ProgressAnswer ReceiveStatus::OnProgress(const ReceiveProgressReport& report) {
    // Comes before the null test, so that a run that shows nothing can still be cancelled.
    if (CancelSignals::Received() != 0) return ProgressAnswer::Cancel;
    if (m_line == nullptr) return ProgressAnswer::Continue;
    TransferState state;
    state.name = ShownName(FileNameOf(report.path));
    state.fileNumber = report.file;
    state.filesDone = report.filesDone;
    state.filesTotal = report.fileCount;
    state.bytesDone = report.bytesDone;
    state.bytesTotal = report.bytesTotal;
    state.countsFiles = report.rebuiltFileAmong;
    state.pass = PassName(report.pass);
    m_line->Update(state);
    return ProgressAnswer::Continue;
}

}  // namespace tessaron::cli
