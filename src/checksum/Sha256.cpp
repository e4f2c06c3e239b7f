/*
 * Computes SHA-256 digests through the platform's engine and converts them to and from hexadecimal
 * text. The engine stays behind a private context, so the header needs no platform code; Update
 * feeds it and Finish takes the digest.
 */
#include "checksum/Sha256.h"

#include "platform/Sha256Engine.h"

namespace tessaron {

struct Sha256::Context {
    Sha256Engine engine;
};

Sha256::Sha256() : m_context(std::make_unique<Context>()) {}

// Defined here, where Context is complete, because unique_ptr must be able to delete it.
Sha256::~Sha256() = default;
Sha256::Sha256(Sha256&&) noexcept = default;
// A moved-from hash holds no context; assign to it before hashing again.
Sha256& Sha256::operator=(Sha256&&) noexcept = default;

void Sha256::Update(const void* data, std::size_t size) {
    // A zero-length piece changes nothing.
    if (size > 0) m_context->engine.Update(data, size);
}

Sha256Digest Sha256::Finish() {
    return m_context->engine.Finish();
}

Sha256Digest Sha256Of(std::string_view bytes) {
    Sha256 hash;
    hash.Update(bytes.data(), bytes.size());
    return hash.Finish();
}

std::string ToHex(const Sha256Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * digest.size());
    for (const std::uint8_t byte : digest) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Sha256Digest> DigestFromHex(std::string_view hex) {
    Sha256Digest digest{};
    if (hex.size() != 2 * digest.size()) return std::nullopt;
    for (std::size_t i = 0; i < digest.size(); ++i) {
        const int high = HexValue(hex[2 * i]);
        const int low = HexValue(hex[2 * i + 1]);
        // One bad digit rejects the whole text; "a7" gives 10 * 16 + 7 = 167.
        if (high < 0 || low < 0) return std::nullopt;
        digest[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return digest;
}

}  // namespace tessaron
