#include "platform/StandardStreams.h"

namespace tessaron {

// A file of this layer is a Windows handle, never a descriptor number of the C library, so
// no file that a run opens can take the place of a standard stream the program was started
// without; writes to such a stream fail and are lost as on the null device.
bool OpenMissingStandardStreams() noexcept {
    return true;
}

}  // namespace tessaron
