#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tessaron {

// The 32 bytes of one SHA-256 digest.
using Sha256Digest = std::array<std::uint8_t, 32>;

// An incremental SHA-256 over bytes given in any number of pieces, computed by the system
// (platform/Sha256Engine.h: libcrypto on POSIX, BCrypt on Windows). Construction fails with
// std::bad_alloc when the system cannot set up a hash, and with std::runtime_error when its
// library cannot be loaded (libcrypto is loaded on first use).
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;

    void Update(const void* data, std::size_t size);
    // The digest of everything given so far; the object starts over afterwards.
    Sha256Digest Finish();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

Sha256Digest Sha256Of(std::string_view bytes);

// The digest as 64 lower-case hexadecimal digits, as checksum files hold it.
std::string ToHex(const Sha256Digest& digest);
// Reads 64 hexadecimal digits of either case; anything else gives nullopt.
std::optional<Sha256Digest> DigestFromHex(std::string_view hex);

}  // namespace tessaron
