#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tessaron {

// Identity of an open file on its file system, to recognise the same file under another
// name (a symbolic or hard link).
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileId&, const FileId&) = default;
};

// What shows that a file's content was changed without its length changing: its length,
// the time of its last change of content and the time of its last change of status (each
// in the system's own count of nanoseconds).
struct FileStamp {
    std::uint64_t length = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

enum class OpenMode {
    // Read only; the file must exist; others may read it but not write it.
    ReadDenyWrite,
    // As ReadDenyWrite, but a name that is a symbolic link is refused (BadPath) instead of
    // followed: for files whose name comes from outside and must lead to a file in its folder.
    ReadNoLink,
    // Write only; created when missing, emptied when present; nobody else may open it
    // meanwhile.
    CreateExclusive,
    // As CreateExclusive, but a file that is present keeps its content until Truncate: the
    // caller holds the name first and empties the file once it has made ready.
    HoldExclusive,
};

// A file with the share modes of a desktop file API: on Windows the system's own, on POSIX
// emulated with open-file-description locks (F_OFD_SETLK) so that a second opener in this
// process or another one meets a sharing violation. Every failure throws FileException.
// The file is closed by the destructor when still open (errors ignored there). Paths are
// UTF-8.
class File {
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens `path` in `mode`, giving up a file this object still holds. Only a regular file
    // is opened: a folder is refused as access denied, a device, a socket or a named pipe as
    // an invalid file, without waiting for a pipe's other end. A file another opener holds
    // against this mode is a sharing violation. CreateExclusive empties an existing file only
    // after it holds the lock and has compared it with `mustNotBe`, the files that must never
    // be emptied or written (the source of a split, the parts already written): when the name
    // turns out to be one of them, under any name or link, nothing is changed and the open
    // fails with a sharing violation. Failures carry `path`.
    void Open(const std::string& path, OpenMode mode, std::span<const FileId> mustNotBe = {});
    void Open(const std::string& path, OpenMode mode, std::optional<FileId> mustNotBe) {
        Open(path, mode,
             mustNotBe ? std::span<const FileId>(&*mustNotBe, 1) : std::span<const FileId>());
    }

    // Reads up to `count` bytes, fewer only at the end of the file. A count of 0 does not
    // reach the system. Failures carry no path.
    std::size_t Read(void* buffer, std::size_t count);
    // Reads up to `count` bytes from `offset` bytes into the file, fewer only at its end.
    // Where ReadAtKeepsPosition() (POSIX) the position does not move, and another thread may
    // meanwhile read, write or copy through the same file; elsewhere (Windows) the position
    // moves to the end of what was read. Failures carry no path.
    std::size_t ReadAt(void* buffer, std::size_t count, std::uint64_t offset) const;
    // Moves the position to `offset` bytes from the start, where the next Read begins.
    // Failures carry no path.
    void Seek(std::uint64_t offset);

    // Empties the open file. Failures carry its path.
    void Truncate();

    // Writes all `count` bytes, retrying partial writes; when the system stores nothing
    // more the failure is classified from the system's error (a full disk is DiskFull). A count of
    // 0 does not reach the system. Failures carry the file's path.
    void Write(const void* buffer, std::size_t count);

    // The length of the open file, as the system reports it for the open file; every length
    // the system can give fits. Failures carry no path.
    std::uint64_t GetLength64() const;

    FileId Identity() const;
    FileStamp Stamp() const;

    // Closes the file; a failure of close is a failure of the file (no path). The file
    // counts as closed afterwards either way.
    void Close();
    // Closes without reporting failures; for clean-up paths.
    void Abort() noexcept;

    bool IsOpen() const { return m_fd >= 0; }
    // The descriptor (POSIX) or handle (Windows), for calls that work on two files at once
    // (the kernel's copy); -1 when closed. The file keeps it.
    int Descriptor() const { return m_fd; }
    const std::string& path() const { return m_path; }

private:
    friend class TemporaryOutput;

    // A Windows handle fits: the system keeps its handles within 32 bits (sign-extended),
    // so that 32- and 64-bit programs can share them.
    int m_fd = -1;
    std::string m_path;
};

// Whether File::ReadAt leaves the position where it was, so that a file can be read back
// while another thread writes it.
bool ReadAtKeepsPosition();

// Removes the file named `path` only when that name still leads to the file `id` (a file
// this program wrote), so that a file put under the same name meanwhile survives. Returns
// whether it was removed; failures are not reported, since it serves clean-up paths.
bool RemoveIfSameFile(const std::string& path, FileId id) noexcept;

// Removes the name `path` when it holds a file that is left over from an earlier run: not a
// folder (left for the caller's own open to report), and not one of `keep` (a name of the
// source). Only the name goes: a link loses only itself. A name that cannot hold a file (it
// does not exist, it is longer than the file system allows, or a folder on its way is a
// file) is not a failure; any other failure to remove it throws FileException with `path`.
void RemoveLeftoverName(const std::string& path, std::span<const FileId> keep);

}  // namespace tessaron
