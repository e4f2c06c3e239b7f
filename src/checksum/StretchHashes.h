#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "checksum/HashPool.h"
#include "platform/FileException.h"

namespace tessaron {

// Hashes one file whole and in consecutive stretches from its start, reading it once: one
// thread reads the file into a ring of buffers, and two others hash each buffer while it is
// still in the processor's caches, one into the whole file's digest and one into the digest
// of each stretch. The whole file's hash, one stream that cannot be shared out, is then all
// that its thread does, and the reader waits for that thread alone: should the stretches'
// thread fall behind (on a busy machine), it reads the bytes that have left the ring again
// from the file, and takes the ring's again where it catches up. A second reading of the
// whole file would double what comes from memory, which a copy of the same file beside the
// hashes also needs. The file is opened ReadDenyWrite.
class StretchHashes {
public:
    using Result = HashPool::Result;

    // Called on the stretches' thread before each piece it hashes; it must not throw.
    using Hook = std::function<void()>;

    // Starts hashing `path` to its end, and its first stretches of `lengths` bytes, one after
    // the other. `beforePiece` may hold the stretches' thread back (a test's busy machine).
    StretchHashes(std::string path, std::vector<std::uint64_t> lengths, Hook beforePiece = {});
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
    // One buffer of the ring: the bytes of the file from `offset` that it holds, if any.
    struct Slot {
        bool holds = false;
        std::uint64_t offset = 0;
        std::size_t bytes = 0;
        bool inUse = false;  // the stretches' thread is hashing it
    };

    void Read();
    void HashWhole();
    void HashStretches();
    // The buffer that holds the byte at `offset`, if the ring still has it.
    std::optional<std::size_t> SlotHolding(std::uint64_t offset) const;
    // A buffer the reader may fill: one the whole file's hash is done with, and that the
    // stretches' thread is not hashing; the one that holds the earliest bytes, so that the
    // stretches' thread finds the later ones.
    std::size_t FreeSlot() const;
    // Ends one thread's work: `set` records its results under the lock.
    template <typename Set>
    void End(Set&& set);

    const std::vector<std::uint64_t> m_lengths;
    const Hook m_beforePiece;
    std::unique_ptr<char[]> m_ring;
    std::vector<Slot> m_slots;
    std::mutex m_mutex;
    std::condition_variable m_filled;  // for the hashers: more bytes, or the read's end
    std::condition_variable m_freed;   // for the reader
    std::condition_variable m_ended;   // for WaitFor
    std::uint64_t m_read = 0;          // the bytes of the file in the ring so far
    std::uint64_t m_filledCount = 0;   // buffers filled, counted from the start
    std::uint64_t m_wholeHashed = 0;   // of those, the ones the whole file's hash is done with
    std::uint64_t m_wholeAt = 0;       // the bytes in those
    bool m_readEnded = false;          // the reader fills no more buffers
    std::optional<FileException> m_readFailure;
    bool m_cancelled = false;
    std::size_t m_running = 0;  // threads not yet ended
    std::vector<Result> m_results;
    std::vector<std::thread> m_threads;
};

}  // namespace tessaron
