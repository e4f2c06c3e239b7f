#include "platform/Sha256Engine.h"

#include <windows.h>
// After <windows.h>, whose types it uses.
#include <bcrypt.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <stdexcept>
#include <utility>

namespace tessaron {
namespace {

// The system's SHA-256 provider, opened on the first hash and kept for the whole run.
BCRYPT_ALG_HANDLE Provider() {
    static BCRYPT_ALG_HANDLE provider = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        BCRYPT_ALG_HANDLE opened = nullptr;
        if (!BCRYPT_SUCCESS(
                BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
            throw std::runtime_error("the system has no SHA-256 provider");
        provider = opened;
    });
    return provider;
}

}  // namespace

struct Sha256Engine::State {
    BCRYPT_HASH_HANDLE hash = nullptr;

    // A new hash; the system keeps its state.
    void Start() {
        if (!BCRYPT_SUCCESS(BCryptCreateHash(Provider(), &hash, nullptr, 0, nullptr, 0, 0)))
            throw std::bad_alloc();
    }
    ~State() {
        if (hash != nullptr) BCryptDestroyHash(hash);
    }
};

Sha256Engine::Sha256Engine() : m_state(std::make_unique<State>()) {
    m_state->Start();
}

Sha256Engine::~Sha256Engine() = default;

void Sha256Engine::Update(const void* data, std::size_t size) {
    // The system takes at most 4 GiB - 1 at a time; on a hash that was set up it cannot fail.
    auto* bytes = static_cast<UCHAR*>(const_cast<void*>(data));
    while (size > 0) {
        const auto piece = static_cast<ULONG>(std::min<std::size_t>(size, ULONG{1} << 30));
        BCryptHashData(m_state->hash, bytes, piece, 0);
        bytes += piece;
        size -= piece;
    }
}

std::array<std::uint8_t, 32> Sha256Engine::Finish() {
    std::array<std::uint8_t, 32> digest{};
    BCryptFinishHash(m_state->hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
    // A finished hash cannot take more bytes: the next ones go to a new one.
    BCryptDestroyHash(std::exchange(m_state->hash, nullptr));
    m_state->Start();
    return digest;
}

}  // namespace tessaron
