#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/FileCopy.h"
#include "platform/TemporaryOutput.h"
#include "receive/JoinParts.h"

namespace tessaron {
namespace {

using test::PatternBytes;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Checks on the way that the join's progress never goes back and the read-back never
// passes the copy; cancels at the call `cancelAtCall` (from 1) when it is set.
class Watch : public JoinObserver {
public:
    bool OnJoinProgress(const JoinProgress& progress) override {
        EXPECT_GE(progress.copying, last.copying);
        EXPECT_GE(progress.bytesCopied, last.bytesCopied);
        EXPECT_GE(progress.bytesChecked, last.bytesChecked);
        EXPECT_LE(progress.bytesChecked, progress.bytesCopied);
        last = progress;
        return ++calls != cancelAtCall;
    }
    JoinProgress last;
    int calls = 0;
    int cancelAtCall = 0;
};

// Twelve parts of sizes across the copy's and the hash's steps, an empty one among them;
// every test runs with the parts hashed beside the copy and from the output.
class JoinPartsTest : public testing::TestWithParam<PartHashing> {
protected:
    void SetUp() override {
        const std::size_t sizes[] = {1'000'003, 0,         (std::size_t{17} << 20) + 5,
                                     65'536,    1,         2'500'000,
                                     999'999,   4'194'304, 123'457,
                                     7'000'001, 333'333,   1'048'577};
        for (std::size_t i = 0; i < std::size(sizes); ++i) {
            contents.push_back(PatternBytes(sizes[i], static_cast<std::uint32_t>(i + 1)));
            whole += contents.back();
        }
    }

    // The parts written into `dir`, with their digests as the checksum file lists them.
    std::vector<JoinPart> PlaceParts(const TempDir& dir) const {
        std::vector<JoinPart> parts;
        for (std::size_t i = 0; i < contents.size(); ++i) {
            const std::string path = dir / ("p." + test::Suffix(static_cast<int>(i)).substr(1));
            WriteFileBytes(path, contents[i]);
            parts.push_back(JoinPart{path, Sha256Of(contents[i])});
        }
        return parts;
    }

    static void Flip(const std::string& path, std::size_t at) {
        std::string bytes = ReadFileBytes(path);
        bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
        WriteFileBytes(path, bytes);
    }

    std::vector<std::string> contents;
    std::string whole;
};

TEST_P(JoinPartsTest, TheFirstProblemInTheSetsOrderDecidesAndOnlyAFullMatchJoins) {
    using Parts = std::vector<JoinPart>;
    enum class Whole { Checked, Wrong, NotChecked };
    const struct Row {
        const char* what;
        std::function<void(Parts&)> damage;
        Whole whole;
        JoinEnd end;
        std::size_t part;
        FileCause cause;
    } rows[] = {
        {"every digest matches", [](Parts&) {}, Whole::Checked, JoinEnd::Joined, 0,
         FileCause::None},
        {"nothing to check",
         [](Parts& p) {
             for (JoinPart& part : p) part.digest.reset();
         },
         Whole::NotChecked, JoinEnd::Joined, 0, FileCause::None},
        {"the parts checked alone", [](Parts&) {}, Whole::NotChecked, JoinEnd::Joined, 0,
         FileCause::None},
        {"the whole's digest of another file", [](Parts&) {}, Whole::Wrong, JoinEnd::WholeDamaged,
         0, FileCause::None},
        {"a late part damaged", [](Parts& p) { Flip(p[10].path, 7); }, Whole::Checked,
         JoinEnd::PartDamaged, 10, FileCause::None},
        {"an early and a late part damaged",
         [](Parts& p) {
             Flip(p[10].path, 0);
             Flip(p[2].path, (std::size_t{17} << 20) + 4);
         },
         Whole::Checked, JoinEnd::PartDamaged, 2, FileCause::None},
        {"an early part missing and a late one damaged",
         [](Parts& p) {
             Flip(p[11].path, 1);
             std::filesystem::remove(p[3].path);
         },
         Whole::Checked, JoinEnd::PartFailed, 3, FileCause::FileNotFound},
        {"a part that is a folder",
         [](Parts& p) {
             std::filesystem::remove(p[5].path);
             std::filesystem::create_directory(p[5].path);
         },
         Whole::Checked, JoinEnd::PartFailed, 5, FileCause::AccessDenied},
        {"a part missing that is not checked",
         [](Parts& p) {
             p[6].digest.reset();
             std::filesystem::remove(p[6].path);
         },
         Whole::Checked, JoinEnd::PartFailed, 6, FileCause::FileNotFound},
        {"a damaged part that is not checked",
         [](Parts& p) {
             p[7].digest.reset();
             Flip(p[7].path, 4'194'303);
         },
         Whole::Checked, JoinEnd::WholeDamaged, 0, FileCause::None},
    };
    const int threadsBefore = test::ThreadCount();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        std::vector<JoinPart> parts = PlaceParts(dir);
        row.damage(parts);
        TemporaryOutput output(dir / "joined");
        Watch watch;
        std::optional<Sha256Digest> digest;
        if (row.whole != Whole::NotChecked)
            digest = Sha256Of(row.whole == Whole::Checked ? whole : "another file");
        const JoinOutcome outcome = JoinParts(parts, output.file(), digest, watch, GetParam());
        EXPECT_EQ(test::ThreadCountOnceDownTo(threadsBefore), threadsBefore);
        EXPECT_EQ(outcome.end, row.end);
        if (row.end == JoinEnd::Joined) {
            EXPECT_EQ(outcome.bytesCopied, whole.size());
            ASSERT_EQ(output.Publish(false), PublishResult::Done);
            EXPECT_TRUE(ReadFileBytes(dir / "joined") == whole);
            continue;
        }
        EXPECT_EQ(outcome.part, row.part);
        EXPECT_EQ(outcome.failure.has_value(), row.cause != FileCause::None);
        if (outcome.failure) {
            EXPECT_EQ(outcome.failure->cause(), row.cause);
            EXPECT_EQ(outcome.failure->path(), parts[row.part].path);
        }
    }
}

// The output cannot grow past 20 MiB (a file-size limit, in a child process): the join
// reports it only once every part is known to match, since a damaged part is the news.
TEST_P(JoinPartsTest, AnOutputThatCannotBeWrittenIsReportedAfterTheDamagedPartsAreNamed) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "a late part damaged" : "every part matches");
        TempDir dir;
        std::vector<JoinPart> parts = PlaceParts(dir);
        if (damaged) Flip(parts[11].path, 3);
        const std::optional<std::string> got =
            test::RunUnderFileSizeLimit(std::uint64_t{20} << 20, [&] {
                TemporaryOutput output(dir / "joined");
                Watch watch;
                const JoinOutcome outcome =
                    JoinParts(parts, output.file(), Sha256Of(whole), watch, GetParam());
                return std::to_string(static_cast<int>(outcome.end)) + " " +
                       std::to_string(outcome.part) + " " +
                       (outcome.failure ? outcome.failure->Message() : "-");
            });
        const std::string expected =
            damaged ? std::to_string(static_cast<int>(JoinEnd::PartDamaged)) + " 11 -"
                    : std::to_string(static_cast<int>(JoinEnd::OutputFailed)) + " 0 " +
                          (dir / "joined") +
                          " cannot grow any larger: the file system takes no file larger than "
                          "20971520 bytes.";
        EXPECT_EQ(got, expected);
    }
}

// An output that fails at once (a file-size limit of 1 MiB, in a child process) leaves the
// hashes of the parts to name a damaged one: the observer is still asked while they run, so
// that a cancel is heard then instead of once the whole set has been read. The last part's
// hash waits at a write lease until the observer has been asked after the failure, so that
// the hashes are still running then however late the copy's failure comes on a busy
// machine; the lease is given up with the cancel (or broken by the system after its
// lease-break time, and the test fails).
TEST_P(JoinPartsTest, ACancelIsHeardWhileThePartsAreHashedAfterTheOutputFailed) {
    TempDir dir;
    std::vector<JoinPart> parts;
    std::string all;
    for (int i = 0; i < 4; ++i) {
        const std::string bytes =
            PatternBytes(std::size_t{48} << 20, static_cast<std::uint32_t>(i));
        const std::string path = dir / ("big." + test::Suffix(i).substr(1));
        WriteFileBytes(path, bytes);
        parts.push_back(JoinPart{path, Sha256Of(bytes)});
        all += bytes;
    }
    const Sha256Digest wholeDigest = Sha256Of(all);
    all.clear();
    // Cancels at its second call, the first after the failure (no step of the copy is told
    // before it: a step is more than the 1 MiB that the output takes), and lets the last
    // part's hash go on then.
    class CancelAfterTheFailure : public Watch {
    public:
        explicit CancelAfterTheFailure(int leased) : m_leased(leased) { cancelAtCall = 2; }
        ~CancelAfterTheFailure() override { GiveUp(); }
        CancelAfterTheFailure(const CancelAfterTheFailure&) = delete;
        CancelAfterTheFailure& operator=(const CancelAfterTheFailure&) = delete;
        bool OnJoinProgress(const JoinProgress& progress) override {
            const bool goOn = Watch::OnJoinProgress(progress);
            if (calls == 2) {
                copiedAtTheCancel = progress.bytesCopied;
                GiveUp();
            }
            return goOn;
        }
        std::uint64_t copiedAtTheCancel = 0;

    private:
        void GiveUp() {
            if (m_leased < 0) return;
            fcntl(m_leased, F_SETLEASE, F_UNLCK);
            close(m_leased);
            m_leased = -1;
        }
        int m_leased;
    };
    const std::optional<std::string> got = test::RunUnderFileSizeLimit(std::uint64_t{1} << 20, [&] {
        // The system tells the holder of a lease that another open waits with SIGIO, which
        // would end the process; every thread of the join is started with it blocked.
        sigset_t io;
        sigemptyset(&io);
        sigaddset(&io, SIGIO);
        pthread_sigmask(SIG_BLOCK, &io, nullptr);
        // A write lease needs the file open for writing.
        const int leased = open(parts.back().path.c_str(), O_RDWR | O_CLOEXEC);
        if (leased < 0 || fcntl(leased, F_SETLEASE, F_WRLCK) != 0) {
            if (leased >= 0) close(leased);
            return std::string("no lease");
        }
        TemporaryOutput output(dir / "joined");
        CancelAfterTheFailure watch(leased);
        const JoinOutcome outcome = JoinParts(parts, output.file(), wholeDigest, watch, GetParam());
        return std::to_string(static_cast<int>(outcome.end)) + " " + std::to_string(watch.calls) +
               " " + std::to_string(watch.copiedAtTheCancel);
    });
    if (got == "no lease") GTEST_SKIP() << "file leases are not available here";
    EXPECT_EQ(got, std::to_string(static_cast<int>(JoinEnd::Cancelled)) + " 2 0");
}

// The kernel's copy may run far ahead of the hash of the output read back behind it: the
// observer is told of every step of that read-back too (with the bytes checked past each
// multiple of kCopyStep), not only of its end, so that a cancel is heard there and the
// progress does not stand still until the whole is hashed.
TEST_P(JoinPartsTest, TheObserverIsToldOfEveryStepOfTheReadBack) {
    TempDir dir;
    const std::vector<JoinPart> parts = PlaceParts(dir);
    std::set<std::uint64_t> stepsSeen;
    class StepWatch : public Watch {
    public:
        explicit StepWatch(std::set<std::uint64_t>& steps) : m_steps(steps) {}
        bool OnJoinProgress(const JoinProgress& progress) override {
            m_steps.insert(progress.bytesChecked / kCopyStep);
            return Watch::OnJoinProgress(progress);
        }

    private:
        std::set<std::uint64_t>& m_steps;
    } watch(stepsSeen);
    TemporaryOutput output(dir / "joined");
    ASSERT_EQ(JoinParts(parts, output.file(), Sha256Of(whole), watch, GetParam()).end,
              JoinEnd::Joined);
    const std::uint64_t readBackSteps = whole.size() / kCopyStep;
    ASSERT_GE(readBackSteps, 2u);
    for (std::uint64_t step = 0; step <= readBackSteps; ++step)
        EXPECT_TRUE(stepsSeen.contains(step)) << step;
    // The start, every step of every part's copy (an empty part's too), every step of the
    // read-back and its end.
    std::uint64_t copySteps = 0;
    for (const std::string& part : contents)
        copySteps += std::max<std::uint64_t>(1, (part.size() + kCopyStep - 1) / kCopyStep);
    EXPECT_EQ(static_cast<std::uint64_t>(watch.calls), 1 + copySteps + readBackSteps + 1);
}

// A join of good parts is told of its progress the same number of times on every run, so
// that a cancel at any of those calls, the last one too, ends it.
TEST_P(JoinPartsTest, ACancelAtAnyCallEndsEveryThread) {
    TempDir dir;
    const std::vector<JoinPart> parts = PlaceParts(dir);
    const int threadsBefore = test::ThreadCount();
    Watch full;
    {
        TemporaryOutput output(dir / "joined");
        ASSERT_EQ(JoinParts(parts, output.file(), Sha256Of(whole), full, GetParam()).end,
                  JoinEnd::Joined);
    }
    ASSERT_GT(full.calls, 3);
    for (const int at : {1, 2, full.calls / 2, full.calls}) {
        SCOPED_TRACE(at);
        TemporaryOutput output(dir / "joined");
        Watch watch;
        watch.cancelAtCall = at;
        EXPECT_EQ(JoinParts(parts, output.file(), Sha256Of(whole), watch, GetParam()).end,
                  JoinEnd::Cancelled);
        EXPECT_EQ(watch.calls, at);
        EXPECT_EQ(test::ThreadCountOnceDownTo(threadsBefore), threadsBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Hashing, JoinPartsTest,
                         testing::Values(PartHashing::BesideTheCopy, PartHashing::FromTheOutput),
                         [](const testing::TestParamInfo<PartHashing>& row) {
                             return row.param == PartHashing::BesideTheCopy ? "BesideTheCopy"
                                                                            : "FromTheOutput";
                         });

}  // namespace
}  // namespace tessaron
