#include "TestSupport.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tessaron::test {

TempDir::TempDir() : TempDir(DefaultTempBase()) {}

TempDir::~TempDir() {
    std::error_code ec;
    // Give back write permission first so that a test that made a folder read-only still
    // leaves nothing behind.
    for (auto it = std::filesystem::recursive_directory_iterator(Utf8Path(m_path), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    }
    std::filesystem::permissions(Utf8Path(m_path), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(Utf8Path(m_path), ec);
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
    std::ifstream in(Utf8Path(path), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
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
    for (const auto& entry : std::filesystem::directory_iterator(Utf8Path(folder))) {
        const std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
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
