#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "SplitDoubles.h"
#include "TestSupport.h"
#include "plan/Plan.h"
#include "platform/FileException.h"
#include "split/JoinScript.h"
#include "split/SplitRun.h"

namespace tessaron::test {
namespace {

class CountingCursor : public WaitCursorHost {
public:
    void BeginWaitCursor() override { ++begun, ++depth; }
    void EndWaitCursor() override { --depth; }
    int begun = 0;
    int depth = 0;
};

// A split of a real file in a fresh folder: the source `src.bin` (or another name) and the
// parts `p.aa`, ... beside it.
class SplitRunTest : public testing::Test {
public:
    SplitRunTest() { form.settings = &s; }

    // Writes the source and sets both paths; the plan is set by one of the By... helpers.
    void Source(const std::string& content, const std::string& sourceName = "src.bin",
                const std::string& destName = "p") {
        source = content;
        PlaceSource(s, dir, content, sourceName, destName);
    }
    // The plans set s_nLastMode too: the recalculation follows the mode of the last one.
    void PlanBySize(double bytes) {
        s.m_nMode = BySize;
        s.m_nUnit = Bytes;
        s.m_dPartSize = bytes;
        s_nLastMode = BySize;
    }
    void PlanByCount(int parts) {
        s.m_nMode = ByCount;
        s.m_nPartCount = parts;
        s_nLastMode = ByCount;
    }
    void PlanByTime(double minutes, double kbps) {
        s.m_nMode = ByTime;
        s.m_dMinutes = minutes;
        s.m_dKbps = kbps;
        s_nLastMode = ByTime;
    }

    // Runs the split and checks what every run leaves: the cursor ended, no descriptor.
    // Returns the file failure that left the run, if one did; `outcome` holds what the run
    // returned, if it did.
    std::optional<FileException> Run() {
        const int descriptors = OpenDescriptorCount();
        std::optional<FileException> failure;
        outcome.reset();
        try {
            outcome = RunSplit(s, form, messages, files, cursor);
        } catch (const FileException& e) {
            failure = e;
        }
        EXPECT_EQ(cursor.depth, 0);
        EXPECT_FALSE(files.m_fileSource.IsOpen());
        EXPECT_FALSE(files.m_filePart.IsOpen());
        EXPECT_EQ(OpenDescriptorCount(), descriptors);
        return failure;
    }
    std::string Part(const std::string& suffix) const { return s.m_strDestPath + suffix; }
    std::vector<RecordingMessages::Shown> Error(const std::string& text) const {
        return {{text, MessageKind::Error}};
    }

    TempDir dir;
    SplitSettings s;
    StillForm form;
    RecordingMessages messages;
    CountingCursor cursor;
    SplitFiles files;
    std::string source;
    std::optional<SplitOutcome> outcome;
};

// Rebuilds the source the way the join script does, reading the parts from `folder`: the
// COPY line copies the first part to the source's name, each COPY /B line appends its list.
// Returns the files the script would write.
std::map<std::string, std::string> RunJoinScript(const std::string& folder,
                                                 const std::string& script) {
    std::map<std::string, std::string> written;
    const auto quoted = [](const std::string& line, std::size_t from) {
        std::vector<std::string> names;
        for (std::size_t open; (open = line.find('"', from)) != std::string::npos;) {
            const std::size_t close = line.find('"', open + 1);
            names.push_back(line.substr(open + 1, close - open - 1));
            from = close + 1;
        }
        return names;
    };
    std::size_t at = 0;
    for (std::size_t end; (end = script.find("\r\n", at)) != std::string::npos; at = end + 2) {
        const std::string line = script.substr(at, end - at);
        if (line.starts_with("COPY /B ")) {
            const auto names = quoted(line, 8);
            for (std::size_t i = 1; i < names.size(); ++i)
                written.at(names[0]) += ReadFileBytes(folder + "/" + names[i]);
        } else if (line.starts_with("COPY ")) {
            const auto names = quoted(line, 5);
            written[names.at(1)] = ReadFileBytes(folder + "/" + names.at(0));
        }
    }
    EXPECT_EQ(at, script.size()) << "text after the last CR LF";
    return written;
}

std::set<std::string> FolderNames(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* entry = readdir(d)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.insert(name);
        }
        closedir(d);
    }
    return names;
}

// Another process that prepares something (takes a lock or a lease), tells the test whether
// that worked, then runs `then` and waits until the test lets it go.
class Child {
public:
    explicit Child(const std::function<bool()>& prepare, const std::function<void()>& then = {}) {
        int ready[2];
        int release[2];
        if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(release, O_CLOEXEC) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            close(release[1]);
            const char ok = prepare() ? 'y' : 'n';
            if (write(ready[1], &ok, 1) != 1) _exit(1);
            if (ok == 'y' && then) then();
            char byte;
            while (read(release[0], &byte, 1) > 0) {
            }
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        m_release = release[1];
        char ok = 'n';
        m_ready = m_pid > 0 && read(ready[0], &ok, 1) == 1 && ok == 'y';
        close(ready[0]);
    }
    ~Child() {
        if (m_release >= 0) close(m_release);
        if (m_pid > 0) waitpid(m_pid, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    bool ready() const { return m_ready; }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_ready = false;
};

// A process that holds `path` open under a write lock, as another program would.
std::unique_ptr<Child> HoldWriteLocked(const std::string& path) {
    return std::make_unique<Child>([path] {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        return fd >= 0 && fcntl(fd, F_OFD_SETLK, &lock) == 0;
    });
}

// ---------------------------------------------------------------------------------------
// Completed runs

struct PlanCase {
    const char* name;
    std::size_t sourceSize;
    void (*plan)(SplitRunTest&);
    std::vector<std::size_t> partSizes;
    const char* destName = "p";
};

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitRunPlans : public SplitRunTest, public testing::WithParamInterface<PlanCase> {};

TEST_P(SplitRunPlans, PartsHoldConsecutiveBytesAndTheScriptJoinsThemBack) {
    const PlanCase& c = GetParam();
    Source(PatternBytes(c.sourceSize), "data.bin", c.destName);
    c.plan(*this);
    messages.QueueAnswer(MessageAnswer::Yes);  // more than 50 parts
    ASSERT_FALSE(Run());
    EXPECT_EQ(outcome, SplitOutcome::Done);

    if (c.partSizes.size() > 50) {
        EXPECT_EQ(messages.shown,
                  (std::vector<RecordingMessages::Shown>{
                      {CatalogueText(MessageId::Over50Parts), MessageKind::WarningYesNo}}));
    } else {
        EXPECT_TRUE(messages.shown.empty());
    }
    EXPECT_EQ(cursor.begun, 1);
    std::size_t offset = 0;
    for (std::size_t i = 0; i < c.partSizes.size(); ++i) {
        ASSERT_EQ(ReadFileBytes(Part(Suffix(int(i)))), source.substr(offset, c.partSizes[i]))
            << Suffix(int(i));
        offset += c.partSizes[i];
    }
    EXPECT_EQ(offset, source.size());
    EXPECT_FALSE(PathExists(Part(Suffix(int(c.partSizes.size())))));

    const auto rebuilt = RunJoinScript(dir.path(), ReadFileBytes(Part(".bat")));
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_EQ(rebuilt.begin()->first, "data.bin");
    EXPECT_TRUE(rebuilt.begin()->second == source) << "the joined parts differ from the source";
}

std::vector<std::size_t> Sizes(std::size_t count, std::size_t each, std::size_t last) {
    std::vector<std::size_t> sizes(count - 1, each);
    sizes.push_back(last);
    return sizes;
}

INSTANTIATE_TEST_SUITE_P(
    Plans, SplitRunPlans,
    testing::Values(PlanCase{"BySizeTheLastPartHoldsTheRest",
                             10,
                             [](SplitRunTest& test) { test.PlanBySize(4); },
                             {4, 4, 2}},
                    PlanCase{"ByCountPartsAfterTheDataAreEmpty",
                             10,
                             [](SplitRunTest& test) { test.PlanByCount(6); },
                             {2, 2, 2, 2, 2, 0}},
                    // 0.125 minutes at 1 unit of rate: 7,500 bytes a part.
                    PlanCase{"ByTime",
                             20000,
                             [](SplitRunTest& test) { test.PlanByTime(0.125, 1); },
                             {7500, 7500, 5000}},
                    PlanCase{"EmptySourceGivesEmptyParts",
                             0,
                             [](SplitRunTest& test) { test.PlanByCount(3); },
                             {0, 0, 0}},
                    PlanCase{"SixHundredSeventySixPartsEndWithZz", 2027,
                             [](SplitRunTest& test) { test.PlanByCount(676); }, Sizes(676, 3, 2)},
                    PlanCase{"AnExtensionOfTheDestinationStays",
                             10,
                             [](SplitRunTest& test) { test.PlanBySize(5); },
                             {5, 5},
                             "film.avi"}),
    [](const testing::TestParamInfo<PlanCase>& row) { return row.param.name; });

TEST_F(SplitRunTest, ReplacesExistingPartsAndLeavesPartsBeyondTheCount) {
    Source("0123456789");
    PlanBySize(4);
    WriteFileBytes(Part(".aa"), "an older and longer part");
    WriteFileBytes(Part(".ad"), "from an earlier split");
    ASSERT_FALSE(Run());
    EXPECT_EQ(outcome, SplitOutcome::Done);
    EXPECT_EQ(ReadFileBytes(Part(".aa")), "0123");
    EXPECT_EQ(ReadFileBytes(Part(".ac")), "89");
    EXPECT_EQ(ReadFileBytes(Part(".ad")), "from an earlier split");
}

// ---------------------------------------------------------------------------------------
// Runs refused before anything is opened

TEST_F(SplitRunTest, ARefusedPlanTouchesNothing) {
    Source("0123456789");
    PlanBySize(4);
    s.m_strDestPath.clear();
    ASSERT_FALSE(Run());
    EXPECT_EQ(outcome, SplitOutcome::Refused);
    EXPECT_EQ(messages.shown, (std::vector<RecordingMessages::Shown>{
                                  {CatalogueText(MessageId::ChooseOutput), MessageKind::Warning}}));
    EXPECT_EQ(cursor.begun, 1);
    EXPECT_EQ(FolderNames(dir.path()), std::set<std::string>{"src.bin"});
}

TEST_F(SplitRunTest, ARunDeclinedAtTheQuestionTouchesNothing) {
    Source(
        "0123456789"
        "0123456789"
        "0123456789"
        "0123456789"
        "0123456789"
        "0");
    PlanBySize(1);  // 51 parts; the question is answered No
    ASSERT_FALSE(Run());
    EXPECT_EQ(outcome, SplitOutcome::Declined);
    EXPECT_EQ(messages.shown,
              (std::vector<RecordingMessages::Shown>{
                  {CatalogueText(MessageId::Over50Parts), MessageKind::WarningYesNo}}));
    EXPECT_EQ(FolderNames(dir.path()), std::set<std::string>{"src.bin"});
}

TEST_F(SplitRunTest, NamesTheScriptCannotQuoteAreRefusedBeforeAnyFileIsCreated) {
    const struct {
        const char* sourceName;
        const char* destName;
    } cases[] = {
        {"say \"hi\".txt", "p"},
        {"src.bin", "p\r\nECHO owned"},
        {"tab\there", "p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destName);
        TempDir fresh;
        PlaceSource(s, fresh, "0123456789", c.sourceName, c.destName);
        PlanBySize(4);
        messages.shown.clear();
        ASSERT_FALSE(Run());
        EXPECT_EQ(outcome, SplitOutcome::UnsafeName);
        ASSERT_TRUE(CheckScriptNames(s));
        EXPECT_EQ(messages.shown, Error(CheckScriptNames(s)->text));
        EXPECT_EQ(FolderNames(fresh.path()), std::set<std::string>{c.sourceName});
    }
}

TEST_F(SplitRunTest, PartsThatCannotHoldTheWholeSourceAreRefusedBeforeAnyFileIsOpened) {
    // 4,294,967,295 bytes in 2 parts need 2,147,483,648 bytes a part, one more than the
    // 32-bit part size holds; the source is never opened, so it need not exist.
    s.m_strSourceName = "big.bin";
    s.m_strSourcePath = dir / "big.bin";
    s.m_strDestName = "p";
    s.m_strDestPath = dir / "p";
    s.m_dwFileSize = 4294967295u;
    PlanByCount(2);
    ASSERT_FALSE(Run());
    EXPECT_EQ(outcome, SplitOutcome::Refused);
    EXPECT_EQ(s.m_nPartBytes, 2147483647);
    EXPECT_EQ(messages.shown, Error(CatalogueText(MessageId::PartsTooSmall)));
    EXPECT_TRUE(FolderNames(dir.path()).empty());
}

// ---------------------------------------------------------------------------------------
// The source cannot be opened, or is not what was measured

TEST_F(SplitRunTest, ASourceThatCannotBeOpenedIsReportedAndNoPartIsCreated) {
    const struct {
        const char* name;
        std::function<std::unique_ptr<Child>(SplitRunTest&, File&)> obstruct;
    } cases[] = {
        {"deleted since it was measured",
         [](SplitRunTest& t, File&) {
             std::remove(t.s.m_strSourcePath.c_str());
             return nullptr;
         }},
        {"held for writing by this process",
         [](SplitRunTest& t, File& holder) {
             holder.Open(t.s.m_strSourcePath, OpenMode::CreateExclusive);
             return nullptr;
         }},
        {"write-locked by another process",
         [](SplitRunTest& t, File&) { return HoldWriteLocked(t.s.m_strSourcePath); }},
        {"held for writing by another process",
         [](SplitRunTest& t, File&) {
             const std::string path = t.s.m_strSourcePath;
             return std::make_unique<Child>([path] {
                 // Leaked on purpose: the lock lasts as long as the process.
                 auto* file = new File;
                 file->Open(path, OpenMode::CreateExclusive);
                 return true;
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir fresh;
        PlaceSource(s, fresh, "0123456789");
        PlanBySize(4);
        messages.shown.clear();
        File holder;
        const auto child = c.obstruct(*this, holder);
        if (child) {
            ASSERT_TRUE(child->ready());
        }
        ASSERT_FALSE(Run());
        EXPECT_EQ(outcome, SplitOutcome::SourceNotOpened);
        EXPECT_EQ(messages.shown, Error(ErrorOpeningInputMessage(s.m_strSourcePath).text));
        EXPECT_FALSE(PathExists(Part(".aa")));
    }
}

TEST_F(SplitRunTest, ALengthChangedSinceItWasMeasuredIsShownAndTheNextSplitFollowsIt) {
    for (const std::size_t now : {15u, 5u}) {
        SCOPED_TRACE(now);
        TempDir fresh;
        s.m_strSourcePath = fresh / "src.bin";
        s.m_strDestPath = fresh / "p";
        WriteFileBytes(s.m_strSourcePath, PatternBytes(now));
        s.m_dwFileSize = 10;
        PlanBySize(4);
        messages.shown.clear();
        ASSERT_FALSE(Run());
        EXPECT_EQ(outcome, SplitOutcome::SourceChanged);
        EXPECT_EQ(messages.shown,
                  (std::vector<RecordingMessages::Shown>{
                      {CatalogueText(MessageId::LengthChanged), MessageKind::Warning}}));
        EXPECT_EQ(s.m_dwFileSize, now);
        EXPECT_EQ(form.shownFileSizes.back(), now);
        EXPECT_EQ(s.m_nPartCount, int((now + 3) / 4));
        EXPECT_FALSE(PathExists(Part(".aa")));

        messages.shown.clear();
        ASSERT_FALSE(Run());
        EXPECT_EQ(outcome, SplitOutcome::Done);
        EXPECT_TRUE(messages.shown.empty());
        std::string joined;
        for (int i = 0; i < s.m_nPartCount; ++i) joined += ReadFileBytes(Part(Suffix(i)));
        EXPECT_TRUE(joined == PatternBytes(now));
    }
}

// ---------------------------------------------------------------------------------------
// A part that cannot be created, filled or closed

struct PartObstacle {
    const char* name;
    const char* sourceName;
    // Puts the obstacle at the second part, p.ab; may return a process that keeps it up.
    std::unique_ptr<Child> (*place)(SplitRunTest&);
};

void PrintTo(const PartObstacle& c, std::ostream* os) {
    *os << c.name;
}

class SplitRunPartFailures : public SplitRunTest,
                             public testing::WithParamInterface<PartObstacle> {};

TEST_P(SplitRunPartFailures, EndTheRunAtThatPartAndKeepTheSourceIntact) {
    const PartObstacle& c = GetParam();
    Source(PatternBytes(3000), c.sourceName);
    PlanBySize(1000);
    const auto child = c.place(*this);
    if (child && !child->ready()) GTEST_SKIP() << "the obstacle could not be set up here";
    ASSERT_FALSE(Run());

    EXPECT_EQ(outcome, SplitOutcome::PartFailed);
    EXPECT_EQ(messages.shown, Error(ErrorCreatingFileMessage(Part(".ab")).text));
    EXPECT_TRUE(ReadFileBytes(Part(".aa")) == source.substr(0, 1000));
    EXPECT_FALSE(PathExists(Part(".ac")));
    EXPECT_FALSE(PathExists(Part(".bat")));
    EXPECT_TRUE(ReadFileBytes(s.m_strSourcePath) == source) << "the source was changed";
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, SplitRunPartFailures,
    testing::Values(
        PartObstacle{"AFolderWhereThePartMustGo", "src.bin",
                     [](SplitRunTest& test) -> std::unique_ptr<Child> {
                         EXPECT_EQ(mkdir(test.Part(".ab").c_str(), 0755), 0);
                         return nullptr;
                     }},
        PartObstacle{"ALinkToAFullDevice", "src.bin",
                     [](SplitRunTest& test) -> std::unique_ptr<Child> {
                         if (access("/dev/full", W_OK) != 0)
                             return std::make_unique<Child>([] { return false; });
                         EXPECT_EQ(symlink("/dev/full", test.Part(".ab").c_str()), 0);
                         return nullptr;
                     }},
        PartObstacle{"TheSourceItself", "p.ab",
                     [](SplitRunTest&) -> std::unique_ptr<Child> { return nullptr; }},
        PartObstacle{"ASymbolicLinkToTheSource", "src.bin",
                     [](SplitRunTest& test) -> std::unique_ptr<Child> {
                         EXPECT_EQ(
                             symlink(test.s.m_strSourcePath.c_str(), test.Part(".ab").c_str()), 0);
                         return nullptr;
                     }},
        PartObstacle{"AHardLinkToTheSource", "src.bin",
                     [](SplitRunTest& test) -> std::unique_ptr<Child> {
                         EXPECT_EQ(link(test.s.m_strSourcePath.c_str(), test.Part(".ab").c_str()),
                                   0);
                         return nullptr;
                     }},
        PartObstacle{"ANamedPipeWithNoReader", "src.bin",
                     [](SplitRunTest& test) -> std::unique_ptr<Child> {
                         EXPECT_EQ(mkfifo(test.Part(".ab").c_str(), 0644), 0);
                         return nullptr;
                     }},
        PartObstacle{"APartHeldByAnotherProcess", "src.bin",
                     [](SplitRunTest& test) { return HoldWriteLocked(test.Part(".ab")); }}),
    [](const testing::TestParamInfo<PartObstacle>& row) { return row.param.name; });

TEST_F(SplitRunTest, AfterAFailedPartTheSameNamesCanBeSplitAgain) {
    Source(PatternBytes(3000));
    PlanBySize(1000);
    ASSERT_EQ(mkdir(Part(".ab").c_str(), 0755), 0);
    ASSERT_FALSE(Run());
    ASSERT_EQ(messages.shown, Error(ErrorCreatingFileMessage(Part(".ab")).text));
    ASSERT_EQ(rmdir(Part(".ab").c_str()), 0);
    messages.shown.clear();
    ASSERT_FALSE(Run());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(ReadFileBytes(Part(".ab")) == source.substr(1000, 1000));
    EXPECT_TRUE(PathExists(Part(".bat")));
}

// Another process that holds a lease on `partPath`, so that the run's creation of that part
// waits until the process, told of the open, has run `change` on the source and given the
// lease up: a change of the source at a known point of the run.
std::unique_ptr<Child> ChangeSourceWhenPartOpens(const std::string& partPath,
                                                 std::function<void()> change) {
    WriteFileBytes(partPath, "");
    auto leased = std::make_shared<int>(-1);
    return std::make_unique<Child>(
        [partPath, leased] {
            sigset_t io;
            sigemptyset(&io);
            sigaddset(&io, SIGIO);
            sigprocmask(SIG_BLOCK, &io, nullptr);
            *leased = open(partPath.c_str(), O_RDONLY | O_CLOEXEC);
            return *leased >= 0 && fcntl(*leased, F_SETLEASE, F_RDLCK) == 0;
        },
        [leased, change = std::move(change)] {
            sigset_t io;
            sigemptyset(&io);
            sigaddset(&io, SIGIO);
            const timespec patience{60, 0};
            if (sigtimedwait(&io, nullptr, &patience) == SIGIO) change();
            fcntl(*leased, F_SETLEASE, F_UNLCK);
            close(*leased);
        });
}

// The source loses its end while the run is under way, after its length was checked: the
// part that should hold the lost bytes fails rather than coming out short.
TEST_F(SplitRunTest, ASourceThatShrinksDuringTheRunFailsThePartWhoseBytesAreMissing) {
    Source(PatternBytes(3000));
    PlanBySize(1000);
    const std::string sourcePath = s.m_strSourcePath;
    const auto shrinker = ChangeSourceWhenPartOpens(
        Part(".ab"), [sourcePath] { (void)truncate(sourcePath.c_str(), 1003); });
    if (!shrinker->ready()) GTEST_SKIP() << "file leases are not available here";
    ASSERT_FALSE(Run());

    EXPECT_EQ(messages.shown, Error(ErrorCreatingFileMessage(Part(".ab")).text));
    EXPECT_TRUE(ReadFileBytes(Part(".aa")) == source.substr(0, 1000));
    EXPECT_EQ(ReadFileBytes(Part(".ab")), "");
    EXPECT_FALSE(PathExists(Part(".ac")));
    EXPECT_FALSE(PathExists(Part(".bat")));
    EXPECT_EQ(ReadFileBytes(sourcePath).size(), 1003u);
}

// A writer that ignores the share mode appends to the source while the last part is
// written: the parts hold only the measured bytes, so the run ends as for a changed length
// and writes no join script that would rebuild a shortened copy.
TEST_F(SplitRunTest, ASourceThatGrowsDuringTheRunEndsItWithoutAJoinScript) {
    Source(PatternBytes(3000));
    PlanBySize(1000);
    const std::string sourcePath = s.m_strSourcePath;
    const auto grower = ChangeSourceWhenPartOpens(Part(".ac"), [sourcePath] {
        const int fd = open(sourcePath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        (void)!write(fd, "more", 4);
        close(fd);
    });
    if (!grower->ready()) GTEST_SKIP() << "file leases are not available here";
    ASSERT_FALSE(Run());

    EXPECT_EQ(outcome, SplitOutcome::SourceChanged);
    EXPECT_EQ(messages.shown,
              (std::vector<RecordingMessages::Shown>{
                  {CatalogueText(MessageId::LengthChanged), MessageKind::Warning}}));
    EXPECT_EQ(s.m_dwFileSize, 3004u);
    EXPECT_EQ(form.shownFileSizes.back(), 3004u);
    EXPECT_TRUE(ReadFileBytes(Part(".ac")) == source.substr(2000, 1000));
    EXPECT_FALSE(PathExists(Part(".bat")));
}

TEST_F(SplitRunTest, AScriptThatWouldBeTheSourceFailsTheRunAndLeavesTheSourceIntact) {
    const struct {
        const char* name;
        const char* sourceName;
        int (*place)(const char* source, const char* script);
    } cases[] = {
        {"the source itself", "p.bat", [](const char*, const char*) { return 0; }},
        {"a symbolic link to it", "src.bin",
         [](const char* a, const char* b) { return symlink(a, b); }},
        {"a hard link to it", "src.bin", [](const char* a, const char* b) { return link(a, b); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir fresh;
        const std::string content = PatternBytes(3000);
        PlaceSource(s, fresh, content, c.sourceName);
        PlanBySize(1000);
        ASSERT_EQ(c.place(s.m_strSourcePath.c_str(), Part(".bat").c_str()), 0);
        messages.shown.clear();
        const auto failure = Run();
        ASSERT_TRUE(failure);
        EXPECT_FALSE(outcome) << "a failure without a message of the run's own leaves it";
        EXPECT_EQ(failure->cause(), FileCause::SharingViolation);
        EXPECT_EQ(failure->path(), Part(".bat"));
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_TRUE(ReadFileBytes(s.m_strSourcePath) == content) << "the source was changed";
        EXPECT_TRUE(ReadFileBytes(Part(".ac")) == content.substr(2000));
    }
}

TEST_F(SplitRunTest, AScriptOnAFullDeviceLeavesTheRunWithTheScriptsPath) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full is not available";
    Source(PatternBytes(3000));
    PlanBySize(1000);
    ASSERT_EQ(symlink("/dev/full", Part(".bat").c_str()), 0);
    const auto failure = Run();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Message(), "Disk full while accessing " + Part(".bat") + ".");
    EXPECT_TRUE(ReadFileBytes(Part(".ac")) == source.substr(2000));
}

}  // namespace
}  // namespace tessaron::test
