#include "checksum/StretchHashes.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "checksum/Sha256.h"
#include "platform/File.h"

namespace tessaron {

namespace {

// A buffer small enough that the hashers read it before it leaves the caches, and enough of
// them, 4 MiB in all, that a thread which the system holds back for a moment on a busy
// machine does not stop the other two at once.
constexpr std::size_t kBufferBytes = std::size_t{512} << 10;
constexpr std::size_t kBuffers = 8;

}  // namespace

StretchHashes::StretchHashes(std::string path, std::vector<std::uint64_t> lengths)
    : m_lengths(std::move(lengths)),
      m_ring(std::make_unique_for_overwrite<char[]>(kBufferBytes * kBuffers)),
      m_bytes(kBuffers, 0),
      m_results(m_lengths.size() + 1, Result{std::move(path), std::nullopt, std::nullopt}) {
    m_threads.reserve(3);
    m_running = 3;
    try {
        m_threads.emplace_back([this] { Read(); });
        m_threads.emplace_back([this] { HashWhole(); });
        m_threads.emplace_back([this] { HashStretches(); });
    } catch (...) {
        // The threads already started end before the object is given up.
        Cancel();
        Finish();
        throw;
    }
}

StretchHashes::~StretchHashes() {
    Cancel();
    Finish();
}

void StretchHashes::Cancel() {
    {
        const std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_filledOrEnded.notify_all();
    m_freed.notify_all();
}

bool StretchHashes::WaitFor(std::chrono::milliseconds wait) {
    std::unique_lock lock(m_mutex);
    return m_ended.wait_for(lock, wait, [this] { return m_running == 0; });
}

std::vector<StretchHashes::Result> StretchHashes::Finish() {
    for (std::thread& thread : m_threads) {
        if (thread.joinable()) thread.join();
    }
    const std::lock_guard lock(m_mutex);
    return m_results;
}

template <typename Set>
void StretchHashes::End(Set&& set) {
    {
        const std::lock_guard lock(m_mutex);
        set();
        --m_running;
    }
    m_filledOrEnded.notify_all();
    m_freed.notify_all();
    m_ended.notify_all();
}

void StretchHashes::Read() {
    std::optional<FileException> failure;
    try {
        File file;
        file.Open(m_results[0].path, OpenMode::ReadDenyWrite);
        for (;;) {
            std::uint64_t index = 0;
            {
                std::unique_lock lock(m_mutex);
                m_freed.wait(lock, [this] {
                    return m_cancelled ||
                           m_filled - std::min(m_hashed[kWhole], m_hashed[kStretches]) < kBuffers;
                });
                if (m_cancelled) break;
                index = m_filled;
            }
            const std::size_t n =
                file.Read(m_ring.get() + (index % kBuffers) * kBufferBytes, kBufferBytes);
            if (n == 0) {
                file.Close();
                break;
            }
            {
                const std::lock_guard lock(m_mutex);
                m_bytes[index % kBuffers] = n;
                ++m_filled;
            }
            m_filledOrEnded.notify_all();
        }
    } catch (const FileException& e) {
        failure = FileException(e.cause(), e.osError(), m_results[0].path);
    } catch (const std::exception&) {
        failure = FileException(FileCause::Generic, 0, m_results[0].path);
    }
    End([&] {
        m_readEnded = true;
        m_readFailure = std::move(failure);
    });
}

template <typename Hash>
bool StretchHashes::HashBuffers(Hasher hasher, Hash&& hash) {
    for (std::uint64_t next = 0;; ++next) {
        std::size_t n = 0;
        {
            std::unique_lock lock(m_mutex);
            m_filledOrEnded.wait(lock,
                                 [&] { return m_cancelled || m_filled > next || m_readEnded; });
            if (m_cancelled) return false;
            if (m_filled == next) return true;
            n = m_bytes[next % kBuffers];
        }
        hash(m_ring.get() + (next % kBuffers) * kBufferBytes, n);
        {
            const std::lock_guard lock(m_mutex);
            m_hashed[hasher] = next + 1;
        }
        m_freed.notify_one();
    }
}

void StretchHashes::HashWhole() {
    std::optional<Sha256> hash;
    std::optional<FileException> failure;
    try {
        hash.emplace();
    } catch (const std::exception&) {
        failure = FileException(FileCause::Generic, 0, m_results[0].path);
    }
    // After a failure of its own the thread still frees every buffer for the reader.
    const bool finished = HashBuffers(kWhole, [&](const char* bytes, std::size_t n) {
        if (failure) return;
        try {
            hash->Update(bytes, n);
        } catch (const std::exception&) {
            failure = FileException(FileCause::Generic, 0, m_results[0].path);
        }
    });
    std::optional<Sha256Digest> digest;
    if (finished && !failure) {
        try {
            digest = hash->Finish();
        } catch (const std::exception&) {
            failure = FileException(FileCause::Generic, 0, m_results[0].path);
        }
    }
    End([&] {
        if (!finished) return;
        if (!failure) failure = m_readFailure;
        if (failure) {
            m_results[0].failure = std::move(failure);
        } else {
            m_results[0].digest = digest;
        }
    });
}

void StretchHashes::HashStretches() {
    std::size_t stretch = 0;
    std::uint64_t inStretch = 0;
    std::optional<Sha256> hash;
    std::optional<FileException> failure;
    // Digests every stretch that is complete, an empty one included.
    const auto closeComplete = [&] {
        while (stretch < m_lengths.size() && inStretch == m_lengths[stretch]) {
            const Sha256Digest digest = hash->Finish();
            const std::lock_guard lock(m_mutex);
            m_results[stretch + 1].digest = digest;
            ++stretch;
            inStretch = 0;
        }
    };
    try {
        hash.emplace();
        closeComplete();
    } catch (const std::exception&) {
        failure = FileException(FileCause::Generic, 0, m_results[0].path);
    }
    const bool finished = HashBuffers(kStretches, [&](const char* bytes, std::size_t n) {
        for (std::size_t at = 0; !failure && at < n && stretch < m_lengths.size();) {
            const auto take = static_cast<std::size_t>(
                std::min<std::uint64_t>(n - at, m_lengths[stretch] - inStretch));
            try {
                hash->Update(bytes + at, take);
                at += take;
                inStretch += take;
                closeComplete();
            } catch (const std::exception&) {
                failure = FileException(FileCause::Generic, 0, m_results[0].path);
            }
        }
    });
    End([&] {
        if (!finished) return;
        // The stretches not reached fail as the reader did, or as a file that ended early.
        if (!failure) failure = m_readFailure;
        if (!failure) failure = FileException(FileCause::EndOfFile, 0, m_results[0].path);
        for (std::size_t k = stretch; k < m_lengths.size(); ++k) m_results[k + 1].failure = failure;
    });
}

}  // namespace tessaron
