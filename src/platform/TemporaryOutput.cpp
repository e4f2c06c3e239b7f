#include "platform/TemporaryOutput.h"

#include "platform/FileException.h"

// The steps of publishing that are the same on every system.
namespace tessaron {

void TemporaryOutput::Close() {
    try {
        m_file.Close();
    } catch (const FileException& e) {
        // A failure of close may mean that the data were not stored: the output's.
        throw FileException(e.cause(), e.osError(), m_output);
    }
}

PublishResult TemporaryOutput::Linked() {
    m_published = true;
    try {
        Close();
    } catch (const FileException&) {
        RemoveIfSameFile(m_output, m_id);
        throw;
    }
    return PublishResult::Done;
}

}  // namespace tessaron
