#include "checksum/Sha256.h"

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

struct Sha256::Context {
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

Sha256::Sha256() : m_context(std::make_unique<Context>()) {
    m_context->ctx.reset(m_context->crypto.ctxNew());
    if (!m_context->ctx) throw std::bad_alloc();
    m_context->Start();
}

Sha256::~Sha256() = default;
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;

void Sha256::Update(const void* data, std::size_t size) {
    // SHA-256 in libcrypto cannot fail on a context that was set up; a zero-length piece
    // changes nothing.
    if (size > 0) m_context->crypto.update(m_context->ctx.get(), data, size);
}

Sha256Digest Sha256::Finish() {
    Sha256Digest digest{};
    unsigned int length = 0;
    m_context->crypto.finish(m_context->ctx.get(), digest.data(), &length);
    m_context->Start();
    return digest;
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
        if (high < 0 || low < 0) return std::nullopt;
        digest[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return digest;
}

}  // namespace tessaron
