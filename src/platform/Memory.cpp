#include "platform/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace tessaron {

void AdviseLargeBuffer(void* buffer, std::size_t size) noexcept {
#ifdef MADV_HUGEPAGE
    constexpr std::size_t kWorthIt = std::size_t{8} << 20;  // below this, faults are few
    if (buffer == nullptr || size < kWorthIt) return;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) return;
    const auto page = static_cast<std::uintptr_t>(pageSize);
    // madvise takes whole pages: advise the pages that lie entirely inside the buffer.
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer);
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = (begin + size) / page * page;
    if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)buffer;
    (void)size;
#endif
}

}  // namespace tessaron
