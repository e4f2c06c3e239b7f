#include "platform/TemporaryOutput.h"

#include <cstdio>
#include <random>
#include <string>

#include "platform/FileException.h"

// The steps of publishing that are the same on every system.
namespace tessaron {

std::string TemporaryOutput::RandomName() {
    static thread_local std::random_device random;
    char name[32];
    std::snprintf(name, sizeof name, ".tessaron-join-%08x", static_cast<unsigned>(random()));
    return name;
}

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
