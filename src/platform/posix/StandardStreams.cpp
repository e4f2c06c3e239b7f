#include "platform/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace tessaron {

bool OpenMissingStandardStreams() noexcept {
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is taken, and the ones below this stream are open by
        // now; should another number come back all the same, it is moved into place.
        const int fd = ::open("/dev/null", O_RDWR | O_NOCTTY);
        if (fd < 0) return false;
        if (fd != stream) {
            const bool moved = ::dup2(fd, stream) == stream;
            ::close(fd);
            if (!moved) return false;
        }
    }
    return true;
}

}  // namespace tessaron
