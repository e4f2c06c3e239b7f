// A library that a test preloads into the program to make its copy slow, as on a slow
// medium: while the file named by TESSARON_SLOW_COPY_RATE_FILE holds a number of bytes a
// second, every copy between files and every write to a regular file takes as long as that
// rate allows (at most a tenth of a second's worth per call), so that a split lasts seconds
// and its progress window moves. Without the file, or the variable, it changes nothing.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

namespace {

// The rate that the file holds now; 0 for none.
long Rate() {
    static const char* const path = std::getenv("TESSARON_SLOW_COPY_RATE_FILE");
    if (!path) return 0;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[32] = {};
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    return n > 0 ? std::strtol(text, nullptr, 10) : 0L;
}

bool IsRegular(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

size_t Bounded(size_t count, long rate) {
    const size_t most = static_cast<size_t>(rate / 10 > 0 ? rate / 10 : 1);
    return count < most ? count : most;
}

void Wait(ssize_t bytes, long rate) {
    if (bytes <= 0) return;
    const long long nanos = static_cast<long long>(bytes) * 1'000'000'000LL / rate;
    timespec pause{static_cast<time_t>(nanos / 1'000'000'000LL),
                   static_cast<long>(nanos % 1'000'000'000LL)};
    while (nanosleep(&pause, &pause) != 0) {
    }
}

}  // namespace

extern "C" ssize_t copy_file_range(int in, off_t* inOffset, int out, off_t* outOffset, size_t count,
                                   unsigned flags) {
    using Real = ssize_t (*)(int, off_t*, int, off_t*, size_t, unsigned);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "copy_file_range"));
    const long rate = Rate();
    if (rate <= 0) return real(in, inOffset, out, outOffset, count, flags);
    const ssize_t n = real(in, inOffset, out, outOffset, Bounded(count, rate), flags);
    Wait(n, rate);
    return n;
}

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
    using Real = ssize_t (*)(int, const void*, size_t);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "write"));
    if (!IsRegular(fd)) return real(fd, bytes, count);
    const long rate = Rate();
    if (rate <= 0) return real(fd, bytes, count);
    const ssize_t n = real(fd, bytes, Bounded(count, rate));
    Wait(n, rate);
    return n;
}
