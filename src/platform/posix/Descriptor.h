#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/File.h"
#include "platform/FileException.h"

// What the POSIX side of the file layer shares between its files: a descriptor owned until
// it is handed over, the failure of a system call, a file's identity and stamp, its lock.
namespace tessaron::posix {

// Owns a descriptor until it is handed over; closes it when an open fails half-way.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// The file failure of the system error `err`, with the path it concerns when it has one.
[[noreturn]] inline void ThrowErrno(int err, std::optional<std::string> path) {
    throw FileException(ClassifyErrno(err), err, std::move(path));
}

inline FileId IdOf(const struct stat& st) {
    return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

inline FileStamp StampOf(const struct stat& st) {
    const auto nanoseconds = [](const timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    };
    return FileStamp{static_cast<std::uint64_t>(st.st_size), nanoseconds(st.st_mtim),
                     nanoseconds(st.st_ctim)};
}

// Takes a lock over the whole file, to its end however far it grows: a shared one lets
// other readers in and keeps writers out; an exclusive one keeps everybody out. An
// open-file-description lock conflicts with every other open of the file, in this process
// or another, that asks for a lock. False, with errno set, when it is refused.
inline bool LockWholeFile(int fd, bool exclusive) {
    struct flock lock {};
    lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace tessaron::posix
