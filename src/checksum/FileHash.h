#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "checksum/Sha256.h"
#include "platform/File.h"

namespace tessaron {

// Hears of a file's hash while it is read.
class HashObserver {
public:
    virtual ~HashObserver() = default;
    // Called after every step of at most kHashStep bytes, with the bytes hashed so far in
    // this file. Returning false stops the hash there.
    virtual bool OnHashed(std::uint64_t done) = 0;
};

inline constexpr std::uint64_t kHashStep = std::uint64_t{16} << 20;

struct FileHash {
    Sha256Digest digest{};
    std::uint64_t bytes = 0;
    bool stopped = false;  // the observer asked to stop; the digest is then incomplete
};

// The SHA-256 of the rest of `file`, from its position to its end, or of its next `length`
// bytes. Read failures leave as FileException (without a path, as File::Read has none); so
// does a file that ends before `length` bytes (EndOfFile).
FileHash HashFile(File& file, HashObserver* observer = nullptr,
                  std::optional<std::uint64_t> length = std::nullopt);
// The same, reading through `buffer` (not empty) instead of a buffer of its own.
FileHash HashFile(File& file, std::span<char> buffer, HashObserver* observer,
                  std::optional<std::uint64_t> length);

}  // namespace tessaron
