#include "checksum/HashFiles.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <numeric>
#include <system_error>
#include <vector>

namespace tessaron {

namespace {

// What the pool's threads tell the caller's thread: every step and every result, counted, so
// that the caller tells its observer once for each.
struct News {
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t count = 0;
    std::vector<bool> known;  // by the pool's index: the result is known and its news counted

    void Tell(std::size_t index, bool isKnown) {
        {
            const std::lock_guard lock(mutex);
            ++count;
            if (isKnown) known[index] = true;
        }
        changed.notify_all();
    }
};

}  // namespace

HashFilesEnd HashFiles(std::span<const FileToHash> files, HashFilesObserver& observer) {
    // The files of lanes first, in their order, so that each lane starts at once; then the
    // others, the largest first: the run lasts at least as long as its one stream.
    std::vector<std::uintmax_t> sizes;
    std::vector<std::uint64_t> lanes;
    std::size_t withoutLane = 0;
    for (const FileToHash& file : files) {
        std::error_code ec;
        const std::uintmax_t size = file.lane ? 0 : std::filesystem::file_size(file.path, ec);
        sizes.push_back(ec ? 0 : size);
        if (!file.lane) {
            ++withoutLane;
        } else if (std::find(lanes.begin(), lanes.end(), *file.lane) == lanes.end()) {
            lanes.push_back(*file.lane);
        }
    }
    std::vector<std::size_t> order(files.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (files[a].lane.has_value() != files[b].lane.has_value())
            return files[a].lane.has_value();
        return sizes[a] > sizes[b];
    });

    News news;
    news.known.assign(files.size(), false);
    HashPool pool(HashThreadsFor(withoutLane + lanes.size()),
                  [&news](std::size_t index, bool known) { news.Tell(index, known); });
    std::vector<std::size_t> inPool(files.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        inPool[order[k]] = k;
        pool.Add(files[order[k]].path, files[order[k]].mode, files[order[k]].lane);
    }

    std::size_t next = 0;
    const auto tell = [&] {
        return observer.OnHashProgress(HashFilesProgress{pool.BytesHashed(), next});
    };
    const auto cancel = [&] {
        pool.Cancel();
        pool.Finish();
        return HashFilesEnd::Cancelled;
    };
    if (!tell()) return cancel();
    std::uint64_t seen = 0;
    while (next < files.size()) {
        std::uint64_t count = 0;
        std::vector<bool> known;
        {
            std::unique_lock lock(news.mutex);
            news.changed.wait(lock, [&] { return news.count != seen; });
            count = news.count;
            known = news.known;
        }
        for (; seen < count; ++seen) {
            if (!tell()) return cancel();
        }
        while (next < files.size() && known[inPool[next]]) {
            observer.OnFileHashed(next, *pool.Known(inPool[next]));
            ++next;
        }
    }
    pool.Finish();
    return HashFilesEnd::Done;
}

}  // namespace tessaron
