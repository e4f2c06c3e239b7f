#include "platform/KernelCopy.h"

#include <unistd.h>

#include <cerrno>

namespace tessaron {

std::uint64_t KernelCopyStep(File& source, File& target, std::uint64_t atMost) {
    for (;;) {
        const ssize_t n = ::copy_file_range(source.Descriptor(), nullptr, target.Descriptor(),
                                            nullptr, atMost, 0);
        if (n < 0 && errno == EINTR) continue;
        // Refused (another file system, a file that is not plain, a kernel without the
        // call), failed, or nothing more to copy.
        return n > 0 ? static_cast<std::uint64_t>(n) : 0;
    }
}

}  // namespace tessaron
