#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "checksum/Sha256.h"
#include "platform/FileException.h"

namespace tessaron {

// Hashes files in threads of its own while the caller goes on: each file given to Add is
// opened and read to its end, or from `offset` for `length` bytes, by the next free thread.
// Finish waits for all of them and gives each one's digest or its failure, in the order
// they were added.
class HashPool {
public:
    struct Result {
        std::string path;
        std::optional<Sha256Digest> digest;    // nullopt: failed or cancelled
        std::optional<FileException> failure;  // what failed, naming the file
    };

    explicit HashPool(unsigned threads);
    // Cancels what is still to hash and waits for the threads.
    ~HashPool();
    HashPool(const HashPool&) = delete;
    HashPool& operator=(const HashPool&) = delete;

    void Add(std::string path);
    void Add(std::string path, std::uint64_t offset, std::uint64_t length);
    // Makes every hash not yet done stop soon; their results have no digest.
    void Cancel();
    std::vector<Result> Finish();

private:
    void Work();

    // What a thread is to hash for one result.
    struct Range {
        std::uint64_t offset = 0;
        std::optional<std::uint64_t> length;  // nullopt: to the end of the file
    };

    void Queue(std::string path, Range range);

    std::mutex m_mutex;
    std::vector<Range> m_ranges;
    std::condition_variable m_wake;
    std::deque<std::size_t> m_queue;
    std::vector<Result> m_results;
    bool m_closed = false;
    std::atomic<bool> m_cancelled{false};
    std::vector<std::thread> m_threads;
};

}  // namespace tessaron
