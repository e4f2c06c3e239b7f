#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tessaron {

// The system's SHA-256: OpenSSL's libcrypto on POSIX (opened on the first hash), the
// cryptography API (BCrypt) on Windows. Construction fails with std::bad_alloc when the
// system cannot set up a hash, and with std::runtime_error when its library cannot be
// loaded. checksum/Sha256.h is the interface the rest of the program uses.
class Sha256Engine {
public:
    Sha256Engine();
    ~Sha256Engine();
    Sha256Engine(const Sha256Engine&) = delete;
    Sha256Engine& operator=(const Sha256Engine&) = delete;

    void Update(const void* data, std::size_t size);
    // The digest of everything given so far; the engine starts over afterwards.
    std::array<std::uint8_t, 32> Finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace tessaron
