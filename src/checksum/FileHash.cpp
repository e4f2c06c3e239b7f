/*
 * Reads a file in buffer-sized pieces and feeds each to a SHA-256, reporting progress on the way.
 * The first overload only supplies a buffer and hands over to the second, which does the work.
 */
#include "checksum/FileHash.h"

#include <algorithm>
#include <memory>

#include "platform/FileException.h"

namespace tessaron {

FileHash HashFile(File& file, HashObserver* observer, std::optional<std::uint64_t> length) {
    // One MiB a read keeps the system calls few against the hash's own cost, and the
    // buffer small enough to stay in the processor's caches.
    constexpr std::size_t kBufferSize = std::size_t{1} << 20;
    // Left uninitialised, as only bytes that Read has filled are hashed.
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    return HashFile(file, std::span<char>(buffer.get(), kBufferSize), observer, length);
}

FileHash HashFile(File& file, std::span<char> buffer, HashObserver* observer,
                  std::optional<std::uint64_t> length) {
    Sha256 hash;
    FileHash result;
    std::uint64_t sinceReport = 0;
    for (;;) {
        const std::size_t want = length ? static_cast<std::size_t>(std::min<std::uint64_t>(
                                              buffer.size(), *length - result.bytes))
                                        : buffer.size();
        // The requested length is reached; a length of 0 reads nothing.
        if (want == 0) break;
        const std::size_t n = file.Read(buffer.data(), want);
        if (n == 0) {
            if (length) throw FileException(FileCause::EndOfFile, 0, std::nullopt);
            break;
        }
        hash.Update(buffer.data(), n);
        result.bytes += n;
        sinceReport += n;
        // With full reads of 1 MiB, this reports after every sixteenth.
        if (observer != nullptr && sinceReport >= kHashStep) {
            sinceReport = 0;
            if (!observer->OnHashed(result.bytes)) {
                result.stopped = true;
                return result;
            }
        }
    }
    // The closing report comes even for an empty file, and may repeat the last count when the file
    // ends on a step.
    if (observer != nullptr && !observer->OnHashed(result.bytes)) result.stopped = true;
    result.digest = hash.Finish();
    return result;
}

}  // namespace tessaron
