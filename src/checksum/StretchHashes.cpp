#include "checksum/StretchHashes.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "checksum/Sha256.h"
#include "platform/File.h"

namespace tessaron {

namespace {

// A buffer small enough that the hashers read it before it leaves the caches, and enough of
// them, 4 MiB in all, that a reader or a whole file's hash held back for a moment on a busy
// machine does not stop the other at once.
constexpr std::size_t kBufferBytes = std::size_t{512} << 10;
constexpr std::size_t kBuffers = 8;
// The reader fills a buffer while at most kBuffers - 2 wait for the whole file's hash: one
// more is free to fill, whichever one the stretches' thread is hashing.
static_assert(kBuffers >= 3);

}  // namespace

StretchHashes::StretchHashes(std::string path, std::vector<std::uint64_t> lengths, Hook beforePiece)
    : m_lengths(std::move(lengths)),
      m_beforePiece(std::move(beforePiece)),
      m_ring(std::make_unique_for_overwrite<char[]>(kBufferBytes * kBuffers)),
      m_slots(kBuffers),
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
    m_filled.notify_all();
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
    m_filled.notify_all();
    m_freed.notify_all();
    m_ended.notify_all();
}

std::optional<std::size_t> StretchHashes::SlotHolding(std::uint64_t offset) const {
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& slot = m_slots[i];
        if (slot.holds && slot.offset <= offset && offset - slot.offset < slot.bytes) return i;
    }
    return std::nullopt;
}

std::size_t StretchHashes::FreeSlot() const {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& slot = m_slots[i];
        if (slot.inUse || (slot.holds && slot.offset + slot.bytes > m_wholeAt)) continue;
        if (!slot.holds) return i;
        if (!best || slot.offset < m_slots[*best].offset) best = i;
    }
    // The reader's wait leaves one at least (kBuffers).
    return best.value_or(0);
}

void StretchHashes::Read() {
    std::optional<FileException> failure;
    try {
        File file;
        file.Open(m_results[0].path, OpenMode::ReadDenyWrite);
        for (;;) {
            std::size_t slot = 0;
            {
                std::unique_lock lock(m_mutex);
                m_freed.wait(lock, [this] {
                    return m_cancelled || m_filledCount - m_wholeHashed < kBuffers - 1;
                });
                if (m_cancelled) break;
                slot = FreeSlot();
                m_slots[slot].holds = false;
            }
            const std::size_t n = file.Read(m_ring.get() + slot * kBufferBytes, kBufferBytes);
            if (n == 0) {
                file.Close();
                break;
            }
            {
                const std::lock_guard lock(m_mutex);
                m_slots[slot] = Slot{true, m_read, n, false};
                m_read += n;
                ++m_filledCount;
            }
            m_filled.notify_all();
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

void StretchHashes::HashWhole() {
    std::optional<FileException> failure;
    std::optional<Sha256Digest> digest;
    bool cancelled = false;
    try {
        Sha256 hash;
        for (std::uint64_t at = 0;;) {
            std::size_t slot = 0;
            std::size_t n = 0;
            {
                std::unique_lock lock(m_mutex);
                m_filled.wait(lock, [&] { return m_cancelled || m_read > at || m_readEnded; });
                cancelled = m_cancelled;
                if (cancelled || m_read == at) break;
                // The buffer that starts there: the reader leaves it until the hash is done.
                slot = *SlotHolding(at);
                n = m_slots[slot].bytes;
            }
            hash.Update(m_ring.get() + slot * kBufferBytes, n);
            {
                const std::lock_guard lock(m_mutex);
                at += n;
                m_wholeAt = at;
                ++m_wholeHashed;
            }
            m_freed.notify_one();
        }
        if (!cancelled) digest = hash.Finish();
    } catch (const std::exception&) {
        failure = FileException(FileCause::Generic, 0, m_results[0].path);
    }
    // Without a whole file's hash the reader would wait for ever: it goes on as cancelled.
    if (failure) Cancel();
    End([&] {
        if (cancelled) return;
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
    // Hashes the bytes from `at` on into the stretches they belong to; returns how many of
    // them the stretches took.
    const auto hashInto = [&](const char* bytes, std::size_t n) {
        std::size_t done = 0;
        while (done < n && stretch < m_lengths.size()) {
            const auto take = static_cast<std::size_t>(
                std::min<std::uint64_t>(n - done, m_lengths[stretch] - inStretch));
            hash->Update(bytes + done, take);
            done += take;
            inStretch += take;
            closeComplete();
        }
        return done;
    };
    bool cancelled = false;
    try {
        hash.emplace();
        closeComplete();
        // Opened, with a buffer, once bytes have left the ring before this thread hashed them.
        std::optional<File> file;
        std::unique_ptr<char[]> buffer;
        for (std::uint64_t at = 0; stretch < m_lengths.size();) {
            if (m_beforePiece) m_beforePiece();
            std::optional<std::size_t> slot;
            std::uint64_t read = 0;
            std::size_t skip = 0;
            std::size_t held = 0;
            {
                std::unique_lock lock(m_mutex);
                m_filled.wait(lock, [&] { return m_cancelled || m_read > at || m_readEnded; });
                cancelled = m_cancelled;
                if (cancelled || m_read <= at) break;
                read = m_read;
                slot = SlotHolding(at);
                if (slot) {
                    // The reader leaves a buffer in use as it is.
                    m_slots[*slot].inUse = true;
                    skip = static_cast<std::size_t>(at - m_slots[*slot].offset);
                    held = m_slots[*slot].bytes;
                }
            }
            if (slot) {
                std::size_t done = 0;
                try {
                    done = hashInto(m_ring.get() + *slot * kBufferBytes + skip, held - skip);
                } catch (...) {
                    const std::lock_guard lock(m_mutex);
                    m_slots[*slot].inUse = false;
                    throw;
                }
                const std::lock_guard lock(m_mutex);
                m_slots[*slot].inUse = false;
                at += done;
                continue;
            }
            if (!file) {
                buffer = std::make_unique_for_overwrite<char[]>(kBufferBytes);
                file.emplace();
                file->Open(m_results[0].path, OpenMode::ReadDenyWrite);
            }
            const auto want =
                static_cast<std::size_t>(std::min<std::uint64_t>(kBufferBytes, read - at));
            const std::size_t got = file->ReadAt(buffer.get(), want, at);
            at += hashInto(buffer.get(), got);
            // The reader had these bytes: a file that no longer has them was cut meanwhile.
            if (got < want) throw FileException(FileCause::EndOfFile, 0, std::nullopt);
        }
    } catch (const FileException& e) {
        failure = FileException(e.cause(), e.osError(), m_results[0].path);
    } catch (const std::exception&) {
        failure = FileException(FileCause::Generic, 0, m_results[0].path);
    }
    End([&] {
        if (cancelled) return;
        // The stretches not reached fail as the reader did, or as a file that ended early.
        if (!failure) failure = m_readFailure;
        if (!failure) failure = FileException(FileCause::EndOfFile, 0, m_results[0].path);
        for (std::size_t k = stretch; k < m_lengths.size(); ++k) m_results[k + 1].failure = failure;
    });
}

}  // namespace tessaron
