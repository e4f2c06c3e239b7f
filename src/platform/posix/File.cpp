#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/FileException.h"
#include "platform/posix/Descriptor.h"

namespace tessaron {

// Offsets and lengths pass to the system in 64 bits, also where `long` has 32 (the build
// asks for the wide file interface there).
static_assert(sizeof(off_t) == 8, "off_t must hold every file offset");

namespace {

using posix::IdOf;
using posix::StampOf;
using posix::ThrowErrno;
using PendingDescriptor = posix::Descriptor;

// Whether `mode` opens a file to write it (creating it when missing).
bool Writes(OpenMode mode) {
    return mode == OpenMode::CreateExclusive || mode == OpenMode::HoldExclusive;
}

// Takes the share-mode lock over the whole file: readers share it and keep writers out; a
// writer keeps everybody out.
void LockShareMode(int fd, OpenMode mode, const std::string& path) {
    if (posix::LockWholeFile(fd, Writes(mode))) return;
    const int err = errno;
    if (err == EAGAIN || err == EACCES) throw FileException(FileCause::SharingViolation, err, path);
    ThrowErrno(err, path);
}

// open(2) that waits, as a blocking open does, while another program holds a lease on the
// file: without blocking, such an open fails with EWOULDBLOCK at once, after it has asked the
// holder to give the lease up. The system breaks a lease that is not given up after its
// lease-break time (45 seconds by default); the wait ends a little after that.
int OpenWaitingForLeases(const std::string& path, int flags) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(90);
    auto pause = milliseconds(1);
    for (;;) {
        const int fd = ::open(path.c_str(), flags, 0666);
        if (fd >= 0 || (errno != EINTR && errno != EWOULDBLOCK)) return fd;
        if (errno == EWOULDBLOCK) {
            if (steady_clock::now() >= deadline) return -1;
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, milliseconds(20));
        }
    }
}

void EmptyFile(int fd, const std::string& path) {
    int rc;
    do {
        rc = ::ftruncate(fd, 0);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) ThrowErrno(errno, path);
}

// Reads until `count` bytes are in or the file ends, making the call again when a signal
// interrupts it; `call(done)` reads the bytes from `done` on. Failures carry no path.
template <typename Call>
std::size_t ReadFully(std::size_t count, Call&& call) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = call(done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, std::nullopt);
        }
        if (n == 0) break;  // end of the file
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace

File::~File() {
    Abort();
}

void File::Open(const std::string& path, OpenMode mode, std::span<const FileId> mustNotBe) {
    Abort();
    // Opened without blocking, so that a named pipe (or a device that waits for a line) is
    // refused at once by what the descriptor shows instead of holding the open until its
    // other end appears; the check cannot be raced by a name swapped after it. A part is
    // never opened with O_TRUNC: it is emptied only once it is known not to be a file that
    // must survive (the source, perhaps under another name).
    const bool reading = !Writes(mode);
    const int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                      (reading ? O_RDONLY : O_WRONLY | O_CREAT) |
                      (mode == OpenMode::ReadNoLink ? O_NOFOLLOW : 0);
    const int raw = OpenWaitingForLeases(path, flags);
    if (raw < 0) ThrowErrno(errno, path);
    PendingDescriptor fd(raw);

    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) ThrowErrno(errno, path);
    // A folder opens for reading on POSIX but is not a file one can split.
    if (S_ISDIR(st.st_mode)) ThrowErrno(EISDIR, path);
    // Only a regular file holds what a split reads or writes: a device swallows or invents
    // bytes, a pipe or a socket has no length to cut.
    // The refusal is ours, not the system's: it carries no system error code.
    if (!S_ISREG(st.st_mode)) throw FileException(FileCause::InvalidFile, 0, path);
    // The reads and writes that follow wait as they do on any file.
    const int status = ::fcntl(fd.get(), F_GETFL);
    if (status < 0 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0)
        ThrowErrno(errno, path);

    LockShareMode(fd.get(), mode, path);

    const FileId id = IdOf(st);
    if (std::find(mustNotBe.begin(), mustNotBe.end(), id) != mustNotBe.end())
        throw FileException(FileCause::SharingViolation, 0, path);

    if (mode == OpenMode::CreateExclusive && st.st_size != 0) EmptyFile(fd.get(), path);
    m_fd = fd.release();
    // Later failures (writes) name the file by its full path; a relative path is taken
    // against the current folder at the time of the open.
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    m_path = ec ? path : full.string();
}

std::size_t File::Read(void* buffer, std::size_t count) {
    if (count == 0) return 0;
    if (!IsOpen()) ThrowErrno(EBADF, std::nullopt);
    auto* bytes = static_cast<char*>(buffer);
    return ReadFully(count,
                     [&](std::size_t done) { return ::read(m_fd, bytes + done, count - done); });
}

std::size_t File::ReadAt(void* buffer, std::size_t count, std::uint64_t offset) const {
    if (count == 0) return 0;
    if (!IsOpen()) ThrowErrno(EBADF, std::nullopt);
    auto* bytes = static_cast<char*>(buffer);
    return ReadFully(count, [&](std::size_t done) {
        const std::uint64_t at = offset + done;
        if (at > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
            throw FileException(FileCause::BadSeek, EOVERFLOW, std::nullopt);
        return ::pread(m_fd, bytes + done, count - done, static_cast<off_t>(at));
    });
}

void File::Seek(std::uint64_t offset) {
    if (!IsOpen()) ThrowErrno(EBADF, std::nullopt);
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        throw FileException(FileCause::BadSeek, EOVERFLOW, std::nullopt);
    if (::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0) ThrowErrno(errno, std::nullopt);
}

void File::Truncate() {
    EmptyFile(m_fd, m_path);
}

void File::Write(const void* buffer, std::size_t count) {
    if (count == 0) return;
    if (!IsOpen()) ThrowErrno(EBADF, std::nullopt);
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    // Near a full disk a write stores part of the bytes and only the next call reports why
    // it can store no more.
    while (done < count) {
        const ssize_t n = ::write(m_fd, bytes + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, m_path);
        }
        if (n == 0) throw FileException(FileCause::DiskFull, 0, m_path);
        done += static_cast<std::size_t>(n);
    }
}

std::uint64_t File::GetLength64() const {
    if (!IsOpen()) ThrowErrno(EBADF, std::nullopt);
    // Measured by seeking to the end and back, which also gives the size of a device.
    const off_t here = ::lseek(m_fd, 0, SEEK_CUR);
    if (here < 0) ThrowErrno(errno, std::nullopt);
    const off_t end = ::lseek(m_fd, 0, SEEK_END);
    if (end < 0) ThrowErrno(errno, std::nullopt);
    if (::lseek(m_fd, here, SEEK_SET) < 0) ThrowErrno(errno, std::nullopt);
    return static_cast<std::uint64_t>(end);
}

FileId File::Identity() const {
    if (!IsOpen()) ThrowErrno(EBADF, std::nullopt);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) ThrowErrno(errno, std::nullopt);
    return IdOf(st);
}

FileStamp File::Stamp() const {
    if (!IsOpen()) ThrowErrno(EBADF, std::nullopt);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) ThrowErrno(errno, std::nullopt);
    return StampOf(st);
}

void File::Close() {
    if (!IsOpen()) return;
    const int fd = std::exchange(m_fd, -1);
    m_path.clear();
    // The descriptor is gone whatever close reports (it must not be closed twice); a
    // failure still means the file's data may not have been stored.
    if (::close(fd) != 0) ThrowErrno(errno, std::nullopt);
}

void File::Abort() noexcept {
    if (!IsOpen()) return;
    ::close(std::exchange(m_fd, -1));
    m_path.clear();
}

bool ReadAtKeepsPosition() {
    return true;  // pread
}

bool RemoveIfSameFile(const std::string& path, FileId id) noexcept {
    struct stat st {};
    // lstat: a link put in the file's place is not followed to what it points at.
    if (::lstat(path.c_str(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode) || IdOf(st) != id) return false;
    return ::unlink(path.c_str()) == 0;
}

void RemoveLeftoverName(const std::string& path, std::span<const FileId> keep) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENAMETOOLONG || errno == ENOTDIR) return;
        ThrowErrno(errno, path);
    }
    if (S_ISDIR(st.st_mode)) return;
    if (std::find(keep.begin(), keep.end(), IdOf(st)) != keep.end()) return;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowErrno(errno, path);
}

}  // namespace tessaron
