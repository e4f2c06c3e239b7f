/*
 * Hashes a file as a whole and in consecutive stretches, and compares every digest with one
 * computed from the bytes in memory. Result 0 is the whole file and result k + 1 is stretch k,
 * which starts where the stretch before it ended. The tests vary where stretches end, slow the
 * stretches' thread down, let the file run out or be absent, and cancel at different moments.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "checksum/StretchHashes.h"

namespace tessaron {
namespace {

using test::PatternBytes;
using test::TempDir;
using test::WriteFileBytes;

TEST(StretchHashesTest, HashesTheWholeFileAndEachStretchFromOneReading) {
    // In the first case the stretches end at 1, then at 524,288, the edge of the first buffer,
    // then at 1,048,577, one byte into the third; the empty one stays there, and the last ends at
    // 10,000,019 with the file. In the third case they stop at 362,144 of 600,000 bytes, and the
    // rest counts only towards the whole digest.
    struct Case {
        const char* name;
        std::size_t fileBytes;
        std::vector<std::uint64_t> lengths;
    };
    // The reader's buffers are 512 KiB, eight of them: the first case passes the ring
    // several times, with stretches that end inside a buffer, on its edge, and empty.
    const Case cases[] = {
        {"several rings, stretches across buffers",
         10'000'019,
         {1, 524'287, 524'289, 0, 3'000'000, 5'951'442}},
        {"an empty file and an empty stretch", 0, {0}},
        {"stretches that end before the file", 600'000, {100'000, 262'144}},
        {"no stretch", 300'000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string bytes = PatternBytes(c.fileBytes, 7);
        WriteFileBytes(dir / "f", bytes);
        StretchHashes hashes(dir / "f", c.lengths);
        const std::vector<StretchHashes::Result> results = hashes.Finish();
        ASSERT_EQ(results.size(), c.lengths.size() + 1);
        EXPECT_EQ(results[0].path, dir / "f");
        EXPECT_EQ(results[0].digest, Sha256Of(bytes));
        std::uint64_t offset = 0;
        for (std::size_t k = 0; k < c.lengths.size(); ++k) {
            EXPECT_EQ(results[k + 1].digest,
                      Sha256Of(std::string_view(bytes).substr(offset, c.lengths[k])))
                << k;
            EXPECT_FALSE(results[k + 1].failure) << k;
            offset += c.lengths[k];
        }
    }
}

// Held back, the stretches' thread finds bytes gone from the ring, reads them again from
// the file, and comes back to the ring's where it catches up with the reader.
TEST(StretchHashesTest, AStretchesThreadHeldBackStillHashesEveryByteOfItsStretches) {
    TempDir dir;
    const std::string bytes = PatternBytes(12'000'017, 9);
    WriteFileBytes(dir / "f", bytes);
    // The lengths add up to the file's 12,000,017 bytes, so the last stretch needs the very last
    // byte.
    const std::vector<std::uint64_t> lengths = {3'333'333, 1, 5'000'000, 3'666'683};
    int pieces = 0;
    StretchHashes hashes(dir / "f", lengths, [&pieces] {
        // Sleeps on calls 1, 4, 7 and so on; the two calls between run at full speed, which gives
        // the thread a chance to catch up again.
        if (++pieces % 3 == 1) std::this_thread::sleep_for(std::chrono::milliseconds(4));
    });
    const auto results = hashes.Finish();
    ASSERT_EQ(results.size(), lengths.size() + 1);
    EXPECT_EQ(results[0].digest, Sha256Of(bytes));
    std::uint64_t offset = 0;
    for (std::size_t k = 0; k < lengths.size(); ++k) {
        EXPECT_EQ(results[k + 1].digest,
                  Sha256Of(std::string_view(bytes).substr(offset, lengths[k])))
            << k;
        offset += lengths[k];
    }
}

TEST(StretchHashesTest, AFileThatEndsEarlyOrIsMissingFailsWhatItCannotGiveNamingTheFile) {
    TempDir dir;
    const std::string bytes = PatternBytes(1000, 3);
    WriteFileBytes(dir / "short", bytes);
    {
        // Of 1000 bytes the first stretch takes 0 to 600. The second would need bytes up to 1200
        // and the third would start there, so both fail, while the whole file's digest does not
        // depend on the stretches and still comes out.
        StretchHashes hashes(dir / "short", {600, 600, 10});
        const auto results = hashes.Finish();
        ASSERT_EQ(results.size(), 4u);
        EXPECT_EQ(results[0].digest, Sha256Of(bytes));
        EXPECT_EQ(results[1].digest, Sha256Of(bytes.substr(0, 600)));
        for (std::size_t k = 2; k < 4; ++k) {
            EXPECT_FALSE(results[k].digest) << k;
            ASSERT_TRUE(results[k].failure) << k;
            EXPECT_EQ(results[k].failure->cause(), FileCause::EndOfFile) << k;
            EXPECT_EQ(results[k].failure->path(), dir / "short") << k;
        }
    }
    StretchHashes hashes(dir / "absent", {5, 5});
    // The loop includes result 0: without a file the whole digest fails as well.
    for (const StretchHashes::Result& result : hashes.Finish()) {
        EXPECT_FALSE(result.digest);
        ASSERT_TRUE(result.failure);
        EXPECT_EQ(result.failure->Message(), dir / "absent" + " was not found.");
    }
}

// A cancel reaches every thread, wherever it waits, and leaves no failure behind: what was
// not done has no digest, and what was done is right.
TEST(StretchHashesTest, ACancelEndsEveryThreadWithoutAFailure) {
    TempDir dir;
    const std::string bytes(std::size_t{48} << 20, 'x');
    WriteFileBytes(dir / "big", bytes);
    // 48 stretches of 1 MiB cover the 48 MiB exactly, and as every byte is the same, one expected
    // digest serves them all.
    const std::vector<std::uint64_t> lengths(48, std::uint64_t{1} << 20);
#ifndef _WIN32
    const int threadsBefore = test::ThreadCount();
#endif
    for (const int waits : {0, 1}) {
        SCOPED_TRACE(waits);
        StretchHashes hashes(dir / "big", lengths);
        // The result is dropped because either outcome will do; the wait only lets the threads get
        // under way before the cancel.
        if (waits != 0) static_cast<void>(hashes.WaitFor(std::chrono::milliseconds(1)));
        hashes.Cancel();
        const auto results = hashes.Finish();
        ASSERT_EQ(results.size(), lengths.size() + 1);
        const Sha256Digest whole = Sha256Of(bytes);
        const Sha256Digest stretch = Sha256Of(std::string(std::size_t{1} << 20, 'x'));
        for (std::size_t k = 0; k < results.size(); ++k) {
            // How much was finished before the cancel depends on timing, so a missing digest is
            // accepted but a wrong one is not.
            EXPECT_TRUE(!results[k].digest || *results[k].digest == (k == 0 ? whole : stretch))
                << k;
        }
        for (const auto& result : results) EXPECT_FALSE(result.failure);
    }
#ifndef _WIN32
    // Both StretchHashes objects of the loop are gone by now, so a higher count than before would
    // mean that a thread outlived its object.
    EXPECT_EQ(test::ThreadCountOnceDownTo(threadsBefore), threadsBefore);
#endif
}

}  // namespace
}  // namespace tessaron
