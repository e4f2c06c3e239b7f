#include "split/PartSuffix.h"

namespace tessaron {

void PartSuffix::Advance() {
    ++m_last;
    if (m_last > 'z') {
        ++m_middle;
        m_last = 'a';
    }
}

std::string PartSuffix::Text() const {
    return std::string{'.', m_middle, m_last};
}

}  // namespace tessaron
