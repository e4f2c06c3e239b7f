#include "split/PartRange.h"

#include <algorithm>

namespace tessaron {

PartRange PartRangeOf(std::uint64_t partBytes, std::uint64_t sourceBytes, std::int32_t index) {
    if (index < 0) return {};
    // Parts that start at or past the source's end are empty; the division keeps the
    // product of index and part bytes from wrapping.
    const auto i = static_cast<std::uint64_t>(index);
    if (partBytes != 0 && i > sourceBytes / partBytes) return {sourceBytes, 0};
    const std::uint64_t offset = i * partBytes;
    return {offset, std::min(partBytes, sourceBytes - offset)};
}

PartRange PartRangeOf(const SplitSettings& s, std::int32_t index) {
    const auto partBytes = static_cast<std::uint64_t>(std::max<std::int32_t>(s.m_nPartBytes, 0));
    return PartRangeOf(partBytes, s.m_qwSourceLength, index);
}

}  // namespace tessaron
