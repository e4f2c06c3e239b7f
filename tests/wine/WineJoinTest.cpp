// The join scripts of real split runs, run by a real batch interpreter (Wine's cmd) in the
// folder of the parts: each must rebuild the source byte for byte under its own name and
// write no other file. The names are those that a batch file reads in its own way: percent
// signs (which it expands even inside quotes), its special characters, a leading dash, long
// names and lines, and many parts.
//
// Wine's cmd does not switch code pages, so the "CHCP 65001 >NUL" line that non-ASCII
// names get is checked as bytes only (in the join script's unit tests), not run here.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "plan/Plan.h"
#include "split/SplitRun.h"

namespace tessaron::test {
namespace {

class StillForm : public FormExchange {
public:
    bool ReadForm() override { return true; }
    void WriteForm() override {}
};

class NoCursor : public WaitCursorHost {
public:
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
};

std::set<std::string> FolderNames(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string Suffix(int n) {
    return {'.', static_cast<char>('a' + n / 26), static_cast<char>('a' + n % 26)};
}

// What one run of the interpreter gave: whether it ended in time, its exit status, and what
// it printed.
struct CmdResult {
    bool ended = false;
    int status = -1;
    std::string output;
};

// Runs `wine cmd /c SCRIPT` in `folder` in a process group of its own, with standard input
// at its end (/dev/null), Wine's prefix from the test's environment and its debug output
// off. A run that has not ended after `patience` is killed with its group.
CmdResult RunCmd(const std::string& folder, const std::string& script,
                 std::chrono::seconds patience) {
    const std::string log = folder + "/../cmd-output.txt";
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        setpgid(0, 0);
        const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0 ||
            chdir(folder.c_str()) != 0)
            _exit(126);
        setenv("WINEDEBUG", "-all", 1);
        // No window is needed: cmd runs on the console.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        execlp(TESSARON_WINE, "wine", "cmd", "/c", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    setpgid(pid, pid);
    CmdResult result;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            result.ended = true;
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    try {
        result.output = ReadFileBytes(log);
    } catch (const std::exception&) {
    }
    return result;
}

struct NameRow {
    const char* name;
    std::string source;
    std::string dest;
    int parts;
    std::size_t bytes;
};

void PrintTo(const NameRow& row, std::ostream* os) {
    *os << row.name;
}

class WineJoin : public testing::TestWithParam<NameRow> {};

TEST_P(WineJoin, TheScriptRebuildsTheSourceInThePartsFolder) {
    ASSERT_NE(std::getenv("WINEPREFIX"), nullptr) << "the test runs in a Wine prefix of its own";
    const NameRow& row = GetParam();
    TempDir dir;
    std::filesystem::create_directory(dir / "source");
    std::filesystem::create_directory(dir / "parts");
    // Bytes that a text-mode copy would stop at or change lead the pattern.
    const std::string content =
        (std::string("\x1A\r\n\0\x1A", 5) + PatternBytes(row.bytes)).substr(0, row.bytes);

    SplitSettings s;
    s.m_strSourceName = row.source;
    s.m_strSourcePath = dir / ("source/" + row.source);
    s.m_strDestName = row.dest;
    s.m_strDestPath = dir / ("parts/" + row.dest);
    WriteFileBytes(s.m_strSourcePath, content);
    s.m_qwSourceLength = static_cast<std::uint32_t>(content.size());
    s.m_nMode = ByCount;
    s.m_nPartCount = row.parts;
    s_nLastMode = ByCount;
    StillForm form;
    RecordingMessages messages;
    messages.QueueAnswer(MessageAnswer::Yes);  // more than 50 parts
    SplitFiles files;
    NoCursor cursor;
    RunSplit(s, form, messages, files, cursor);
    for (const auto& shown : messages.shown) ASSERT_EQ(shown.kind, MessageKind::WarningYesNo);
    ASSERT_EQ(s.m_nPartCount, row.parts);

    // cmd's own command line is not under test: the script runs under a plain name.
    const std::string parts = dir / "parts";
    std::filesystem::copy_file(s.m_strDestPath + ".bat", parts + "/tsjoin.bat");
    std::set<std::string> expected = FolderNames(parts);
    expected.insert(row.source);

    const CmdResult run = RunCmd(parts, "tsjoin.bat", std::chrono::seconds(60));
    ASSERT_TRUE(run.ended) << "cmd did not end; it printed:\n" << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Done!"), std::string::npos) << run.output;
    EXPECT_EQ(FolderNames(parts), expected) << run.output;
    ASSERT_TRUE(PathExists(parts + "/" + row.source)) << run.output;
    const std::string rebuilt = ReadFileBytes(parts + "/" + row.source);
    EXPECT_EQ(rebuilt.size(), content.size());
    EXPECT_TRUE(rebuilt == content) << "the rebuilt file differs from the source";
    for (int i = 0; i < row.parts; ++i)
        EXPECT_TRUE(PathExists(parts + "/" + row.dest + Suffix(i))) << Suffix(i);
}

const std::string k22 = "source-name-22-bytes.x";
const std::string k33 = "destination-name-of-33-bytes.part";

INSTANTIATE_TEST_SUITE_P(
    Names, WineJoin,
    testing::Values(NameRow{"Plain", "data.zip", "part", 5, 1000},
                    NameRow{"Spaces", "my data file.zip", "my part", 4, 1000},
                    NameRow{"PercentSign", "100%.zip", "part", 3, 1000},
                    NameRow{"PercentVariable", "a%PATH%b.zip", "part", 3, 1000},
                    NameRow{"PercentZero", "%0", "part", 3, 1000},
                    NameRow{"PercentInTheDestination", "data.zip", "50%off%1%", 3, 1000},
                    NameRow{"SpecialCharactersInBothNames", "a&b^c(d)e!f=g,h;i+j.zip",
                            "p&q^r(s)t!u=v,w;x+y", 4, 1000},
                    NameRow{"LeadingDash", "-data.zip", "-part", 3, 1000},
                    NameRow{"SixHundredSeventySixParts", "data.zip", "part", 676, 676 * 3 - 1},
                    NameRow{"BatchedLines", k22, k33, 60, 6000},
                    NameRow{"NamesOf200Bytes", std::string(196, 's') + ".zip",
                            std::string(200, 'd'), 12, 1200}),
    [](const testing::TestParamInfo<NameRow>& row) { return row.param.name; });

}  // namespace
}  // namespace tessaron::test
