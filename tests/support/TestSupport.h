#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <locale>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "messages/Catalogue.h"
#include "plan/MessageSink.h"
#include "plan/SplitSettings.h"

namespace tessaron::test {

// `path` (UTF-8) as a path of the file system library, which reads a plain string in the
// system's code page on Windows.
inline std::filesystem::path Utf8Path(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

// The folder that temporary folders go in: $TMPDIR (or /tmp) on POSIX, the user's
// temporary folder on Windows.
std::string DefaultTempBase();

// A fresh folder under DefaultTempBase(), or under `base`, removed with everything in it
// on destruction.
class TempDir {
public:
    TempDir();
    explicit TempDir(const std::string& base);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Writes a source file holding `content` as `sourceName` in `folder`, and points the
// settings at it, measured, and at the destination `destName` beside it.
void PlaceSource(SplitSettings& s, const TempDir& folder, const std::string& content,
                 const std::string& sourceName = "src.bin", const std::string& destName = "p");

// The suffix of part `n` counted from 0 (".aa", ".ab", ... ".zz"), built without
// PartSuffix.
std::string Suffix(int n);

// Restores the C library's locale and the global C++ locale to what they were when the
// guard was made, also when a failed assertion ends the test early.
class LocaleGuard {
public:
    LocaleGuard();
    ~LocaleGuard();
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    std::string m_cLocale;
    std::locale m_global;
};

// Makes `folder` the working folder while the guard lives, then the one before again.
class WorkingFolderGuard {
public:
    explicit WorkingFolderGuard(const std::string& folder);
    ~WorkingFolderGuard();
    WorkingFolderGuard(const WorkingFolderGuard&) = delete;
    WorkingFolderGuard& operator=(const WorkingFolderGuard&) = delete;

private:
    std::filesystem::path m_before;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder);
// `size` bytes of a pattern that differs from byte to byte and from part to part.
std::string PatternBytes(std::size_t size, std::uint32_t seed = 1);
// Number of threads of this process, the calling one included (POSIX only).
int ThreadCount();
// The same, once it has come down to `expected` or a bounded wait (2 s) has passed: a
// thread that was joined may still be listed for a moment, since the system wakes the
// joiner before it has taken the thread out of the process's list.
int ThreadCountOnceDownTo(int expected);
// Number of open descriptors of this process (POSIX only, as the three below).
int OpenDescriptorCount();

// A text at an offset of a big sparse source, to find again in its parts.
struct Marker {
    std::uint64_t offset;
    std::string text;
};
// A sparse file of `length` bytes (holes, which take no space) with each marker written at
// its offset.
void MakeSparseSource(const std::string& path, std::uint64_t length,
                      const std::vector<Marker>& markers = {});
// The source of 5 GiB that the tests of big sources cut into 2,000,000,000-byte parts:
// markers at its start, on both sides of 2^32, across the two part boundaries, and at its
// end.
inline constexpr std::uint64_t kFiveGiB = std::uint64_t{5} << 30;
std::vector<Marker> FiveGiBMarkers();
// Where the markers are missing from `files`, the source cut into parts of `partBytes`
// bytes (one file and a `partBytes` of at least its length: the whole source): one line per
// marker not found, empty when every marker is in its place. Reads the markers' bytes only.
std::string MissingMarkers(const std::vector<std::string>& files, std::uint64_t partBytes,
                           const std::vector<Marker>& markers);

// Runs `body` in a forked child (for tests that change what the process sees: a mount
// namespace, resource limits) and returns what it returned, or nullopt when the child did
// not end normally. The child never returns into the test.
std::optional<std::string> RunInChild(const std::function<std::string()>& body);
// Limits the size of the files that the calling process writes to `bytes` (as `ulimit -f`);
// false when the system refuses. Safe between fork and exec.
bool LimitFileSize(std::uint64_t bytes);
// RunInChild under a file-size limit of `bytes`, with SIGXFSZ ignored as both programs
// ignore it, so that a write past the limit fails instead of ending the child. The child
// returns "no limit" when the limit cannot be set.
std::optional<std::string> RunUnderFileSizeLimit(std::uint64_t bytes,
                                                 const std::function<std::string()>& body);
// Makes the calling process's mounts its own, so that what it mounts is gone when it ends.
// False when the system does not allow it (no privilege, no namespaces).
bool PrivateMounts();
// In a child process: makes its mounts its own and mounts at the folder `mountPoint` a
// fresh XFS whose files can share extents, on a sparse image file `image` of 512 MiB.
// Returns why not where the machine cannot (no mkfs.xfs, no privilege, no loop devices),
// or nullopt once it is mounted; the mount ends with the child.
std::optional<std::string> MountExtentSharingImage(const std::string& image,
                                                   const std::string& mountPoint);
// The catalogue's text of a message that takes no value.
inline std::string CatalogueText(MessageId id) {
    return std::string(MessageText(id));
}

// The process-wide memories of the last sizing mode and unit, as the program starts.
inline void ResetProcessMemories() {
    s_nLastMode = BySize;
    s_nLastUnit = Megabytes;
}

// A message sink that records every message and answers Yes/No questions from a queue
// (No when the queue is empty).
class RecordingMessages : public MessageSink {
public:
    struct Shown {
        std::string text;
        MessageKind kind;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    MessageAnswer ShowMessage(const Message& message, MessageKind kind) override;
    void QueueAnswer(MessageAnswer answer) { m_answers.push_back(answer); }

    std::vector<Shown> shown;

private:
    std::deque<MessageAnswer> m_answers;
};

}  // namespace tessaron::test
