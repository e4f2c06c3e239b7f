#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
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
    SplitRunTest() {
        ResetProcessMemories();
        form.settings = &s;
    }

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
            outcome = RunSplit(s, form, messages, files, cursor, progress, selection);
        } catch (const FileException& e) {
            failure = e;
        }
        EXPECT_EQ(cursor.depth, 0);
        EXPECT_FALSE(files.m_fileSource.IsOpen());
        EXPECT_FALSE(files.m_filePart.IsOpen());
        EXPECT_FALSE(files.m_fileFirstPart.IsOpen());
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
    SplitProgress* progress = nullptr;
    PartSelection selection;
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

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Bytes of address space this process has mapped.
std::uint64_t AddressSpaceBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

std::uint64_t PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

// Parts of 300,000,000 bytes are split within a few MiB: in a process of its own, whose
// peak resident memory may not grow by more than 4 MiB, and, where no sanitizer reserves
// address space, whose address space may not grow by 64 MiB, so that a buffer of part size
// cannot even be allocated.
TEST_F(SplitRunTest, PartsOfHundredsOfMegabytesAreSplitInAFewMebibytes) {
    std::optional<TempDir> memory;
    if (access("/dev/shm", W_OK) == 0) memory.emplace("/dev/shm");  // no disk writes
    const std::string folder = memory ? memory->path() : dir.path();
    constexpr std::uint32_t kPartBytes = 300000000;
    constexpr std::uint32_t kSize = kPartBytes + 1;
    s.m_strSourceName = "sparse.bin";
    s.m_strSourcePath = folder + "/sparse.bin";
    s.m_strDestName = "p";
    s.m_strDestPath = folder + "/p";
    s.m_qwSourceLength = kSize;
    WriteFileBytes(s.m_strSourcePath, "start");
    ASSERT_EQ(truncate(s.m_strSourcePath.c_str(), kSize), 0);
    PlanBySize(kPartBytes);

    // A split of a few bytes first, by both paths, so that the children, which inherit
    // what this process has read, measure the memory of large parts and not the pages of
    // code that a first run reads in (many in a build with sanitizers).
    for (const CopyPath path : {CopyPath::Kernel, CopyPath::Buffer}) {
        SplitSettings small = s;
        small.m_strSourcePath = folder + "/small.bin";
        small.m_strDestPath = folder + "/small";
        small.m_strDestName = "small";
        small.m_qwSourceLength = 10;
        small.m_dPartSize = 5;
        WriteFileBytes(small.m_strSourcePath, "0123456789");
        files.m_copyPath = path;
        StillForm smallForm;
        ASSERT_EQ(RunSplit(small, smallForm, messages, files, cursor), SplitOutcome::Done);
    }
    s_nLastMode = BySize;
    for (const CopyPath path : {CopyPath::Kernel, CopyPath::Buffer}) {
        SCOPED_TRACE(path == CopyPath::Kernel ? "kernel" : "buffer");
        files.m_copyPath = path;
        const auto result = RunInChild([&]() -> std::string {
            if (!kAddressSanitizer) {
                const rlimit limit{AddressSpaceBytes() + (64u << 20), RLIM_INFINITY};
                if (setrlimit(RLIMIT_AS, &limit) != 0) return std::string("setrlimit failed");
            }
            const std::uint64_t before = PeakResidentBytes();
            RunSplit(s, form, messages, files, cursor);
            const std::uint64_t grown = PeakResidentBytes() - before;
            if (!messages.shown.empty()) return "message: " + messages.shown.front().text;
            return grown <= (4u << 20) ? std::string("ok")
                                       : "peak resident memory grew by " + std::to_string(grown);
        });
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, "ok");
    }
    struct stat first {
    }, second{};
    ASSERT_EQ(stat(Part(".aa").c_str(), &first), 0);
    ASSERT_EQ(stat(Part(".ab").c_str(), &second), 0);
    EXPECT_EQ(first.st_size, kPartBytes);
    EXPECT_EQ(second.st_size, 1);
    std::ifstream in(Part(".aa"), std::ios::binary);
    char start[5] = {};
    EXPECT_TRUE(in.read(start, sizeof start));
    EXPECT_EQ(std::string(start, sizeof start), "start");
    EXPECT_TRUE(PathExists(Part(".bat")));
}

bool Succeeds(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// Bytes in use on the file system of `path`, once what is pending is written.
std::uint64_t UsedBytes(const std::string& path) {
    sync();
    struct statvfs fs {};
    if (statvfs(path.c_str(), &fs) != 0) return 0;
    return static_cast<std::uint64_t>(fs.f_blocks - fs.f_bfree) * fs.f_frsize;
}

// On a file system that shares extents, parts whose size is a multiple of the block size
// are clones of the source: they join back to it and take almost no new space.
TEST_F(SplitRunTest, OnAFileSystemThatClonesThePartsShareTheSourcesSpace) {
    const std::string image = dir / "xfs.img";
    const std::string mountPoint = dir / "xfs";
    ASSERT_EQ(mkdir(mountPoint.c_str(), 0755), 0);
    constexpr std::size_t kPart = 8u << 20;
    const std::string content = PatternBytes(3 * kPart + 5000);
    const auto result = RunInChild([&]() -> std::string {
        if (const auto why = MountExtentSharingImage(image, mountPoint)) return "skip: " + *why;
        s.m_strSourcePath = mountPoint + "/src.bin";
        s.m_strDestPath = mountPoint + "/p";
        WriteFileBytes(s.m_strSourcePath, content);
        s.m_qwSourceLength = static_cast<std::uint32_t>(content.size());
        PlanBySize(kPart);
        const std::uint64_t before = UsedBytes(mountPoint);
        RunSplit(s, form, messages, files, cursor);
        const std::uint64_t grown = UsedBytes(mountPoint) - before;
        std::string joined;
        for (int i = 0; i < s.m_nPartCount; ++i)
            joined += ReadFileBytes(s.m_strDestPath + Suffix(i));
        const bool whole = s.m_nPartCount == 4 && joined == content && messages.shown.empty() &&
                           PathExists(s.m_strDestPath + ".bat");
        (void)Succeeds("umount " + mountPoint);
        return whole ? std::to_string(grown) : std::string("the parts do not join to the source");
    });
    ASSERT_TRUE(result);
    if (result->starts_with("skip: ")) GTEST_SKIP() << result->substr(6);
    ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(result->front()))) << *result;
    // 24 MiB of parts; what the file system needs besides is metadata of a few blocks.
    EXPECT_LT(std::stoull(*result), 1u << 20) << "new space used by the parts";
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

TEST_F(SplitRunTest, NamesTheJoinCannotUseAreRefusedBeforeAnyFileIsCreated) {
    const struct {
        const char* sourceName;
        const char* destName;
    } cases[] = {
        {"say \"hi\".txt", "p"}, {"src.bin", "p\r\nECHO owned"},
        {"tab\there", "p"},      {"..\\evil.exe", "p"},
        {"src.bin", "c:p"},      {"NUL.zip", "p"},
        {"trail.", "p"},         {"p.bat", "p"},
        {"P.AB", "p"},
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
    // Each source needs one byte a part more than the 32-bit part size holds; the source is
    // never opened, so it need not exist.
    const struct {
        std::uint64_t length;
        int parts;
    } rows[] = {{4294967295u, 2}, {1451698945373u, 676}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.length);
        messages.shown.clear();
        s.m_strSourceName = "big.bin";
        s.m_strSourcePath = dir / "big.bin";
        s.m_strDestName = "p";
        s.m_strDestPath = dir / "p";
        s.m_qwSourceLength = row.length;
        PlanByCount(row.parts);
        if (row.parts > 50) messages.QueueAnswer(MessageAnswer::Yes);
        ASSERT_FALSE(Run());
        EXPECT_EQ(outcome, SplitOutcome::Refused);
        EXPECT_EQ(s.m_nPartBytes, 2147483647);
        EXPECT_EQ(messages.shown.back(), Error(CatalogueText(MessageId::PartsTooSmall)).front());
        EXPECT_TRUE(FolderNames(dir.path()).empty());
    }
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
        s.m_qwSourceLength = 10;
        PlanBySize(4);
        messages.shown.clear();
        ASSERT_FALSE(Run());
        EXPECT_EQ(outcome, SplitOutcome::SourceChanged);
        EXPECT_EQ(messages.shown,
                  (std::vector<RecordingMessages::Shown>{
                      {CatalogueText(MessageId::LengthChanged), MessageKind::Warning}}));
        EXPECT_EQ(s.m_qwSourceLength, now);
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
        // The name check refuses a source named p.ab; here it is chosen by another name.
        PartObstacle{"TheSourceItselfChosenThroughALink", "p.ab",
                     [](SplitRunTest& test) -> std::unique_ptr<Child> {
                         test.s.m_strSourceName = "data.bin";
                         test.s.m_strSourcePath = test.dir / "data.bin";
                         EXPECT_EQ(
                             symlink(test.Part(".ab").c_str(), test.s.m_strSourcePath.c_str()), 0);
                         return nullptr;
                     }},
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
    // The part holds what the source still had.
    EXPECT_EQ(ReadFileBytes(Part(".ab")), source.substr(1000, 3));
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
    EXPECT_EQ(s.m_qwSourceLength, 3004u);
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
        // The name check refuses a source named p.bat; here it is chosen by another name.
        {"the source itself, chosen through a link", "src.bin",
         [](const char* a, const char* b) { return rename(a, b) != 0 ? -1 : symlink(b, a); }},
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

// Names that exist before the run at the part and script names: links between them and to
// the script of an earlier run, links to a device, named pipes. The run either writes parts
// that join to the source or reports a failure; it never changes a file beyond its own names.
TEST_F(SplitRunTest, ExistingLinksAndDevicesAtItsNamesNeverEndARunInSuccessOverWrongParts) {
    enum class End { Done, PartFails, ScriptFails };
    using Place = bool (*)(const std::string& p);  // p: the destination path; true: placed
    const struct {
        const char* name;
        Place place;
        End end;
        const char* failed = "";  // the suffix of the part or script reported
        bool earlierScriptStays = false;
    } rows[] = {
        {"p.ab a hard link to p.aa",
         [](const std::string& p) { return link((p + ".aa").c_str(), (p + ".ab").c_str()) == 0; },
         End::PartFails, ".ab"},
        {"p.ab a symbolic link to p.aa",
         [](const std::string& p) {
             return symlink((p + ".aa").c_str(), (p + ".ab").c_str()) == 0;
         },
         End::PartFails, ".ab"},
        // p.ab is closed by then; only its identity shows that p.ac is the same file.
        {"p.ac a hard link to p.ab",
         [](const std::string& p) {
             return close(open((p + ".ab").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644)) == 0 &&
                    link((p + ".ab").c_str(), (p + ".ac").c_str()) == 0;
         },
         End::PartFails, ".ac"},
        {"p.ab a hard link to the earlier script",
         [](const std::string& p) { return link((p + ".bat").c_str(), (p + ".ab").c_str()) == 0; },
         End::Done},
        // The earlier script's name goes first; the part then creates a file there, which
        // the script must not replace.
        {"p.ab a symbolic link to the script's name",
         [](const std::string& p) {
             return symlink((p + ".bat").c_str(), (p + ".ab").c_str()) == 0;
         },
         End::ScriptFails, ".bat"},
        {"the earlier script a hard link to p.aa",
         [](const std::string& p) {
             return unlink((p + ".bat").c_str()) == 0 &&
                    link((p + ".aa").c_str(), (p + ".bat").c_str()) == 0;
         },
         End::Done},
        {"the earlier script a symbolic link to p.aa",
         [](const std::string& p) {
             return unlink((p + ".bat").c_str()) == 0 &&
                    symlink((p + ".aa").c_str(), (p + ".bat").c_str()) == 0;
         },
         End::Done},
        {"p.ab a link to /dev/null",
         [](const std::string& p) { return symlink("/dev/null", (p + ".ab").c_str()) == 0; },
         End::PartFails, ".ab"},
        {"the script's name a link to /dev/null",
         [](const std::string& p) {
             return unlink((p + ".bat").c_str()) == 0 &&
                    symlink("/dev/null", (p + ".bat").c_str()) == 0;
         },
         End::Done},
        {"p.ab a named pipe",
         [](const std::string& p) { return mkfifo((p + ".ab").c_str(), 0644) == 0; },
         End::PartFails, ".ab"},
        {"the script's name a named pipe",
         [](const std::string& p) {
             return unlink((p + ".bat").c_str()) == 0 && mkfifo((p + ".bat").c_str(), 0644) == 0;
         },
         End::Done},
        // A run that cannot have its first part leaves the destination as it was.
        {"p.aa a link to /dev/null",
         [](const std::string& p) {
             return unlink((p + ".aa").c_str()) == 0 &&
                    symlink("/dev/null", (p + ".aa").c_str()) == 0;
         },
         End::PartFails, ".aa", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir fresh;
        const std::string content = PatternBytes(3000, 5);
        s.m_strSourceName = "src.bin";
        s.m_strSourcePath = fresh / "src.bin";
        s.m_strDestName = "p";
        s.m_strDestPath = fresh / "p";
        WriteFileBytes(s.m_strSourcePath, content);
        WriteFileBytes(fresh / "outside.txt", "not the run's");
        s.m_qwSourceLength = 3000;
        PlanBySize(1000);
        // What an earlier run into the same destination left.
        WriteFileBytes(Part(".aa"), "earlier part");
        WriteFileBytes(Part(".bat"), "earlier script");
        ASSERT_TRUE(row.place(s.m_strDestPath));
        messages.shown.clear();
        const auto failure = Run();

        switch (row.end) {
            case End::Done: {
                ASSERT_FALSE(failure) << failure->Message();
                EXPECT_EQ(outcome, SplitOutcome::Done);
                EXPECT_TRUE(messages.shown.empty());
                const auto rebuilt = RunJoinScript(fresh.path(), ReadFileBytes(Part(".bat")));
                ASSERT_EQ(rebuilt.size(), 1u);
                EXPECT_TRUE(rebuilt.at("src.bin") == content) << "the parts do not join";
                break;
            }
            case End::PartFails:
                ASSERT_FALSE(failure) << failure->Message();
                EXPECT_EQ(outcome, SplitOutcome::PartFailed);
                EXPECT_EQ(messages.shown, Error(ErrorCreatingFileMessage(Part(row.failed)).text));
                if (row.earlierScriptStays) {
                    EXPECT_EQ(ReadFileBytes(Part(".bat")), "earlier script");
                } else {
                    EXPECT_FALSE(PathExists(Part(".bat")));
                }
                break;
            case End::ScriptFails:
                ASSERT_TRUE(failure);
                EXPECT_EQ(failure->cause(), FileCause::SharingViolation);
                EXPECT_EQ(failure->path(), Part(row.failed));
                EXPECT_TRUE(messages.shown.empty());
                break;
        }
        EXPECT_TRUE(ReadFileBytes(s.m_strSourcePath) == content) << "the source was changed";
        EXPECT_EQ(ReadFileBytes(fresh / "outside.txt"), "not the run's");
    }
}

// A run that fails at its third part, beside the script of an earlier run into the same
// destination, leaves no script that would join its new first parts with old ones.
TEST_F(SplitRunTest, ARunThatFailsAtALaterPartLeavesNoScriptOfAnEarlierRun) {
    Source(PatternBytes(3000));
    PlanBySize(1000);
    ASSERT_FALSE(Run());
    ASSERT_EQ(outcome, SplitOutcome::Done);
    ASSERT_TRUE(PathExists(Part(".bat")));

    Source(PatternBytes(3000, 9));
    ASSERT_EQ(unlink(Part(".ac").c_str()), 0);
    ASSERT_EQ(mkdir(Part(".ac").c_str(), 0755), 0);
    ASSERT_FALSE(Run());
    EXPECT_EQ(outcome, SplitOutcome::PartFailed);
    EXPECT_EQ(messages.shown, Error(ErrorCreatingFileMessage(Part(".ac")).text));
    EXPECT_FALSE(PathExists(Part(".bat")));
    EXPECT_TRUE(ReadFileBytes(Part(".ab")) == source.substr(1000, 1000));
}

// A destination name as long as its parts' and script's names allow (251 bytes, so that
// D.bat has 255) leaves no leftover checksum file to remove: D.sha256 is a name that no
// file system can hold, and its removal is nothing to fail on.
TEST_F(SplitRunTest, ALeftoverNameTooLongToExistIsNothingToRemove) {
    const std::string dest(251, 'd');
    Source(PatternBytes(3000), "src.bin", dest);
    PlanBySize(1000);
    ASSERT_FALSE(Run());
    EXPECT_EQ(outcome, SplitOutcome::Done);
    EXPECT_EQ(FolderNames(dir.path()), (std::set<std::string>{"src.bin", dest + ".aa", dest + ".ab",
                                                              dest + ".ac", dest + ".bat"}));
    EXPECT_TRUE(ReadFileBytes(Part(".aa")) == source.substr(0, 1000));
}

// A writer that ignores the share mode rewrites the source in place while the parts are
// written, keeping its length: the parts may mix old and new bytes, so the run ends with a
// warning and no join script.
TEST_F(SplitRunTest, ASourceRewrittenInPlaceDuringTheRunEndsItWithoutAJoinScript) {
    Source(PatternBytes(3000));
    PlanBySize(1000);
    // Times a second in the past, so that the rewrite's times differ even where the clock
    // that stamps files is coarse.
    const timespec past[2] = {{std::time(nullptr) - 1, 0}, {std::time(nullptr) - 1, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, s.m_strSourcePath.c_str(), past, 0), 0);
    const std::string sourcePath = s.m_strSourcePath;
    const auto writer = ChangeSourceWhenPartOpens(Part(".ac"), [sourcePath] {
        const int fd = open(sourcePath.c_str(), O_WRONLY | O_CLOEXEC);
        (void)!pwrite(fd, "new!", 4, 0);
        close(fd);
    });
    if (!writer->ready()) GTEST_SKIP() << "file leases are not available here";
    ASSERT_FALSE(Run());

    EXPECT_EQ(outcome, SplitOutcome::SourceModified);
    EXPECT_EQ(messages.shown,
              (std::vector<RecordingMessages::Shown>{
                  {"Input file was changed while it was split!\nThe parts are not a copy of it. "
                   "Please split it again.",
                   MessageKind::Warning}}));
    EXPECT_EQ(s.m_qwSourceLength, 3000u);
    EXPECT_FALSE(PathExists(Part(".bat")));
}

// Two processes split into the same destination at once: the second fails at its first
// part, which the first holds until it ends, and changes nothing of the first run's.
TEST_F(SplitRunTest, ASecondRunIntoTheSameDestinationFailsAtItsFirstPartWhileTheFirstRuns) {
    const std::string first = PatternBytes(3000, 11);
    WriteFileBytes(dir / "first.bin", first);
    WriteFileBytes(dir / "second.bin", PatternBytes(3000, 12));
    ASSERT_EQ(mkdir((dir / "out").c_str(), 0755), 0);
    const std::string dest = dir / "out/p";
    // The first run waits at its third part until the second has run.
    const std::string go = dir / "second-has-run";
    const auto holder = ChangeSourceWhenPartOpens(dest + ".ac", [go] {
        for (int i = 0; i < 600 && !PathExists(go); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    if (!holder->ready()) GTEST_SKIP() << "file leases are not available here";

    const std::string probe = TESSARON_SPLIT_PROBE;
    FILE* firstRun = popen((probe + " " + dir / "first.bin" + " " + dest + " 1000").c_str(), "r");
    ASSERT_NE(firstRun, nullptr);
    // Once its second part is whole the first run holds its first part.
    bool started = false;
    for (int i = 0; i < 600 && !started; ++i) {
        struct stat st {};
        started = stat((dest + ".ab").c_str(), &st) == 0 && st.st_size == 1000;
        if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string second;
    if (started) {
        FILE* secondRun =
            popen((probe + " " + dir / "second.bin" + " " + dest + " 1000").c_str(), "r");
        char line[4096];
        while (secondRun && std::fgets(line, sizeof line, secondRun)) second += line;
        if (secondRun) pclose(secondRun);
    }
    WriteFileBytes(go, "");
    std::string firstOutput;
    char line[4096];
    while (std::fgets(line, sizeof line, firstRun)) firstOutput += line;
    pclose(firstRun);
    ASSERT_TRUE(started) << "the first run did not get to its second part";

    EXPECT_TRUE(second.starts_with("message error Error creating file: " + dest + ".aa\n" +
                                   "leaked-descriptors 0\n"))
        << second;
    EXPECT_TRUE(firstOutput.starts_with("leaked-descriptors 0\n")) << firstOutput;
    const auto rebuilt = RunJoinScript(dir / "out", ReadFileBytes(dest + ".bat"));
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_TRUE(rebuilt.at("first.bin") == first) << "the parts are not the first run's";
}

// ---------------------------------------------------------------------------------------
// Progress and cancel

// Records every report and answers Cancel at its `cancelAt`-th call (counted from 1; 0
// never). `during`, when set, runs at that call before the answer.
class RecordingProgress : public SplitProgress {
public:
    struct Seen {
        std::int32_t part;
        std::int32_t partCount;
        std::string partPath;
        std::uint64_t bytesDone;
        std::uint64_t bytesTotal;
        friend bool operator==(const Seen&, const Seen&) = default;
    };

    std::uint64_t BytesBetweenReports() const override { return every; }
    ProgressAnswer OnProgress(const SplitProgressReport& r) override {
        seen.push_back({r.part, r.partCount, r.partPath, r.bytesDone, r.bytesTotal});
        if (seen.size() != cancelAt) return ProgressAnswer::Continue;
        if (during) during();
        return ProgressAnswer::Cancel;
    }

    std::uint64_t every = 0;
    std::size_t cancelAt = 0;
    std::function<void()> during;
    std::vector<Seen> seen;
};

void PrintTo(const RecordingProgress::Seen& s, std::ostream* os) {
    *os << "{part " << s.part << " of " << s.partCount << " " << s.partPath << ", " << s.bytesDone
        << " of " << s.bytesTotal << "}";
}

TEST_F(SplitRunTest, AWatchedRunReportsEachPartAndItsBytesAndWritesTheFilesOfAnUnwatchedOne) {
    Source("0123456789");
    PlanBySize(4);
    ASSERT_FALSE(Run());
    std::map<std::string, std::string> unwatched;
    for (const std::string& name : FolderNames(dir.path()))
        unwatched[name] = ReadFileBytes(dir / name);

    RecordingProgress watch;
    progress = &watch;
    for (const std::string& name : FolderNames(dir.path()))
        if (name != "src.bin") std::remove((dir / name).c_str());
    ASSERT_FALSE(Run());
    EXPECT_EQ(outcome, SplitOutcome::Done);
    std::map<std::string, std::string> watched;
    for (const std::string& name : FolderNames(dir.path()))
        watched[name] = ReadFileBytes(dir / name);
    EXPECT_EQ(watched, unwatched);

    // Before each part, after each step of the copy (every 0 asks for all of them), at the
    // end of the parts, and once more after the script.
    const std::string aa = Part(".aa"), ab = Part(".ab"), ac = Part(".ac");
    EXPECT_EQ(watch.seen, (std::vector<RecordingProgress::Seen>{{1, 3, aa, 0, 10},
                                                                {1, 3, aa, 4, 10},
                                                                {2, 3, ab, 4, 10},
                                                                {2, 3, ab, 8, 10},
                                                                {3, 3, ac, 8, 10},
                                                                {3, 3, ac, 10, 10},
                                                                {3, 3, ac, 10, 10},
                                                                {3, 3, ac, 10, 10}}));
}

// A run that cuts only some parts again counts the bytes of those parts alone, so that its
// progress ends at its whole.
TEST_F(SplitRunTest, AWatchedRunOfSomePartsCountsTheBytesOfThosePartsAlone) {
    Source("0123456789");
    PlanBySize(4);
    selection.only = {1, 2};
    RecordingProgress watch;
    progress = &watch;
    ASSERT_FALSE(Run());
    EXPECT_EQ(outcome, SplitOutcome::Done);
    const std::string ab = Part(".ab"), ac = Part(".ac");
    EXPECT_EQ(watch.seen, (std::vector<RecordingProgress::Seen>{{2, 3, ab, 0, 6},
                                                                {2, 3, ab, 4, 6},
                                                                {3, 3, ac, 4, 6},
                                                                {3, 3, ac, 6, 6},
                                                                {3, 3, ac, 6, 6}}));
    EXPECT_EQ(ReadFileBytes(ab), "4567");
    EXPECT_FALSE(PathExists(Part(".aa")));
}

// Parts cut again from a source that was checked against the checksum file: a source whose
// stamp is no longer the checked one was changed in between, and the run ends with the
// warning before it empties any part; the checked stamp lets it cut.
TEST_F(SplitRunTest, ARunOfSomePartsCutsOnlyTheSourceAsItWasChecked) {
    Source("0123456789");
    PlanBySize(4);
    WriteFileBytes(Part(".ab"), "old!");
    selection.only = {1};
    FileStamp checked;
    {
        File file;
        file.Open(s.m_strSourcePath, OpenMode::ReadDenyWrite);
        checked = file.Stamp();
    }
    FileStamp other = checked;
    other.modified += 1;
    selection.checkedSource = other;
    ASSERT_FALSE(Run());
    EXPECT_EQ(outcome, SplitOutcome::SourceModified);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.starts_with("Input file was changed while it was split!"));
    EXPECT_EQ(ReadFileBytes(Part(".ab")), "old!");

    messages.shown.clear();
    selection.checkedSource = checked;
    ASSERT_FALSE(Run());
    EXPECT_EQ(outcome, SplitOutcome::Done);
    EXPECT_EQ(ReadFileBytes(Part(".ab")), "4567");
}

// Inside a part the run reports at least once per 16 MiB copied, and never after fewer bytes
// than the observer asks for (a request above 16 MiB counts as 16 MiB).
TEST_F(SplitRunTest, ReportsInsideAPartAreAsFarApartAsAskedAndAtMost16MiB) {
    constexpr std::uint64_t kMiB = 1024 * 1024;
    Source(PatternBytes(40 * kMiB + 3));
    PlanByCount(2);
    for (const std::uint64_t every : {std::uint64_t{0}, 5 * kMiB, 64 * kMiB}) {
        SCOPED_TRACE(every);
        RecordingProgress watch;
        watch.every = every;
        progress = &watch;
        ASSERT_FALSE(Run());
        ASSERT_EQ(outcome, SplitOutcome::Done);
        ASSERT_GE(watch.seen.size(), 3u);
        EXPECT_EQ(watch.seen.front().bytesDone, 0u);
        EXPECT_EQ(watch.seen.back().bytesDone, source.size());
        const auto partBytes = static_cast<std::uint64_t>(s.m_nPartBytes);
        for (std::size_t i = 1; i < watch.seen.size(); ++i) {
            const std::uint64_t before = watch.seen[i - 1].bytesDone;
            const std::uint64_t now = watch.seen[i].bytesDone;
            ASSERT_GE(now, before) << "report " << i;
            EXPECT_LE(now - before, 16 * kMiB) << "report " << i;
            // A report off the parts' boundaries comes from inside a part.
            if (now % partBytes != 0 && now != source.size()) {
                EXPECT_GE(now - before, std::min(every, 16 * kMiB)) << "report " << i;
            }
        }
        for (const std::string& name : FolderNames(dir.path()))
            if (name != "src.bin") std::remove((dir / name).c_str());
    }
}

// The reports of a 10-byte source in parts of 4 with a report after every step of the copy:
// 1 before .aa, 2 inside .aa, 3 before .ab, 4 inside .ab, 5 before .ac, 6 inside .ac,
// 7 after the last part, 8 after the script.
struct CancelCase {
    const char* name;
    std::size_t cancelAt;
};

void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitRunCancels : public SplitRunTest, public testing::WithParamInterface<CancelCase> {};

TEST_P(SplitRunCancels, LeaveNoPartNoScriptNoMessageAndTheSettingsAsTheyWere) {
    Source("0123456789");
    PlanBySize(4);
    // A part of an earlier split beyond this one's count: not this run's, so it stays.
    WriteFileBytes(Part(".ad"), "from an earlier split");
    // What the checks at the start of the run made of the settings and the form.
    SplitSettings before;
    std::size_t formWrites = 0;
    RecordingProgress watch;
    watch.cancelAt = GetParam().cancelAt;
    watch.during = [&] {
        before = s;
        formWrites = form.shownFileSizes.size();
    };
    progress = &watch;
    ASSERT_FALSE(Run());

    EXPECT_EQ(outcome, SplitOutcome::Cancelled);
    EXPECT_EQ(watch.seen.size(), watch.cancelAt);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(form.shownFileSizes.size(), formWrites);
    EXPECT_EQ(FolderNames(dir.path()), (std::set<std::string>{"src.bin", "p.ad"}));
    EXPECT_EQ(ReadFileBytes(Part(".ad")), "from an earlier split");
    EXPECT_EQ(ReadFileBytes(s.m_strSourcePath), source);
    EXPECT_EQ(s.m_qwSourceLength, before.m_qwSourceLength);
    EXPECT_EQ(s.m_nPartCount, before.m_nPartCount);
    EXPECT_EQ(s.m_nPartBytes, before.m_nPartBytes);
    EXPECT_EQ(s.m_dPartSize, before.m_dPartSize);
    EXPECT_EQ(s.m_strDestPath, before.m_strDestPath);

    // Nothing of the cancelled run stands in the way of the next one.
    progress = nullptr;
    ASSERT_FALSE(Run());
    EXPECT_EQ(outcome, SplitOutcome::Done);
    EXPECT_EQ(ReadFileBytes(Part(".ac")), "89");
    EXPECT_TRUE(PathExists(Part(".bat")));
}

INSTANTIATE_TEST_SUITE_P(
    Points, SplitRunCancels,
    testing::Values(CancelCase{"BeforeTheFirstPart", 1}, CancelCase{"InsideTheFirstPart", 2},
                    CancelCase{"BetweenParts", 3}, CancelCase{"InsideTheLastPart", 6},
                    CancelCase{"AfterTheLastPart", 7}, CancelCase{"AfterTheScript", 8}),
    [](const testing::TestParamInfo<CancelCase>& row) { return row.param.name; });

// Only files that the run itself created or emptied go: a part name that another program
// has given to a file of its own since the run wrote it, and a part the run never reached,
// both stay.
TEST_F(SplitRunTest, ACancelRemovesOnlyTheFilesTheRunWrote) {
    Source("0123456789");
    PlanBySize(4);
    WriteFileBytes(Part(".ac"), "not reached yet");
    RecordingProgress watch;
    watch.cancelAt = 3;  // before .ab
    watch.during = [this] {
        WriteFileBytes(dir / "other", "another program's file");
        ASSERT_EQ(std::rename((dir / "other").c_str(), Part(".aa").c_str()), 0);
    };
    progress = &watch;
    ASSERT_FALSE(Run());
    EXPECT_EQ(outcome, SplitOutcome::Cancelled);
    EXPECT_EQ(ReadFileBytes(Part(".aa")), "another program's file");
    EXPECT_EQ(ReadFileBytes(Part(".ac")), "not reached yet");
    EXPECT_FALSE(PathExists(Part(".ab")));
    EXPECT_FALSE(PathExists(Part(".bat")));
}

}  // namespace
}  // namespace tessaron::test
