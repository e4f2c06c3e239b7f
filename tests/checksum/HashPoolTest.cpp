#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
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

TEST(HashPoolTest, ACancelledPoolEndsWithoutDigestsForWhatItHadNotDone) {
    TempDir dir;
    WriteFileBytes(dir / "big", std::string(std::size_t{64} << 20, 'x'));
    HashPool pool(1);
    pool.Cancel();
    pool.Add(dir / "big");
    const auto results = pool.Finish();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].digest);
    EXPECT_FALSE(results[0].failure);
}

}  // namespace
}  // namespace tessaron
