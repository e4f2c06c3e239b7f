#include "platform/Sha256Engine.h"

#include <dlfcn.h>
#include <openssl/evp.h>

#include <mutex>
#include <new>
#include <stdexcept>
#include <string>

namespace tessaron {
namespace {

// libcrypto is loaded when the first hash is set up, not when the program starts: mapping
// and relocating it costs every run about 1.6 MiB of resident memory, and most runs of
// tessaron-cli (a plain split, a plan) hash nothing.
struct Crypto {
    decltype(&EVP_MD_CTX_new) ctxNew = nullptr;
    decltype(&EVP_MD_CTX_free) ctxFree = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&EVP_DigestInit_ex) init = nullptr;
    decltype(&EVP_DigestUpdate) update = nullptr;
    decltype(&EVP_DigestFinal_ex) finish = nullptr;
};

template <typename Function>
void Bind(void* library, const char* name, Function& function) {
    void* symbol = dlsym(library, name);
    if (symbol == nullptr) throw std::runtime_error(std::string(TESSARON_LIBCRYPTO) + ": " + name);
    // POSIX guarantees that a function's address from dlsym converts to a function pointer.
    function = reinterpret_cast<Function>(symbol);
}

const Crypto& LoadCrypto() {
    static Crypto crypto;
    static std::once_flag once;
    std::call_once(once, [] {
        // Never closed: the digests of the whole run use it.
        void* library = dlopen(TESSARON_LIBCRYPTO, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* reason = dlerror();
            throw std::runtime_error(reason != nullptr ? reason : TESSARON_LIBCRYPTO);
        }
        Crypto loaded;
        Bind(library, "EVP_MD_CTX_new", loaded.ctxNew);
        Bind(library, "EVP_MD_CTX_free", loaded.ctxFree);
        Bind(library, "EVP_sha256", loaded.sha256);
        Bind(library, "EVP_DigestInit_ex", loaded.init);
        Bind(library, "EVP_DigestUpdate", loaded.update);
        Bind(library, "EVP_DigestFinal_ex", loaded.finish);
        crypto = loaded;
    });
    return crypto;
}

}  // namespace

struct Sha256Engine::State {
    const Crypto& crypto = LoadCrypto();
    struct Free {
        decltype(&EVP_MD_CTX_free) release;
        void operator()(EVP_MD_CTX* context) const { release(context); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> ctx{nullptr, Free{crypto.ctxFree}};

    void Start() {
        if (crypto.init(ctx.get(), crypto.sha256(), nullptr) != 1) throw std::bad_alloc();
    }
};

Sha256Engine::Sha256Engine() : m_state(std::make_unique<State>()) {
    m_state->ctx.reset(m_state->crypto.ctxNew());
    if (!m_state->ctx) throw std::bad_alloc();
    m_state->Start();
}

Sha256Engine::~Sha256Engine() = default;

void Sha256Engine::Update(const void* data, std::size_t size) {
    // SHA-256 in libcrypto cannot fail on a context that was set up.
    m_state->crypto.update(m_state->ctx.get(), data, size);
}

std::array<std::uint8_t, 32> Sha256Engine::Finish() {
    std::array<std::uint8_t, 32> digest{};
    unsigned int length = 0;
    m_state->crypto.finish(m_state->ctx.get(), digest.data(), &length);
    m_state->Start();
    return digest;
}

}  // namespace tessaron
