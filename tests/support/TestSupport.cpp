#include "TestSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <stdexcept>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tessaron::test {

TempDir::TempDir()
    : TempDir([] {
          const char* base = std::getenv("TMPDIR");
          return std::string(base && *base ? base : "/tmp");
      }()) {}

TempDir::TempDir(const std::string& base) {
    std::string templ = base + "/tessaron-test-XXXXXX";
    if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed in " + base);
    m_path = templ;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Give back write permission first so that a test that made a folder read-only still
    // leaves nothing behind.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    }
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

void PlaceSource(SplitSettings& s, const TempDir& folder, const std::string& content,
                 const std::string& sourceName, const std::string& destName) {
    s.m_strSourceName = sourceName;
    s.m_strSourcePath = folder / sourceName;
    s.m_strDestName = destName;
    s.m_strDestPath = folder / destName;
    WriteFileBytes(s.m_strSourcePath, content);
    s.m_dwFileSize = static_cast<std::uint32_t>(content.size());
}

std::string Suffix(int n) {
    return {'.', static_cast<char>('a' + n / 26), static_cast<char>('a' + n % 26)};
}

LocaleGuard::LocaleGuard() : m_cLocale(std::setlocale(LC_ALL, nullptr)) {}

LocaleGuard::~LocaleGuard() {
    // The global C++ locale first: making a named locale global sets the C locale too.
    std::locale::global(m_global);
    std::setlocale(LC_ALL, m_cLocale.c_str());
}

WorkingFolderGuard::WorkingFolderGuard(const std::string& folder)
    : m_before(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

WorkingFolderGuard::~WorkingFolderGuard() {
    std::error_code ec;
    std::filesystem::current_path(m_before, ec);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

bool PathExists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string PatternBytes(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x & 0xFF);
    }
    return bytes;
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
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
                status = 1;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        _exit(status);
    }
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

bool PrivateMounts() {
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

MessageAnswer RecordingMessages::ShowMessage(const Message& message, MessageKind kind) {
    shown.push_back({message.text, kind});
    if (kind != MessageKind::WarningYesNo) return MessageAnswer::Ok;
    if (m_answers.empty()) return MessageAnswer::No;
    MessageAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

}  // namespace tessaron::test
