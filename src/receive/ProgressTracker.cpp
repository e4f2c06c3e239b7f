/*
 * Keeps one byte count over several files: Begin starts a file, each step replaces that file's
 * count, and End folds it into the sum of the files before.
 */
#include "receive/ProgressTracker.h"

#include <algorithm>

namespace tessaron {

ProgressTracker::ProgressTracker(ReceiveProgress* observer, std::int64_t files, std::uint64_t bytes)
    : m_observer(observer), m_files(files), m_bytesTotal(bytes) {}

bool ProgressTracker::Begin(const std::string& path, std::int64_t fileNumber) {
    m_path = path;
    m_file = fileNumber;
    m_filesDone = fileNumber - 1;
    m_inFile = 0;
    return Reached(0);
}

bool ProgressTracker::End() {
    // Once a file of 10 bytes has ended, a step at 3 in the next one reports 13.
    m_beforeFile += m_inFile;
    m_inFile = 0;
    m_filesDone = m_file;
    return Report();
}

bool ProgressTracker::Reached(std::uint64_t doneInFile) {
    m_inFile = doneInFile;
    return Report();
}

bool ProgressTracker::Report() {
    // After a Cancel the observer is not called again, even by Begin or End.
    if (m_cancelled) return false;
    if (m_observer == nullptr) return true;
    // A file that grew since it was counted does not take the bytes past their total.
    const ReceiveProgressReport report{
        m_path,      m_file, m_filesDone, m_files, std::min(m_beforeFile + m_inFile, m_bytesTotal),
        m_bytesTotal};
    m_cancelled = m_observer->OnProgress(report) == ProgressAnswer::Cancel;
    return !m_cancelled;
}

}  // namespace tessaron
