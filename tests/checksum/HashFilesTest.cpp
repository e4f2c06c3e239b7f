/*
 * Runs HashFiles on real files in a temporary directory and checks the reports it makes to its
 * observer. Recorder tests the order and progress rules during the run and stores the results,
 * which each test compares afterwards with known contents and expected failures. Both tests also
 * take the process's thread count before the run and expect it to return to that value, so no
 * thread may outlive the call for long.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "checksum/HashFiles.h"

namespace tessaron {
namespace {

using test::PatternBytes;
using test::TempDir;
using test::WriteFileBytes;

// Records what HashFiles reports, checking on the way that the files come in the order of
// the list and the progress never goes back.
class Recorder : public HashFilesObserver {
public:
    // The return value steers the run: true goes on, false cancels. After a false, neither
    // callback may be called again.
    bool OnHashProgress(const HashFilesProgress& progress) override {
        EXPECT_GE(progress.bytesHashed, lastBytes);
        // Progress must count exactly the files already passed to OnFileHashed, so a finished file
        // that waits for its turn is not included.
        EXPECT_EQ(progress.filesReported, results.size());
        lastBytes = progress.bytesHashed;
        // Sampled during the run, because the extra threads are gone once HashFiles has returned.
        mostThreads = std::max(mostThreads, test::ThreadCount());
        EXPECT_FALSE(cancelled) << "told of progress after the cancel";
        cancelled = cancelAt && progress.bytesHashed >= *cancelAt;
        return !cancelled;
    }
    void OnFileHashed(std::size_t index, const HashPool::Result& result) override {
        EXPECT_EQ(index, results.size());
        EXPECT_FALSE(cancelled) << "a file reported after the cancel";
        results.push_back(result);
    }

    std::optional<std::uint64_t> cancelAt;  // cancels once this many bytes are hashed
    bool cancelled = false;
    std::vector<HashPool::Result> results;
    std::uint64_t lastBytes = 0;
    int mostThreads = 0;
};

TEST(HashFilesTest, EveryFileIsReportedInTheListsOrderWithItsDigestOrItsFailure) {
    TempDir dir;
    ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
    // Sizes that rise and fall, so that the largest-first order differs from the list's;
    // the last file is the largest, as the rebuilt file of a set is.
    std::vector<FileToHash> files;
    std::vector<std::string> contents;
    for (int i = 0; i < 30; ++i) {
        // The factor runs through 0, 7, 14, 21, 5 for the first five files, giving 0, 630007,
        // 1260014, 1890021 and 450005 bytes. The index as seed goes with each file.
        contents.push_back(PatternBytes(static_cast<std::size_t>((i * 7919) % 23) * 90001,
                                        static_cast<std::uint32_t>(i)));
        files.push_back({dir / std::to_string(i)});
    }
    contents.push_back(PatternBytes(std::size_t{40} << 20, 99));
    files.push_back({dir / "whole"});
    // Written before the special rows go in, since those name a missing file, a folder and a link
    // that must not be overwritten.
    for (std::size_t i = 0; i < files.size(); ++i) WriteFileBytes(files[i].path, contents[i]);
    ASSERT_EQ(symlink("0", (dir / "link").c_str()), 0);
    // Failures among the others, each where the list puts it.
    const struct {
        std::size_t at;
        FileToHash file;
        std::optional<FileCause> cause;  // none: hashed, as the file it leads to
    } inserted[] = {
        {3, {dir / "absent"}, FileCause::FileNotFound},
        {17, {dir / "folder"}, FileCause::AccessDenied},
        {20, {dir / "link", OpenMode::ReadNoLink}, FileCause::BadPath},
        {21, {dir / "link"}, std::nullopt},
    };
    // The rows ascend by position, so a later insertion never moves an earlier one and each
    // position holds in the final list. Both lists grow together to keep path and contents at the
    // same index.
    for (const auto& row : inserted) {
        files.insert(files.begin() + static_cast<std::ptrdiff_t>(row.at), row.file);
        contents.insert(contents.begin() + static_cast<std::ptrdiff_t>(row.at),
                        row.cause ? "" : contents[0]);
    }

    const int threadsBefore = test::ThreadCount();
    Recorder recorder;
    // Single files that fail do not change the end result; their failures show only in their own
    // reports.
    EXPECT_EQ(HashFiles(files, recorder), HashFilesEnd::Done);
    EXPECT_EQ(test::ThreadCountOnceDownTo(threadsBefore), threadsBefore);
    // Stops the test on a mismatch, because the loop below indexes the results by file position.
    ASSERT_EQ(recorder.results.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].path);
        const HashPool::Result& result = recorder.results[i];
        EXPECT_EQ(result.path, files[i].path);
        std::optional<FileCause> cause;
        for (const auto& row : inserted) {
            if (row.at == i) cause = row.cause;
        }
        if (cause) {
            EXPECT_FALSE(result.digest);
            ASSERT_TRUE(result.failure);
            EXPECT_EQ(result.failure->cause(), *cause);
            EXPECT_EQ(result.failure->path(), files[i].path);
        } else {
            EXPECT_EQ(result.digest, Sha256Of(contents[i]));
            EXPECT_FALSE(result.failure);
        }
    }
    Recorder none;
    EXPECT_EQ(HashFiles({}, none), HashFilesEnd::Done);
    EXPECT_TRUE(none.results.empty());
}

TEST(HashFilesTest, ACancelWhileSeveralFilesHashEndsEveryThreadAndReportsNothingMore) {
    TempDir dir;
    // Sparse files: long to hash, nothing to write.
    std::vector<FileToHash> files;
    // Four files of 8 GiB each, so that none should be finished when the first progress arrives.
    for (int i = 0; i < 4; ++i) {
        files.push_back({dir / std::to_string(i)});
        WriteFileBytes(files.back().path, "");
        std::filesystem::resize_file(files.back().path, std::uintmax_t{8} << 30);
    }
    const int threadsBefore = test::ThreadCount();
    Recorder recorder;
    // A report of 0 bytes lets the run continue; the first one with any byte hashed cancels it.
    recorder.cancelAt = 1;
    EXPECT_EQ(HashFiles(files, recorder), HashFilesEnd::Cancelled);
    EXPECT_TRUE(recorder.results.empty());
    EXPECT_EQ(test::ThreadCountOnceDownTo(threadsBefore), threadsBefore);
    if (std::thread::hardware_concurrency() > 1) {
        // At least two threads beyond the starting count must have been seen at once. With a
        // single processor, or an unknown number reported as 0, this is not asked.
        EXPECT_GT(recorder.mostThreads, threadsBefore + 1);
    }
}

}  // namespace
}  // namespace tessaron
