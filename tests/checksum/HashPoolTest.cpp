/*
 * Queues files, or ranges of them, on a HashPool and checks what Finish returns: one result for
 * each Add, in the order of the calls, whichever thread did the work. A result carries a digest,
 * or a failure, or neither when the pool was cancelled before the work was done. Lanes add a limit
 * on which files may be read at the same time, observed here through the pool's callback.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "checksum/FileHash.h"
#include "checksum/HashPool.h"

namespace tessaron {
namespace {

using test::PatternBytes;
using test::TempDir;
using test::WriteFileBytes;

TEST(HashPoolTest, HashesEveryFileInTheOrderGivenAndNamesTheOnesThatFail) {
    TempDir dir;
    std::vector<std::string> contents;
    HashPool pool(3);
    for (int i = 0; i < 20; ++i) {
        // Sizes grow from 0 to 1,330,019 bytes and the seed changes with i, so the contents differ
        // and a result in the wrong place shows as a wrong digest.
        contents.push_back(
            PatternBytes(static_cast<std::size_t>(i) * 70001, static_cast<std::uint32_t>(i)));
        WriteFileBytes(dir / std::to_string(i), contents.back());
        pool.Add(dir / std::to_string(i));
    }
    pool.Add(dir / "absent");
    const std::vector<HashPool::Result> results = pool.Finish();
    ASSERT_EQ(results.size(), 21u);
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(results[i].path, dir / std::to_string(i));
        EXPECT_EQ(results[i].digest, Sha256Of(contents[i])) << i;
        EXPECT_FALSE(results[i].failure);
    }
    EXPECT_FALSE(results[20].digest);
    ASSERT_TRUE(results[20].failure);
    EXPECT_EQ(results[20].failure->Message(), dir / "absent" + " was not found.");
}

// Files of one lane are read one at a time in the order added, while the threads that
// the lane leaves free take the files of another lane and those of none.
TEST(HashPoolTest, TheFilesOfALaneAreReadOneAtATimeInTheOrderAdded) {
    TempDir dir;
    // Long enough for several steps of the hash each, sparse so that nothing is written.
    for (int i = 0; i < 12; ++i) {
        WriteFileBytes(dir / std::to_string(i), "");
        std::filesystem::resize_file(dir / std::to_string(i), 2 * kHashStep + 5);
    }
    // Indexes 0, 3, 6, 9 form lane 0 and 1, 4, 7, 10 form lane 1; 2, 5, 8 and 11 have no lane and
    // may run beside anything.
    const auto laneOf = [](std::size_t index) -> std::optional<std::uint64_t> {
        if (index % 3 == 2) return std::nullopt;
        return index % 3;
    };
    // Declared before the pool so that they outlive it, since its callback refers to them. The
    // lock is needed because files of different lanes can report at the same time.
    std::mutex mutex;
    std::map<std::uint64_t, std::optional<std::size_t>> reading;  // by lane
    std::map<std::uint64_t, std::vector<std::size_t>> ended;      // by lane, in order
    bool overlapped = false;
    HashPool pool(4, [&](std::size_t index, bool known) {
        const std::optional<std::uint64_t> lane = laneOf(index);
        if (!lane) return;
        const std::lock_guard lock(mutex);
        std::optional<std::size_t>& now = reading[*lane];
        // A file holds its lane from its first report until the one with known set. If file 3
        // reports while file 0 still holds lane 0, two files of one lane were being read at once.
        if (now && *now != index) overlapped = true;
        now = known ? std::nullopt : std::optional(index);
        if (known) ended[*lane].push_back(index);
    });
    for (std::size_t i = 0; i < 12; ++i)
        pool.Add(dir / std::to_string(i), OpenMode::ReadDenyWrite, laneOf(i));
    const std::vector<HashPool::Result> results = pool.Finish();
    // Extending a file fills it with zeros, so one digest fits all twelve; the order is proved by
    // the callback's records, not by the digests.
    const Sha256Digest zeros = Sha256Of(std::string(2 * kHashStep + 5, '\0'));
    for (const HashPool::Result& result : results) EXPECT_EQ(result.digest, zeros) << result.path;
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(ended[0], (std::vector<std::size_t>{0, 3, 6, 9}));
    EXPECT_EQ(ended[1], (std::vector<std::size_t>{1, 4, 7, 10}));
}

TEST(HashPoolTest, RangesOfOneFileAreHashedApartAndARangePastItsEndFails) {
    TempDir dir;
    const std::string bytes = PatternBytes(3'000'001, 4);
    WriteFileBytes(dir / "f", bytes);
    // Ranges across the hash's own read size, an empty one and the last byte.
    const std::pair<std::uint64_t, std::uint64_t> ranges[] = {
        {0, 1'048'577}, {1'048'577, 1'951'424}, {0, 0}, {3'000'000, 1}, {0, 3'000'001}};
    HashPool pool(2);
    for (const auto& [offset, length] : ranges) pool.Add(dir / "f", offset, length);
    // Ends at 3,000,002, one byte past the file's 3,000,001. The two bytes that do exist must not
    // yield a digest.
    pool.Add(dir / "f", 2'999'999, 3);
    const auto results = pool.Finish();
    ASSERT_EQ(results.size(), std::size(ranges) + 1);
    for (std::size_t i = 0; i < std::size(ranges); ++i) {
        EXPECT_EQ(results[i].digest,
                  Sha256Of(std::string_view(bytes).substr(ranges[i].first, ranges[i].second)))
            << i;
    }
    EXPECT_FALSE(results.back().digest);
    ASSERT_TRUE(results.back().failure);
    EXPECT_EQ(results.back().failure->cause(), FileCause::EndOfFile);
}

TEST(HashPoolTest, ACancelledPoolEndsWithoutDigestsForWhatItHadNotDone) {
    TempDir dir;
    WriteFileBytes(dir / "big", std::string(std::size_t{64} << 20, 'x'));
    HashPool pool(1);
    // Cancelled before the file is added, so the outcome does not depend on how fast the thread
    // is.
    pool.Cancel();
    pool.Add(dir / "big");
    const auto results = pool.Finish();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].digest);
    EXPECT_FALSE(results[0].failure);
}

}  // namespace
}  // namespace tessaron
