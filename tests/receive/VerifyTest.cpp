// Verifying a set in-process: each file's verdict as it comes, and the outcome of the whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <thread>

#include "ReceiveSets.h"
#include "receive/Join.h"
#include "receive/Verify.h"

namespace tessaron::test {
namespace {

class Recording : public VerifyObserver {
public:
    explicit Recording(int cancelAt = 0) : m_cancel(cancelAt) {}
    ProgressAnswer OnProgress(const ReceiveProgressReport& report) override {
        return m_cancel.OnProgress(report);
    }
    void OnVerified(const VerifiedFile& file) override {
        lines += file.line.text + "\n";
        if (file.failure) lines += "! " + file.failure->text + "\n";
    }
    std::string lines;
    CancelAt m_cancel;
};

TEST(Verify, GivesEachFilesVerdictAndTheHeaviestOutcome) {
    const std::string source = PatternBytes(250, 6);
    struct Row {
        const char* what;
        std::function<void(const TempDir&)> change;
        ReceiveOutcome outcome;
        std::string lines;
    } rows[] = {
        {"all there", [](const TempDir&) {}, ReceiveOutcome::Done,
         "p.aa: OK\np.ab: OK\np.ac: OK\nD/src.bin: OK\n"},
        {"not joined yet", [](const TempDir& d) { ::unlink((d / "src.bin").c_str()); },
         ReceiveOutcome::Done, "p.aa: OK\np.ab: OK\np.ac: OK\nsrc.bin: missing\n"},
        {"a damaged part", [](const TempDir& d) { WriteFileBytes(d / "p.ab", "x"); },
         ReceiveOutcome::Refused, "p.aa: OK\np.ab: FAILED\np.ac: OK\nD/src.bin: OK\n"},
        {"a missing part", [](const TempDir& d) { ::unlink((d / "p.aa").c_str()); },
         ReceiveOutcome::Refused, "p.aa: missing\np.ab: OK\np.ac: OK\nD/src.bin: OK\n"},
        {"a part linked to the right bytes",
         [](const TempDir& d) {
             ::rename((d / "p.ab").c_str(), (d / "q.ab").c_str());
             ASSERT_EQ(::symlink("q.ab", (d / "p.ab").c_str()), 0);
         },
         ReceiveOutcome::Refused,
         "p.aa: OK\np.ab: FAILED\n! not a regular file: D/p.ab\np.ac: OK\nD/src.bin: OK\n"},
        {"a part that cannot be read",
         [](const TempDir& d) { ASSERT_EQ(::chmod((d / "p.ac").c_str(), 0), 0); },
         ReceiveOutcome::FileFailure,
         "p.aa: OK\np.ab: OK\np.ac: FAILED\n! Access to D/p.ac was denied.\nD/src.bin: OK\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Permissions do not keep the superuser from reading.
        if (geteuid() == 0 && row.outcome == ReceiveOutcome::FileFailure) continue;
        TempDir d;
        WriteSet(d.path(), source, 100, true);
        WriteFileBytes(d / "src.bin", source);
        row.change(d);
        Recording seen;
        const ReceiveResult result = Verify(SetIn(d.path()), &seen);
        EXPECT_EQ(result.outcome, row.outcome);
        // The verdicts were shown: the outcome adds no message.
        EXPECT_EQ(result.message.text, "");
        std::string lines = row.lines;
        // The search goes on after each folder put in: the folder's own name may hold "D/".
        for (std::size_t at = 0; (at = lines.find("D/", at)) != std::string::npos;
             at += d.path().size())
            lines.replace(at, 1, d.path());
        EXPECT_EQ(seen.lines, lines);
    }
}

TEST(Verify, ACancelEndsItWithItsMessage) {
    TempDir d;
    WriteSet(d.path(), PatternBytes(250, 6), 100, true);
    Recording seen(2);
    const ReceiveResult result = Verify(SetIn(d.path()), &seen);
    EXPECT_EQ(result.outcome, ReceiveOutcome::Cancelled);
    EXPECT_EQ(result.message.id, MessageId::VerifyCancelled);
}

// Without a checksum file the set's lengths are still checked, as a join checks them.
TEST(Verify, WithoutChecksumsChecksWhatTheSetShows) {
    TempDir d;
    WriteSet(d.path(), PatternBytes(250, 6), 100, false);
    Recording seen;
    ReceiveResult result = Verify(SetIn(d.path()), &seen);
    EXPECT_EQ(result.outcome, ReceiveOutcome::Unusable);
    EXPECT_EQ(result.message.id, MessageId::ReceiveNoChecksumFile);
    WriteFileBytes(d / "p.ab", "short");
    result = Verify(SetIn(d.path()), &seen);
    EXPECT_EQ(result.outcome, ReceiveOutcome::Refused);
    EXPECT_EQ(result.message.id, MessageId::ReceivePartTooShort);
    EXPECT_EQ(result.path, d / "p.ab");
}

// Cancels once bytes are done, and counts the threads of the process meanwhile.
class CancelWhileHashing : public VerifyObserver {
public:
    ProgressAnswer OnProgress(const ReceiveProgressReport& report) override {
        mostThreads = std::max(mostThreads, ThreadCount());
        return report.bytesDone > 0 ? ProgressAnswer::Cancel : ProgressAnswer::Continue;
    }
    void OnVerified(const VerifiedFile&) override { ++verdicts; }
    int mostThreads = 0;
    int verdicts = 0;
};

// Four parts of 2 GiB (sparse: long to hash, nothing to write) are hashed at once when the
// cancel comes: every thread ends, and neither a verify nor a join leaves anything.
TEST(Verify, ACancelWhileSeveralFilesAreHashedEndsEveryThreadAndLeavesNothing) {
    TempDir d;
    WriteSet(d.path(), PatternBytes(400, 6), 100, true);
    for (const char* part : {"p.aa", "p.ab", "p.ac", "p.ad"})
        std::filesystem::resize_file(d / part, std::uintmax_t{2} << 30);
    ASSERT_EQ(::mkdir((d / "out").c_str(), 0755), 0);
    const std::vector<std::string> before = FolderNames(d.path());
    const int threadsBefore = ThreadCount();

    CancelWhileHashing verifying;
    EXPECT_EQ(Verify(SetIn(d.path()), &verifying).outcome, ReceiveOutcome::Cancelled);
    EXPECT_EQ(verifying.verdicts, 0);
    EXPECT_EQ(ThreadCountOnceDownTo(threadsBefore), threadsBefore);
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(verifying.mostThreads, threadsBefore + 1);
    }

    CancelWhileHashing joining;
    const JoinResult joined =
        Join(SetIn(d.path()), JoinRequest{d / "out", false, TemporaryName::Always}, &joining);
    EXPECT_EQ(joined.outcome, ReceiveOutcome::Cancelled);
    EXPECT_EQ(ThreadCountOnceDownTo(threadsBefore), threadsBefore);
    EXPECT_GT(joining.mostThreads, threadsBefore + 1);
    EXPECT_EQ(FolderNames(d / "out"), std::vector<std::string>{});
    EXPECT_EQ(FolderNames(d.path()), before);
}

}  // namespace
}  // namespace tessaron::test
