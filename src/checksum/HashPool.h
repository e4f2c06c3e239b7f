#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "checksum/Sha256.h"
#include "platform/File.h"
#include "platform/FileException.h"

namespace tessaron {

// What all the hash buffers of one run may take together, whatever the number of threads,
// so that a run's memory stays flat on a machine of many cores.
inline constexpr std::size_t kHashBuffersBudget = std::size_t{8} << 20;

// The buffer of each of `threads` threads that hash at once: an equal share of the budget,
// a power of two between 64 KiB and 1 MiB. Below 64 KiB the system calls begin to cost
// against the hash; above 1 MiB the bytes leave the processor's caches before they are
// hashed.
std::size_t HashBufferBytes(unsigned threads);

// The threads that hash `files` files at once: as many as the machine has cores beside
// `otherThreads` busy ones, no more than files, at least one, and at most 64 (past that
// only the memory bus is shared).
unsigned HashThreadsFor(std::size_t files, unsigned otherThreads = 0);

// Hashes files in threads of its own while the caller goes on: each file given to Add is
// opened and read to its end, or from `offset` for `length` bytes, by the next free thread,
// in the order added; the files of one lane (a medium that serves one reader fastest) one
// at a time, while the other threads take the files after them. Finish waits for all of
// them and gives each one's digest or its failure, in the order they were added; Known
// gives one as soon as it is there.
class HashPool {
public:
    struct Result {
        std::string path;
        std::optional<Sha256Digest> digest;    // nullopt: failed or cancelled
        std::optional<FileException> failure;  // what failed, naming the file
    };
    // Called on a pool thread after every step of a hash (kHashStep bytes, and its end) with
    // `known` false, and once a result is known (and Known gives it) with `known` true; with
    // the result's index in the order added. For a file read to its end the number of calls
    // depends only on its length. It must not throw.
    using Hook = std::function<void(std::size_t index, bool known)>;

    // Each thread reads through a buffer of HashBufferBytes(threads).
    explicit HashPool(unsigned threads, Hook hook = {});
    HashPool(unsigned threads, std::size_t bufferBytes, Hook hook);
    // Cancels what is still to hash and waits for the threads.
    ~HashPool();
    HashPool(const HashPool&) = delete;
    HashPool& operator=(const HashPool&) = delete;

    // `mode` is how the file is opened: ReadDenyWrite, or ReadNoLink for a name from outside.
    // A file of `lane` is not read while another of the same lane is.
    void Add(std::string path, OpenMode mode = OpenMode::ReadDenyWrite,
             std::optional<std::uint64_t> lane = std::nullopt);
    void Add(std::string path, std::uint64_t offset, std::uint64_t length);
    // Makes every hash not yet done stop soon; their results have no digest.
    void Cancel() { CancelFrom(0); }
    // The same for the results from `index` on, in the order added; those before go on.
    void CancelFrom(std::size_t index);
    // Result `index` once it is known (done, failed or cancelled); nullopt until then.
    std::optional<Result> Known(std::size_t index);
    // The bytes hashed so far by all threads, counted in steps of the hash (kHashStep).
    std::uint64_t BytesHashed() const { return m_bytesHashed.load(); }
    std::vector<Result> Finish();

private:
    void Work(std::span<char> buffer);

    // What a thread is to hash for one result, and whether the result is known.
    struct Job {
        std::uint64_t offset = 0;
        std::optional<std::uint64_t> length;  // nullopt: to the end of the file
        OpenMode mode = OpenMode::ReadDenyWrite;
        std::optional<std::uint64_t> lane;
        bool known = false;
    };

    void Queue(std::string path, Job job);
    // The first queued job that may start now (its lane, if any, idle); under the mutex.
    std::optional<std::deque<std::size_t>::iterator> NextJob();

    std::size_t m_bufferBytes;
    Hook m_hook;
    std::mutex m_mutex;
    std::vector<Job> m_jobs;
    std::condition_variable m_wake;
    std::deque<std::size_t> m_queue;
    std::vector<std::uint64_t> m_busyLanes;
    std::vector<Result> m_results;
    bool m_closed = false;
    std::atomic<std::size_t> m_cancelFrom{std::numeric_limits<std::size_t>::max()};
    std::atomic<std::uint64_t> m_bytesHashed{0};
    std::vector<std::unique_ptr<char[]>> m_buffers;  // one for each thread
    std::vector<std::thread> m_threads;
};

}  // namespace tessaron
