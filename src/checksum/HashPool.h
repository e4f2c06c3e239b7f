#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "checksum/Sha256.h"
#include "platform/FileException.h"

namespace tessaron {

// Hashes whole files in threads of its own while the caller goes on: each file given to
// Add is opened and read to its end by the next free thread. Finish waits for all of them
// and gives each file's digest or the text of its failure, in the order they were added.
class HashPool {
public:
    struct Result {
        std::string path;
        std::optional<Sha256Digest> digest;      // nullopt: failed or cancelled
        std::optional<FileException> failure;  // what failed, naming the file
    };

    explicit HashPool(unsigned threads);
    // Cancels what is still to hash and waits for the threads.
    ~HashPool();
    HashPool(const HashPool&) = delete;
    HashPool& operator=(const HashPool&) = delete;

    void Add(std::string path);
    // Makes every hash not yet done stop soon; their results have no digest.
    void Cancel();
    std::vector<Result> Finish();

private:
    void Work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::size_t> m_queue;
    std::vector<Result> m_results;
    bool m_closed = false;
    std::atomic<bool> m_cancelled{false};
    std::vector<std::thread> m_threads;
};

}  // namespace tessaron
