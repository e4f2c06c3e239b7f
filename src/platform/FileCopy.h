#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/File.h"

namespace tessaron {

// How a copy moves the bytes.
enum class CopyPath {
    // The kernel copies between the two files (and shares extents where the file system
    // can); where it refuses or fails, the rest goes through the buffer.
    Kernel,
    // Every byte passes through the buffer with read and write, so that an observer sees
    // it (for a checksum).
    Buffer,
};

// The one buffer of a run's copies, allocated once and reused for every copy.
class CopyBuffer {
public:
    // Larger buffers measured slower: the bytes leave the processor's caches between the
    // read and the write.
    static constexpr std::size_t kSize = std::size_t{128} << 10;

    CopyBuffer() : m_bytes(std::make_unique_for_overwrite<char[]>(kSize)) {}
    char* data() { return m_bytes.get(); }

private:
    std::unique_ptr<char[]> m_bytes;
};

// Hears of a copy while it goes on.
class CopyObserver {
public:
    virtual ~CopyObserver() = default;
    // The bytes just written, in order; called on the buffer path only, so it sees every
    // byte of a copy whose path is Buffer.
    virtual void OnBytes(const char* data, std::size_t size) {
        (void)data;
        (void)size;
    }
    // Called each time a step of the copy ends: at most every kCopyStep bytes, and once
    // when the copy is complete (an empty copy too). `doneInThisCopy` counts from the
    // start of this copy. Returning false stops the copy there.
    virtual bool OnChunk(std::uint64_t doneInThisCopy) {
        (void)doneInThisCopy;
        return true;
    }
};

// The largest step of a copy between two calls of CopyObserver::OnChunk.
inline constexpr std::uint64_t kCopyStep = std::uint64_t{16} << 20;

struct CopyResult {
    std::uint64_t copied = 0;
    // The observer asked to stop (perhaps after the last step).
    bool stopped = false;
};

// Copies the next `count` bytes of `source`, from its position, to `target` at its
// position, and advances both. The failures are those of File::Read (no path) and
// File::Write (the target's path), whichever path the bytes take: an error of the kernel
// copy hands the rest to read and write, which name the side that fails. A source that
// ends before `count` bytes is a failure of the copy (EndOfFile, no path); what was copied
// until then stays in the target.
CopyResult CopyRange(File& source, File& target, std::uint64_t count, CopyPath path,
                     CopyBuffer& buffer, CopyObserver* observer = nullptr);

}  // namespace tessaron
