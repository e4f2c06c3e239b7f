/*
 * Reads lines from a string or standard input, and gathers output text until Flush(), the size
 * limit or the destructor sends it to the process's stream.
 */
#include "cli/TextStreams.h"

#include "platform/Terminal.h"

namespace tessaron::cli {

namespace {

// Text held beyond this is written out before more is taken.
constexpr std::size_t kHeldBytes = 4096;

}  // namespace

bool StringIn::ReadLine(std::string& line) {
    if (m_at >= m_text.size()) return false;
    const std::size_t end = m_text.find('\n', m_at);
    line = m_text.substr(m_at, end == std::string::npos ? std::string::npos : end - m_at);
    // "a\n" yields "a" and then the end, with no empty last line.
    m_at = end == std::string::npos ? m_text.size() : end + 1;
    return true;
}

StandardOut::~StandardOut() {
    Flush();
}

bool StandardOut::Flush() {
    if (!m_held.empty() && !m_failed) {
        m_failed =
            !WriteStandardStream(m_error ? StandardStream::Error : StandardStream::Output, m_held);
    }
    // Dropped even after a failure, which is never reset, so later text is discarded too.
    m_held.clear();
    return !m_failed;
}

void StandardOut::Put(std::string_view text) {
    if (m_held.size() + text.size() > kHeldBytes) Flush();
    m_held += text;
}

bool StandardIn::ReadLine(std::string& line) {
    return ReadStandardInputLine(line);
}

}  // namespace tessaron::cli
