#include "checksum/HashPool.h"

#include <algorithm>
#include <exception>

#include "checksum/FileHash.h"
#include "platform/File.h"
#include "platform/FileException.h"

namespace tessaron {

namespace {

class StopWhenCancelled : public HashObserver {
public:
    explicit StopWhenCancelled(const std::atomic<bool>& cancelled) : m_cancelled(cancelled) {}
    bool OnHashed(std::uint64_t) override { return !m_cancelled.load(); }

private:
    const std::atomic<bool>& m_cancelled;
};

}  // namespace

HashPool::HashPool(unsigned threads) {
    try {
        for (unsigned i = 0; i < std::max(threads, 1u); ++i)
            m_threads.emplace_back([this] { Work(); });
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

void HashPool::Add(std::string path) {
    Queue(std::move(path), Range{});
}

void HashPool::Add(std::string path, std::uint64_t offset, std::uint64_t length) {
    Queue(std::move(path), Range{offset, length});
}

void HashPool::Queue(std::string path, Range range) {
    const std::lock_guard lock(m_mutex);
    m_results.push_back(Result{std::move(path), std::nullopt, std::nullopt});
    m_ranges.push_back(range);
    m_queue.push_back(m_results.size() - 1);
    m_wake.notify_one();
}

void HashPool::Cancel() {
    m_cancelled = true;
}

std::vector<HashPool::Result> HashPool::Finish() {
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) {
        if (thread.joinable()) thread.join();
    }
    const std::lock_guard lock(m_mutex);
    return m_results;
}

void HashPool::Work() {
    StopWhenCancelled observer(m_cancelled);
    for (;;) {
        std::size_t index;
        std::string path;
        Range range;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_closed || !m_queue.empty(); });
            if (m_queue.empty()) return;
            index = m_queue.front();
            m_queue.pop_front();
            path = m_results[index].path;
            range = m_ranges[index];
        }
        // A cancelled pool leaves what is still queued without a digest, unread.
        if (m_cancelled) continue;
        std::optional<Sha256Digest> digest;
        std::optional<FileException> failure;
        try {
            File file;
            file.Open(path, OpenMode::ReadDenyWrite);
            if (range.offset != 0) file.Seek(range.offset);
            const FileHash hash = HashFile(file, &observer, range.length);
            file.Close();
            if (!hash.stopped) digest = hash.digest;
        } catch (const FileException& e) {
            failure = FileException(e.cause(), e.osError(), path);
        } catch (const std::exception&) {
            failure = FileException(FileCause::Generic, 0, path);
        }
        const std::lock_guard lock(m_mutex);
        m_results[index].digest = digest;
        m_results[index].failure = std::move(failure);
    }
}

}  // namespace tessaron
