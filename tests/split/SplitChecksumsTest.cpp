// The checksum file of a split, written by the run after its join script: what it holds,
// and a cancel heard until it is complete.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SplitDoubles.h"
#include "TestSupport.h"
#include "checksum/ChecksumFile.h"
#include "checksum/Sha256.h"
#include "plan/Plan.h"
#include "split/SplitChecksums.h"
#include "split/SplitRun.h"

namespace tessaron::test {
namespace {

// Answers Cancel at the `cancelAt`-th report that finds the parts complete (0: never).
class CancelWhenComplete : public SplitProgress {
public:
    explicit CancelWhenComplete(std::size_t cancelAt) : m_cancelAt(cancelAt) {}
    ProgressAnswer OnProgress(const SplitProgressReport& report) override {
        if (report.part != report.partCount || report.bytesDone != report.bytesTotal)
            return ProgressAnswer::Continue;
        ++complete;
        return complete == m_cancelAt ? ProgressAnswer::Cancel : ProgressAnswer::Continue;
    }
    std::size_t complete = 0;

private:
    std::size_t m_cancelAt;
};

// A split of 10 bytes into parts of 4 with its checksum file.
struct ChecksummedSplit {
    ChecksummedSplit() {
        PlaceSource(s, dir, "0123456789", "src.bin", "p");
        s.m_nMode = BySize;
        s.m_nUnit = Bytes;
        s.m_dPartSize = 4;
        ResetProcessMemories();
        form.settings = &s;
    }
    // `meanwhile` runs once hashing has begun, before the split opens the source.
    SplitOutcome Run(SplitProgress* progress, const std::function<void()>& meanwhile = {}) {
        SplitChecksums checksums(ComputePlan(s, BySize));
        if (meanwhile) meanwhile();
        SplitFiles files;
        return RunSplit(s, form, messages, files, cursor, progress, PartSelection{}, &checksums);
    }

    TempDir dir;
    SplitSettings s;
    StillForm form;
    RecordingMessages messages;
    NoCursor cursor;
};

TEST(SplitChecksums, ListEveryPartAndThenTheSourceUnderItsName) {
    ChecksummedSplit split;
    ASSERT_EQ(split.Run(nullptr), SplitOutcome::Done);
    EXPECT_EQ(ReadFileBytes(split.dir / "p.sha256"),
              ChecksumLine({Sha256Of("0123"), "p.aa"}) + ChecksumLine({Sha256Of("4567"), "p.ab"}) +
                  ChecksumLine({Sha256Of("89"), "p.ac"}) +
                  ChecksumLine({Sha256Of("0123456789"), "src.bin"}));
    EXPECT_TRUE(split.messages.shown.empty());
}

// A source written to after hashing began, even where the run's own checks do not see it:
// the parts and the script stand, the checksum file is not written, and the run says why.
TEST(SplitChecksums, ASourceWrittenToMeanwhileGetsNoChecksumFile) {
#ifdef _WIN32
    // There the share mode of the hashing threads either keeps the source's times from being
    // set, or refuses a thread's open while they are set: the stamp is never compared.
    GTEST_SKIP() << "the source's times cannot be set beside the hashing threads here";
#endif
    ChecksummedSplit split;
    const std::string source = split.s.m_strSourcePath;
    const auto touch = [&] {
        std::filesystem::last_write_time(
            source, std::filesystem::last_write_time(source) - std::chrono::hours(1));
    };
    EXPECT_EQ(split.Run(nullptr, touch), SplitOutcome::SourceModified);
    EXPECT_EQ(FolderNames(split.dir.path()),
              (std::vector<std::string>{"p.aa", "p.ab", "p.ac", "p.bat", "src.bin"}));
    EXPECT_EQ(split.messages.shown,
              (std::vector<RecordingMessages::Shown>{
                  {MessageWith(MessageId::ChecksumsSourceChanged, {split.dir / "p.sha256"}).text,
                   MessageKind::Warning}}));
}

// The reports that find the parts complete: 1 after the last part, 2 after the script, then
// any while the hashes are awaited and one after the checksum file. A cancel at any of them
// leaves nothing of the run, the checksum file included.
TEST(SplitChecksums, ACancelUntilTheChecksumFileIsCompleteUndoesTheWholeRun) {
    std::size_t reports = 0;
    {
        ChecksummedSplit split;
        CancelWhenComplete never(0);
        ASSERT_EQ(split.Run(&never), SplitOutcome::Done);
        reports = never.complete;
    }
    ASSERT_GE(reports, 3u);
    for (std::size_t cancelAt = 1; cancelAt <= reports; ++cancelAt) {
        SCOPED_TRACE(cancelAt);
        ChecksummedSplit split;
        CancelWhenComplete watch(cancelAt);
        EXPECT_EQ(split.Run(&watch), SplitOutcome::Cancelled);
        EXPECT_EQ(FolderNames(split.dir.path()), std::vector<std::string>{"src.bin"});
        EXPECT_TRUE(split.messages.shown.empty());
    }
}

}  // namespace
}  // namespace tessaron::test
