#include "cli/ReceiveStatus.h"

#include <algorithm>
#include <filesystem>

#include "cli/CancelSignals.h"

namespace tessaron::cli {

ReceiveStatus::ReceiveStatus(StatusLine* line, std::int64_t files, std::uint64_t bytes)
    : m_line(line) {
    m_state.filesTotal = files;
    m_state.bytesTotal = bytes;
}

void ReceiveStatus::Begin(const std::string& path, std::int64_t fileNumber) {
    m_state.name = std::filesystem::path(path).filename().string();
    m_state.fileNumber = fileNumber;
    m_state.filesDone = fileNumber - 1;
    m_inFile = 0;
    Reached(0);
}

void ReceiveStatus::End() {
    m_beforeFile += m_inFile;
    m_inFile = 0;
    m_state.filesDone = m_state.fileNumber;
    m_state.bytesDone = m_beforeFile;
    if (m_line) m_line->Update(m_state);
}

void ReceiveStatus::BeginWhole(const std::string& path) {
    m_state.name = std::filesystem::path(path).filename().string();
    m_state.filesDone = m_state.filesTotal;
    m_inFile = 0;
    Reached(0);
}

bool ReceiveStatus::Cancelled() {
    return CancelSignals::Received() != 0;
}

bool ReceiveStatus::Reached(std::uint64_t doneInFile) {
    if (Cancelled()) return false;
    m_inFile = doneInFile;
    // A file that grew since it was counted does not take the bytes past their total.
    m_state.bytesDone = std::min(m_beforeFile + doneInFile, m_state.bytesTotal);
    if (m_line) m_line->Update(m_state);
    return true;
}

}  // namespace tessaron::cli
