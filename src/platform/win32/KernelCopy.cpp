#include "platform/KernelCopy.h"

namespace tessaron {

// Windows has no copy between two open files that takes a range: the buffer is the copy.
std::uint64_t KernelCopyStep(File&, File&, std::uint64_t) {
    return 0;
}

}  // namespace tessaron
