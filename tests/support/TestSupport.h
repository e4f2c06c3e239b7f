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

// A fresh folder under $TMPDIR (or /tmp), or under `base`, removed with everything in it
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
// Number of open descriptors of this process.
int OpenDescriptorCount();
// Number of threads of this process, the calling one included.
int ThreadCount();

// Runs `body` in a forked child (for tests that change what the process sees: a mount
// namespace, resource limits) and returns what it returned, or nullopt when the child did
// not end normally. The child never returns into the test.
std::optional<std::string> RunInChild(const std::function<std::string()>& body);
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
