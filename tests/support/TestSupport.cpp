/*
 * Sets up what a split test needs and puts the process and the disk back afterwards. Sources are
 * written either whole or as sparse files with short markers, which are later looked up in the
 * parts by offset, so that big files need not be read through. Guard objects save a piece of
 * process state when made and restore it when destroyed, so they unwind in reverse order of
 * declaration.
 */
#include "TestSupport.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tessaron::test {

namespace {

// The `count` bytes at `offset` of the file at `path`, fewer where it ends.
std::string ReadAt(const std::string& path, std::uint64_t offset, std::size_t count) {
    // A file that cannot be opened gives an empty string, not an exception: seek and read then do
    // nothing and gcount() is 0. MissingMarkers relies on this to report a missing part as a
    // missing marker.
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

void MakeSparseSource(const std::string& path, std::uint64_t length,
                      const std::vector<Marker>& markers) {
    // resize_file needs an existing file, and emptying it first makes everything outside the
    // markers read as zeros.
    WriteFileBytes(path, "");
    std::filesystem::resize_file(path, length);
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    for (const Marker& m : markers) {
        file.seekp(static_cast<std::streamoff>(m.offset));
        file.write(m.text.data(), static_cast<std::streamsize>(m.text.size()));
    }
    // Stream errors stick, so one check after closing covers the opening, every marker and the
    // final flush.
    file.close();
    if (!file) throw std::runtime_error("cannot write the sparse source " + path);
}

// The offsets depend on the text lengths: the 12 bytes of "[below 2^32]" end right before 2^32,
// and the 8 of "[at end]" with the file. The two "across" texts leave 5 bytes in the earlier part.
std::vector<Marker> FiveGiBMarkers() {
    constexpr std::uint64_t k4GiB = std::uint64_t{1} << 32;
    return {
        {0, "[start of the source]"},
        {2000000000 - 5, "[across aa|ab]"},
        {4000000000 - 5, "[across ab|ac]"},
        {k4GiB - 12, "[below 2^32]"},
        {k4GiB, "[at 2^32]"},
        {kFiveGiB - 8, "[at end]"},
    };
}

std::string MissingMarkers(const std::vector<std::string>& files, std::uint64_t partBytes,
                           const std::vector<Marker>& markers) {
    std::string missing;
    for (const Marker& m : markers) {
        // A marker across a boundary is read from both parts.
        std::string found;
        // Each round takes what one part can give. With 2,000,000,000-byte parts, the 14-byte
        // marker at 1,999,999,995 takes 5 bytes from part 0, then 9 from the start of part 1.
        // `partBytes` must not be 0.
        for (std::uint64_t at = m.offset; found.size() < m.text.size();) {
            const std::uint64_t part = at / partBytes;
            if (part >= files.size()) break;
            const std::uint64_t inPart = at % partBytes;
            const auto want = static_cast<std::size_t>(
                std::min<std::uint64_t>(m.text.size() - found.size(), partBytes - inPart));
            const std::string bytes = ReadAt(files[part], inPart, want);
            found += bytes;
            // Going on after a short read would join bytes from beyond the gap.
            if (bytes.size() < want) break;
            at += want;
        }
        if (found != m.text) {
            missing += m.text + " at " + std::to_string(m.offset) + ": \"" + found + "\"\n";
        }
    }
    return missing;
}

TempDir::TempDir() : TempDir(DefaultTempBase()) {}

TempDir::~TempDir() {
    // A destructor must not throw, so every call here reports to `ec`, and failures are ignored.
    std::error_code ec;
    // Give back write permission first so that a test that made a folder read-only still
    // leaves nothing behind.
    for (auto it = std::filesystem::recursive_directory_iterator(Utf8Path(m_path), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // The iterator enters a folder only on the next increment, after access was granted.
        // Symlinks are left out because the change would reach their target, perhaps outside this
        // folder.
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
    s.m_qwSourceLength = static_cast<std::uint32_t>(content.size());
}

// Valid for 0 to 675. For example, 27 / 26 = 1 and 27 % 26 = 1 give ".bb".
std::string Suffix(int n) {
    return {'.', static_cast<char>('a' + n / 26), static_cast<char>('a' + n % 26)};
}

// A null locale only asks for the current name; it is copied because later setlocale calls may
// overwrite it.
LocaleGuard::LocaleGuard() : m_cLocale(std::setlocale(LC_ALL, nullptr)) {}

LocaleGuard::~LocaleGuard() {
    // The global C++ locale first: making a named locale global sets the C locale too.
    std::locale::global(m_global);
    std::setlocale(LC_ALL, m_cLocale.c_str());
}

WorkingFolderGuard::WorkingFolderGuard(const std::string& folder)
    : m_before(std::filesystem::current_path()) {
    // If this throws, the destructor never runs, and the working folder has not changed.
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
    // Unsigned arithmetic wraps, so a seed gives the same bytes on every run. The + 1 starts seed
    // 0 at 1, since xor and shifts would keep a 0 at 0 forever.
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
    // The iterator's order is unspecified; sorting by bytes makes lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

MessageAnswer RecordingMessages::ShowMessage(const Message& message, MessageKind kind) {
    shown.push_back({message.text, kind});
    // Only Yes/No questions use up a queued answer, so other messages may come in between without
    // shifting the queue.
    if (kind != MessageKind::WarningYesNo) return MessageAnswer::Ok;
    if (m_answers.empty()) return MessageAnswer::No;
    MessageAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

}  // namespace tessaron::test
