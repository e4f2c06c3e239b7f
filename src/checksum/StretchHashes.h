#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "checksum/HashPool.h"
#include "platform/FileException.h"

namespace tessaron {

// Hashes one file whole and in consecutive stretches from its start, reading it only once:
// one thread reads the file into a ring of small buffers, and two others hash each buffer,
// while it is still in the processor's caches, one into the whole file's digest and one
// into the digest of each stretch. The whole file's hash, one stream that cannot be shared
// out, is then all that its thread does. A second reading of the file would double what
// comes from memory, which a copy of the same file beside the hashes also needs. The file
// is opened ReadDenyWrite.
class StretchHashes {
public:
    using Result = HashPool::Result;

    // Starts hashing `path` to its end, and its first stretches of `lengths` bytes, one after
    // the other.
    StretchHashes(std::string path, std::vector<std::uint64_t> lengths);
    // Cancels what is still to hash and waits for the threads.
    ~StretchHashes();
    StretchHashes(const StretchHashes&) = delete;
    StretchHashes& operator=(const StretchHashes&) = delete;

    // Makes the hashes stop soon; those not done have no digest.
    void Cancel();
    // Waits at most `wait` for every result; true once they are all known.
    bool WaitFor(std::chrono::milliseconds wait);
    // Waits for the threads; result 0 is the whole file's, result k + 1 that of stretch k.
    // A file that cannot be read fails every hash not done yet; one that ends before a
    // stretch fails that stretch and those after it (EndOfFile).
    std::vector<Result> Finish();

private:
    // The two threads that hash the buffers: each one's index in m_hashed.
    enum Hasher : std::size_t { kWhole, kStretches, kHashers };

    void Read();
    void HashWhole();
    void HashStretches();
    // Gives `hash` every buffer the reader fills, in order, each with its bytes, and frees it
    // for the reader afterwards. False when cancelled.
    template <typename Hash>
    bool HashBuffers(Hasher hasher, Hash&& hash);
    // Ends one thread's work: `set` records its results under the lock.
    template <typename Set>
    void End(Set&& set);

    const std::vector<std::uint64_t> m_lengths;
    std::unique_ptr<char[]> m_ring;
    std::mutex m_mutex;
    std::condition_variable m_filledOrEnded;  // for the hashers
    std::condition_variable m_freed;          // for the reader
    std::condition_variable m_ended;          // for WaitFor
    // Buffers filled by the reader, and those each hasher has done, counted from the start;
    // the reader may fill a buffer again once both hashers are done with it.
    std::uint64_t m_filled = 0;
    std::uint64_t m_hashed[kHashers] = {};
    std::vector<std::size_t> m_bytes;  // of each buffer of the ring, once filled
    bool m_readEnded = false;          // the reader fills no more buffers
    std::optional<FileException> m_readFailure;
    bool m_cancelled = false;
    std::size_t m_running = 0;  // threads not yet ended
    std::vector<Result> m_results;
    std::vector<std::thread> m_threads;
};

}  // namespace tessaron
