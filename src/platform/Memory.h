#pragma once

#include <cstddef>

namespace tessaron {

// Asks the system to back a large buffer with huge pages where it can. A part buffer can
// hold hundreds of megabytes that are touched once per part; with ordinary pages the first
// pass over it costs one page fault every 4 KiB. Only a hint: nothing changes when the
// system declines.
void AdviseLargeBuffer(void* buffer, std::size_t size) noexcept;

}  // namespace tessaron
