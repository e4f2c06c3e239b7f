#pragma once

#include <sys/types.h>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tessaron {

// Identity of an open file on its file system, to recognise the same file under another
// name (a symbolic or hard link).
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileId&, const FileId&) = default;
};

enum class OpenMode {
    // Read only; the file must exist; others may read it but not write it.
    ReadDenyWrite,
    // Write only; created when missing, emptied when present; nobody else may open it
    // meanwhile.
    CreateExclusive,
};

// A file on POSIX with the share modes of a desktop file API, emulated with
// open-file-description locks (F_OFD_SETLK) so that a second opener in this process or
// another one meets a sharing violation. Every failure throws FileException. The
// descriptor is closed by the destructor when still open (errors ignored there).
class File {
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens `path` in `mode`, giving up a file this object still holds. A folder is refused
    // as access denied; a file another opener holds against this mode is a sharing
    // violation. CreateExclusive empties an existing regular file only after it holds the
    // lock and has compared it with `mustNotBe`, a file that must never be emptied or
    // written (the source of a split): when the name turns out to be that file, under any
    // name or link, nothing is changed and the open fails with a sharing violation.
    // Failures carry `path`.
    void Open(const std::string& path, OpenMode mode,
              std::optional<FileId> mustNotBe = std::nullopt);

    // Reads up to `count` bytes, fewer only at the end of the file. A count of 0 does not
    // reach the system. Failures carry no path.
    std::size_t Read(void* buffer, std::size_t count);
    // Moves the position to `offset` bytes from the start, where the next Read begins.
    // Failures carry no path.
    void Seek(std::uint64_t offset);

    // Writes all `count` bytes, retrying partial writes; when the system stores nothing
    // more the failure is classified from errno (a full disk is DiskFull). A count of 0
    // does not reach the system. Failures carry the file's path.
    void Write(const void* buffer, std::size_t count);

    // The length of the open file, measured by seeking to its end and back. Throws (no
    // path, unclassified) when it does not fit 32 bits.
    std::uint32_t GetLength() const;
    // The full length, for callers that must tell a too-large file apart.
    std::uint64_t GetLength64() const;

    FileId Identity() const;

    // Closes the file; a failure of close is a failure of the file (no path). The file
    // counts as closed afterwards either way.
    void Close();
    // Closes without reporting failures; for clean-up paths.
    void Abort() noexcept;

    bool IsOpen() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }

private:
    int m_fd = -1;
    std::string m_path;
};

}  // namespace tessaron
