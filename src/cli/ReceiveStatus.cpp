#include "cli/ReceiveStatus.h"

#include <filesystem>

#include "cli/CancelSignals.h"
#include "receive/ShownName.h"

namespace tessaron::cli {

ProgressAnswer ReceiveStatus::OnProgress(const ReceiveProgressReport& report) {
    if (CancelSignals::Received() != 0) return ProgressAnswer::Cancel;
    if (m_line == nullptr) return ProgressAnswer::Continue;
    TransferState state;
    state.name = ShownName(std::filesystem::path(report.path).filename().string());
    state.fileNumber = report.file;
    state.filesDone = report.filesDone;
    state.filesTotal = report.fileCount;
    state.bytesDone = report.bytesDone;
    state.bytesTotal = report.bytesTotal;
    m_line->Update(state);
    return ProgressAnswer::Continue;
}

}  // namespace tessaron::cli
