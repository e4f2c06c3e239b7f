// tessaron-cli split while it runs: the status line on a terminal, the plain progress
// lines, --quiet, and the signals that cancel a run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "TestSupport.h"

namespace tessaron::test {
namespace {

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

const std::vector<std::string> kTenBytesInFours = {"split", "data.bin", "part", "--size",
                                                   "4",     "--unit",   "bytes"};

TEST(CliProgress, AStatusLineOnATerminalIsRedrawnInPlaceAndClearedAtTheEnd) {
    TempDir dir;
    WriteFileBytes(dir / "data.bin", PatternBytes(10));
    CliRun run{kTenBytesInFours, dir.path()};
    run.stderrTerminalColumns = 80;
    const CliResult result = RunCli(run);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Wrote 3 parts and the join script part.bat\n");
    // At least the first report is drawn; every drawing starts at the left margin and
    // erases the rest of the line, and the last thing written erases the line.
    const std::string& err = result.err;
    EXPECT_TRUE(err.starts_with("\rtessaron-cli: part.aa  0 of 3 parts  0 B of 10 B  0%\x1b[K"))
        << err;
    EXPECT_TRUE(err.ends_with("\r\x1b[K")) << err;
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    EXPECT_EQ(Names(dir.path()),
              (std::set<std::string>{"data.bin", "part.aa", "part.ab", "part.ac", "part.bat"}));
}

TEST(CliProgress, ProgressWithoutATerminalIsOneLinePerPartAndQuietPrintsNothing) {
    const auto with = [](std::vector<std::string> more) {
        std::vector<std::string> args = kTenBytesInFours;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const struct {
        const char* name;
        std::vector<std::string> args;
        CliResult expected;
    } cases[] = {
        {"no option", kTenBytesInFours, {0, "Wrote 3 parts and the join script part.bat\n", ""}},
        {"--progress",
         with({"--progress"}),
         {0, "Wrote 3 parts and the join script part.bat\n",
          "tessaron-cli: part 1 of 3: part.aa\n"
          "tessaron-cli: part 2 of 3: part.ab\n"
          "tessaron-cli: part 3 of 3: part.ac\n"}},
        {"--quiet", with({"--quiet"}), {0, "", ""}},
        // Errors still show.
        {"--quiet and a refusal",
         {"split", "data.bin", "part", "--count", "1", "--quiet"},
         {1, "", "tessaron-cli: Try splitting the file into more than one part!\n"}},
        {"--progress and --quiet",
         with({"--progress", "--quiet"}),
         {2, "",
          "tessaron-cli: give either --progress or --quiet, not both\n"
          "tessaron-cli: Try 'tessaron-cli --help'.\n"}},
        {"--quiet with plan",
         {"plan", "data.bin", "--quiet"},
         {2, "",
          "tessaron-cli: --quiet belongs to split, join and verify, not to plan\n"
          "tessaron-cli: Try 'tessaron-cli --help'.\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFileBytes(dir / "data.bin", PatternBytes(10));
        EXPECT_EQ(RunCli(c.args, dir.path()), c.expected);
    }
    {
        SCOPED_TRACE("--quiet on a terminal");
        TempDir dir;
        WriteFileBytes(dir / "data.bin", PatternBytes(10));
        CliRun run{kTenBytesInFours, dir.path()};
        run.args.push_back("--quiet");
        run.stderrTerminalColumns = 80;
        EXPECT_EQ(RunCli(run), (CliResult{0, "", ""}));
    }
}

// The signal reaches a run that has written part.aa and waits to create part.ab: the run
// stops there, removes both (part.ab held what an earlier split left, and the run emptied
// it), writes no script and ends with the status of the signal.
TEST(CliProgress, ACancelSignalToARunningSplitRemovesItsPartsAndEndsWithTheSignalsStatus) {
    const struct {
        int signal;
        int status;
    } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        TempDir dir;
        WriteFileBytes(dir / "data.bin", PatternBytes(10));
        WriteFileBytes(dir / "part.ab", "from an earlier split");
        LeaseHolder holder(dir / "part.ab", F_RDLCK);
        if (!holder.ready()) GTEST_SKIP() << "file leases are not available here";
        StartedCli cli(CliRun{kTenBytesInFours, dir.path()});
        ASSERT_TRUE(holder.WaitForOpen());
        ASSERT_EQ(::kill(cli.pid(), c.signal), 0);
        holder.Release();
        EXPECT_EQ(cli.Finish(),
                  (CliResult{c.status, "",
                             "tessaron-cli: cancelled; the parts written so far were removed.\n"}));
        EXPECT_EQ(Names(dir.path()), std::set<std::string>{"data.bin"});
        EXPECT_EQ(ReadFileBytes(dir / "data.bin"), PatternBytes(10));
    }
}

}  // namespace
}  // namespace tessaron::test
