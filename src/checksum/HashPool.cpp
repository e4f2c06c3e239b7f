/*
 * Hashes queued files on a fixed set of threads, each reading through its own buffer. Add queues a
 * job under the next index; Work takes jobs, hashes them outside the lock and stores each result
 * under that index for Known or Finish to return. One mutex guards the queue, the results and the
 * busy lanes, while the byte count and the cancel limit are atomic, so that running hashes use
 * them without it. Jobs must be added before Finish, which ends the threads.
 */
#include "checksum/HashPool.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <memory>
#include <span>

#include "checksum/FileHash.h"
#include "platform/File.h"
#include "platform/FileException.h"

namespace tessaron {

namespace {

// Counts what one thread hashes into the pool's bytes, tells the hook of every step, and
// stops the hash of a result that was cancelled.
class PoolHashObserver : public HashObserver {
public:
    PoolHashObserver(std::size_t index, const std::atomic<std::size_t>& cancelFrom,
                     std::atomic<std::uint64_t>& bytes, const HashPool::Hook& hook)
        : m_index(index), m_cancelFrom(cancelFrom), m_bytes(bytes), m_hook(hook) {}
    bool OnHashed(std::uint64_t done) override {
        // `done` is the total for this file, so only the growth since the last step is added:
        // totals of 16 and then 20 add 16 and 4.
        m_bytes += done - m_counted;
        m_counted = done;
        if (m_hook) m_hook(m_index, false);
        return m_index < m_cancelFrom.load();
    }

private:
    std::size_t m_index;
    std::uint64_t m_counted = 0;
    const std::atomic<std::size_t>& m_cancelFrom;
    std::atomic<std::uint64_t>& m_bytes;
    const HashPool::Hook& m_hook;
};

}  // namespace

std::size_t HashBufferBytes(unsigned threads) {
    constexpr std::size_t kLeast = std::size_t{64} << 10;
    constexpr std::size_t kMost = std::size_t{1} << 20;
    const std::size_t share = kHashBuffersBudget / std::max(threads, 1u);
    // A share of 300 KiB becomes 256 KiB. The lower limit wins over the budget, so with very many
    // threads the buffers together may exceed it.
    return std::clamp(std::bit_floor(share), kLeast, kMost);
}

unsigned HashThreadsFor(std::size_t files, unsigned otherThreads) {
    constexpr unsigned kMostThreads = 64;
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0, which ends in the branch that gives 1. With 8 cores, 2
    // other threads and 3 files, the result is min(6, 3, 64) = 3.
    const unsigned free = cores > otherThreads ? cores - otherThreads : 1;
    const std::size_t threads = std::min<std::size_t>({free, files, kMostThreads});
    return static_cast<unsigned>(std::max<std::size_t>(threads, 1));
}

HashPool::HashPool(unsigned threads, Hook hook)
    : HashPool(threads, HashBufferBytes(threads), std::move(hook)) {}

HashPool::HashPool(unsigned threads, std::size_t bufferBytes, Hook hook)
    : m_bufferBytes(std::max<std::size_t>(bufferBytes, 1)), m_hook(std::move(hook)) {
    // No destructor runs for a pool whose constructor throws, and destroying a std::thread that is
    // still joinable ends the process.
    try {
        for (unsigned i = 0; i < std::max(threads, 1u); ++i) {
            char* buffer =
                m_buffers.emplace_back(std::make_unique_for_overwrite<char[]>(m_bufferBytes)).get();
            m_threads.emplace_back(
                [this, buffer] { Work(std::span<char>(buffer, m_bufferBytes)); });
        }
    } catch (...) {
        // The threads already started end before the pool is given up.
        Finish();
        throw;
    }
}

HashPool::~HashPool() {
    Cancel();
    Finish();
}

void HashPool::Add(std::string path, OpenMode mode, std::optional<std::uint64_t> lane) {
    Job job;
    job.mode = mode;
    job.lane = lane;
    Queue(std::move(path), job);
}

void HashPool::Add(std::string path, std::uint64_t offset, std::uint64_t length) {
    Job job;
    job.offset = offset;
    job.length = length;
    Queue(std::move(path), job);
}

void HashPool::Queue(std::string path, Job job) {
    const std::lock_guard lock(m_mutex);
    m_results.push_back(Result{std::move(path), std::nullopt, std::nullopt});
    m_jobs.push_back(job);
    m_queue.push_back(m_results.size() - 1);
    m_wake.notify_one();
}

void HashPool::CancelFrom(std::size_t index) {
    std::size_t now = m_cancelFrom.load();
    // The limit only falls: from 5, an index of 8 changes nothing and 2 lowers it to 2. A failed
    // exchange reloads `now`, so a lower limit set meanwhile by another thread is kept.
    while (index < now && !m_cancelFrom.compare_exchange_weak(now, index)) {
    }
}

std::optional<HashPool::Result> HashPool::Known(std::size_t index) {
    const std::lock_guard lock(m_mutex);
    if (index >= m_jobs.size() || !m_jobs[index].known) return std::nullopt;
    return m_results[index];
}

std::vector<HashPool::Result> HashPool::Finish() {
    {
        const std::lock_guard lock(m_mutex);
        // Queued jobs are still worked off; closing only lets idle threads leave once the queue is
        // empty.
        m_closed = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) {
        if (thread.joinable()) thread.join();
    }
    const std::lock_guard lock(m_mutex);
    return m_results;
}

// The caller holds m_mutex. The oldest job whose lane is free is chosen: with lane 7 busy and jobs
// of lanes 7, 7 and none queued, the third goes first.
std::optional<std::deque<std::size_t>::iterator> HashPool::NextJob() {
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        const std::optional<std::uint64_t>& lane = m_jobs[*it].lane;
        if (!lane || std::find(m_busyLanes.begin(), m_busyLanes.end(), *lane) == m_busyLanes.end())
            return it;
    }
    return std::nullopt;
}

void HashPool::Work(std::span<char> buffer) {
    for (;;) {
        std::size_t index;
        std::string path;
        Job job;
        {
            std::unique_lock lock(m_mutex);
            std::optional<std::deque<std::size_t>::iterator> next;
            // A job whose lane is busy waits for the end of the one that reads it.
            m_wake.wait(lock, [&] {
                next = NextJob();
                return next || (m_closed && m_queue.empty());
            });
            if (!next) return;
            index = **next;
            m_queue.erase(*next);
            // Copied under the lock, because an Add during the hash may move the elements of
            // m_results.
            path = m_results[index].path;
            job = m_jobs[index];
            if (job.lane) m_busyLanes.push_back(*job.lane);
        }
        std::optional<Sha256Digest> digest;
        std::optional<FileException> failure;
        // A cancelled result is left without a digest, unread.
        if (index < m_cancelFrom.load()) {
            try {
                PoolHashObserver observer(index, m_cancelFrom, m_bytesHashed, m_hook);
                File file;
                file.Open(path, job.mode);
                if (job.offset != 0) file.Seek(job.offset);
                const FileHash hash = HashFile(file, buffer, &observer, job.length);
                file.Close();
                // A stopped hash leaves the result with neither digest nor failure, like one
                // cancelled before it was read.
                if (!hash.stopped) digest = hash.digest;
            } catch (const FileException& e) {
                failure = FileException(e.cause(), e.osError(), path);
            } catch (const std::exception&) {
                failure = FileException(FileCause::Generic, 0, path);
            }
        }
        {
            const std::lock_guard lock(m_mutex);
            m_results[index].digest = digest;
            m_results[index].failure = std::move(failure);
            // Set under the same lock as digest and failure, so that Known cannot return half a
            // result.
            m_jobs[index].known = true;
        }
        // Called without the lock and after `known` is set, so that whoever it tells can fetch the
        // result through Known at once.
        if (m_hook) m_hook(index, true);
        // The lane is free for its next file once this one is told of.
        if (job.lane) {
            {
                const std::lock_guard lock(m_mutex);
                m_busyLanes.erase(std::find(m_busyLanes.begin(), m_busyLanes.end(), *job.lane));
            }
            // All are woken: one may take the lane's next file, and in a closed pool the others
            // may find the queue empty and end.
            m_wake.notify_all();
        }
    }
}

}  // namespace tessaron
