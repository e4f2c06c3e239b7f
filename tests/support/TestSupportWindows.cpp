/*
 * Finds a temporary base path, makes a fresh randomly named folder under it, and tells whether a
 * path names an entry.
 */
#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>

#include "TestSupport.h"

// The helpers whose POSIX form has no Windows counterpart in the standard library.
namespace tessaron::test {

std::string DefaultTempBase() {
    const std::u8string base = std::filesystem::temp_directory_path().generic_u8string();
    // Copying the bytes turns char8_t into char and keeps the UTF-8. The loop below leaves the
    // slash of a root such as C:/.
    std::string path(base.begin(), base.end());
    while (path.size() > 3 && path.back() == '/') path.pop_back();
    return path;
}

TempDir::TempDir(const std::string& base) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = base + "/tessaron-test-";
        for (int i = 0; i < 8; ++i) name += kDigits[random() % 36];
        std::error_code ec;
        // False without an error means the name was taken, so another is drawn.
        if (std::filesystem::create_directory(Utf8Path(name), ec)) {
            m_path = name;
            return;
        }
        if (ec) break;
    }
    throw std::runtime_error("cannot make a temporary folder in " + base);
}

bool PathExists(const std::string& path) {
    std::error_code ec;
    // The link itself is examined, so a dangling one counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(Utf8Path(path), ec));
}

}  // namespace tessaron::test
