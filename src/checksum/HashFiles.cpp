#include "checksum/HashFiles.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <numeric>
#include <system_error>
#include <vector>

namespace tessaron {

namespace {

// How long the caller's thread waits for a result before it tells the observer again.
constexpr std::chrono::milliseconds kProgressInterval{100};

// Wakes the caller's thread when a pool thread has a result.
struct Wakeup {
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t results = 0;

    void Notify() {
        {
            const std::lock_guard lock(mutex);
            ++results;
        }
        changed.notify_all();
    }
    // Waits until a result came after `seen` results, or the interval passed.
    void Wait(std::uint64_t& seen) {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, kProgressInterval, [&] { return results != seen; });
        seen = results;
    }
};

}  // namespace

HashFilesEnd HashFiles(std::span<const FileToHash> files, HashFilesObserver& observer) {
    // The largest file first: the run lasts at least as long as its one stream.
    std::vector<std::uintmax_t> sizes;
    for (const FileToHash& file : files) {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(file.path, ec);
        sizes.push_back(ec ? 0 : size);
    }
    std::vector<std::size_t> order(files.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });

    Wakeup wakeup;
    HashPool pool(HashThreadsFor(files.size()), [&wakeup](std::size_t) { wakeup.Notify(); });
    std::vector<std::size_t> inPool(files.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        inPool[order[k]] = k;
        pool.Add(files[order[k]].path, files[order[k]].mode);
    }

    std::size_t next = 0;
    std::uint64_t seen = 0;
    for (;;) {
        while (next < files.size()) {
            const std::optional<HashPool::Result> result = pool.Known(inPool[next]);
            if (!result) break;
            observer.OnFileHashed(next, *result);
            ++next;
        }
        if (!observer.OnHashProgress(HashFilesProgress{pool.BytesHashed(), next})) {
            pool.Cancel();
            pool.Finish();
            return HashFilesEnd::Cancelled;
        }
        if (next == files.size()) break;
        wakeup.Wait(seen);
    }
    pool.Finish();
    return HashFilesEnd::Done;
}

}  // namespace tessaron
