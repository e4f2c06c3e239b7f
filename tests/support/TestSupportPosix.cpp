/*
 * Implements the test helpers that need POSIX or Linux calls: temporary folders, counts read from
 * /proc, and work done in a forked child. RunInChild carries the body's string back over a pipe
 * and gives nullopt when the child ends abnormally; RunUnderFileSizeLimit builds on it.
 * LimitFileSize, PrivateMounts and MountExtentSharingImage change the calling process itself, so
 * they belong inside such a body, where the change ends with the child.
 */
#include "TestSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <thread>

// The helpers that only POSIX systems have: processes forked, mounts, descriptors listed.
namespace tessaron::test {

std::string DefaultTempBase() {
    const char* base = std::getenv("TMPDIR");
    // A TMPDIR that is set but empty counts as unset; otherwise the folders would be made in the
    // root.
    return std::string(base && *base ? base : "/tmp");
}

TempDir::TempDir(const std::string& base) {
    std::string templ = base + "/tessaron-test-XXXXXX";
    // mkdtemp replaces the six X's in place, so it needs this writable string, which then holds
    // the real name.
    if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed in " + base);
    m_path = templ;
}

bool PathExists(const std::string& path) {
    struct stat st;
    // lstat looks at a symbolic link itself, so a link whose target is gone still counts as
    // present.
    return lstat(path.c_str(), &st) == 0;
}

int OpenDescriptorCount() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.') ++count;
        }
        closedir(dir);
        --count;  // the descriptor of the listing itself
    }
    return count;
}

int ThreadCount() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.') ++count;
        }
        closedir(dir);
    }
    return count;
}

int ThreadCountOnceDownTo(int expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int count = ThreadCount();
    // A count at or below the target returns at once; one still too high at the deadline is
    // returned as it is.
    while (count > expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        count = ThreadCount();
    }
    return count;
}

std::optional<std::string> RunInChild(const std::function<std::string()>& body) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) {
        close(out[0]);
        close(out[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(out[0]);
        std::string result;
        int status = 0;
        // An exception that left the body would unwind into the child's copy of the running test.
        try {
            result = body();
        } catch (const std::exception& e) {
            result = std::string("exception: ") + e.what();
        } catch (...) {
            result = "exception";
        }
        for (std::size_t done = 0; done < result.size();) {
            const ssize_t n = write(out[1], result.data() + done, result.size() - done);
            if (n <= 0) {
                // A nonzero status makes the parent drop the cut-off text and return nullopt.
                status = 1;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        // _exit does not flush output buffers copied from the parent, whose text would otherwise
        // appear twice.
        _exit(status);
    }
    // While the parent held its own write end, read would never return 0. Reading comes before
    // waitpid because a result larger than the pipe's buffer blocks the child until it is read.
    close(out[1]);
    std::string result;
    char chunk[4096];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        result.append(chunk, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return result;
}

bool LimitFileSize(std::uint64_t bytes) {
    // With the hard limit lowered too, an unprivileged process cannot raise it again.
    const rlimit limit{bytes, bytes};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

std::optional<std::string> RunUnderFileSizeLimit(std::uint64_t bytes,
                                                 const std::function<std::string()>& body) {
    return RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        if (!LimitFileSize(bytes)) return std::string("no limit");
        return body();
    });
}

bool PrivateMounts() {
    // The new namespace starts as a copy that may still share mount events with the old one;
    // making / private recursively cuts that tie.
    return unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

std::optional<std::string> MountExtentSharingImage(const std::string& image,
                                                   const std::string& mountPoint) {
    if (std::system("command -v mkfs.xfs >/dev/null") != 0) return "mkfs.xfs is not installed";
    if (geteuid() != 0) return "mounting a file system image needs root";
    if (!PrivateMounts()) return "no mount namespace here";
    const int fd = open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool sized = fd >= 0 && ftruncate(fd, off_t{512} << 20) == 0;
    if (fd >= 0) close(fd);
    if (!sized ||
        std::system(("mkfs.xfs -q -m reflink=1 " + image + " >/dev/null 2>&1").c_str()) != 0)
        return "mkfs.xfs cannot make a file system with shared extents";
    if (std::system(("mount -o loop " + image + " " + mountPoint + " 2>/dev/null").c_str()) != 0)
        return "this machine does not allow mounting a loop device";
    return std::nullopt;
}

}  // namespace tessaron::test
