// tessaron-cli join on real files: the parts of a split rebuilt byte for byte, the scripts
// and parts it refuses, and that a join that fails or is cancelled leaves nothing behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "TestSupport.h"
#include "split/JoinScript.h"
#include "split/JoinScriptReader.h"

namespace tessaron::test {
namespace {

int Shell(const std::string& folder, const std::string& command) {
    return std::system(("cd '" + folder + "' && " + command).c_str());
}

// Each plan split with its checksum file, which the system's own tool checks before the join
// (the parts) and after it (the rebuilt file).
TEST(CliJoin, RebuildsTheSourceByteForByteFromAnotherFolder) {
    struct Row {
        const char* what;
        std::size_t bytes;
        std::string source;
        std::string dest;
        std::vector<std::string> sizing;
        std::size_t parts;
    } rows[] = {
        {"by size", 2500, "src.bin", "p", {"--size", "1000", "--unit", "bytes"}, 3},
        {"by count, empty trailing parts", 10, "ten.bin", "t", {"--count", "6"}, 6},
        {"by time", 200000, "timed.bin", "m", {"--minutes", "0.05", "--kbps", "14.4"}, 5},
        {"676 parts",
         676 * 3 - 1,
         "many.bin",
         "z",
         {"--size", "3", "--unit", "bytes", "--yes"},
         676},
        {"names with spaces",
         3000,
         "my film (1).avi",
         "my parts",
         {"--size", "1", "--unit", "kb"},
         3},
        {"a percent sign", 3000, "100% done.bin", "50%", {"--size", "1", "--unit", "kb"}, 3},
        {"Cyrillic", 3000, "фильм.avi", "части", {"--size", "1", "--unit", "kb"}, 3},
        {"an empty source", 0, "empty", "e", {"--count", "3"}, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        const std::string source = PatternBytes(row.bytes, 11);
        ASSERT_EQ(mkdir((dir / "parts").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((dir / "out").c_str(), 0755), 0);
        WriteFileBytes(dir / row.source, source);
        std::vector<std::string> args = {"split", "../" + row.source, row.dest, "--checksums"};
        args.insert(args.end(), row.sizing.begin(), row.sizing.end());
        ASSERT_EQ(RunCli(args, dir / "parts"),
                  (CliResult{0,
                             "Wrote " + std::to_string(row.parts) + " parts, the join script " +
                                 row.dest + ".bat and the checksums " + row.dest + ".sha256\n",
                             ""}));
        // One line per part, then the whole file under its own name.
        const std::string sums = ReadFileBytes(dir / "parts/" + row.dest + ".sha256");
        EXPECT_EQ(std::count(sums.begin(), sums.end(), '\n'), row.parts + 1);
        EXPECT_TRUE(sums.ends_with("  " + row.source + "\n"));
        EXPECT_EQ(Shell(dir / "parts",
                        "sha256sum --strict --quiet -c --ignore-missing '" + row.dest + ".sha256'"),
                  0);

        const CliResult joined = RunCli({"join", "../parts/" + row.dest + ".bat"}, dir / "out");
        EXPECT_EQ(joined,
                  (CliResult{
                      0, "Joined " + std::to_string(row.parts) + " parts into " + row.source + "\n",
                      ""}));
        EXPECT_EQ(ReadFileBytes(dir / "out/" + row.source), source);
        EXPECT_EQ(FolderNames(dir / "out"), std::vector<std::string>{row.source});
        EXPECT_EQ(Shell(dir / "out",
                        "tail -n 1 '../parts/" + row.dest + ".sha256' | sha256sum --quiet -c"),
                  0);
        const CliResult verified = RunCli({"verify", "../parts/" + row.dest + ".bat"}, dir / "out");
        EXPECT_EQ(verified.status, 0) << verified;
        EXPECT_EQ(std::count(verified.out.begin(), verified.out.end(), '\n'), row.parts + 1);

        // --output, a file or a folder.
        EXPECT_EQ(
            RunCli({"join", "parts/" + row.dest + ".bat", "--output", "copy"}, dir.path()).status,
            0);
        EXPECT_EQ(ReadFileBytes(dir / "copy"), source);
        EXPECT_EQ(
            RunCli({"join", "parts/" + row.dest + ".bat", "--output", "parts/"}, dir.path()).status,
            0);
        EXPECT_EQ(ReadFileBytes(dir / "parts/" + row.source), source);
    }
}

// A split of "src.bin" (2500 bytes) into p.aa to p.ac in "parts", with the checksums that
// the system's own tool writes.
class CliJoinRefuses : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mkdir((dir / "parts").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((dir / "out").c_str(), 0755), 0);
        WriteFileBytes(dir / "src.bin", source);
        ASSERT_EQ(
            RunCli({"split", "../src.bin", "p", "--size", "1000", "--unit", "bytes"}, dir / "parts")
                .status,
            0);
    }
    void WriteChecksums() {
        ASSERT_EQ(Shell(dir / "parts",
                        "sha256sum p.aa p.ab p.ac ../src.bin | "
                        "sed 's| ../src.bin| src.bin|' > p.sha256"),
                  0);
    }
    // The join of parts/p.bat into "out", and what is in "out" afterwards.
    CliResult Join(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"join", "../parts/p.bat"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCli(args, dir / "out");
    }

    TempDir dir;
    const std::string source = PatternBytes(2500, 5);
};

std::string LfLineEnds(std::string text) {
    std::erase(text, '\r');
    return text;
}

TEST_F(CliJoinRefuses, ScriptsThatTessaronDidNotWriteAndNamesOutsideTheFolder) {
    const auto script = [](const std::string& S, const std::string& D) {
        return JoinScriptText(S, D, 3);
    };
    const auto Unusable = [](const std::string& name, const std::string& reason) {
        return "../parts/p.bat names a file that cannot be used here: \"" + name + "\". " + reason;
    };
    const std::string forbidden =
        "Windows file names cannot hold \\ / : * ? < > | or control characters.";
    struct Row {
        const char* what;
        std::string script;
        std::string err;
    } rows[] = {
        {"an edited line", JoinScriptText("src.bin", "p", 3) + "DEL *.*\r\n",
         "../parts/p.bat is not a join script that Tessaron wrote: line 7 differs: DEL *.*"},
        {"LF line ends", "@ECHO OFF\nECHO Tessaron by Brevimoor\n",
         "../parts/p.bat is not a join script that Tessaron wrote: line 1 differs: @ECHO OFF"},
        {"another program's script", "@ECHO OFF\r\nCOPY /B a+b c\r\n",
         "../parts/p.bat is not a join script that Tessaron wrote: line 2 differs: COPY /B a+b c"},
        {"S up the tree", script("../x", "p"), Unusable("../x", forbidden)},
        {"D up the tree", script("src.bin", "../x"), Unusable("../x", forbidden)},
        {"an absolute S", script("/tmp/x", "p"), Unusable("/tmp/x", forbidden)},
        {"a backslash, shown escaped", script("a\\b", "p"), Unusable("a\\\\b", forbidden)},
        {"a whole script with LF line ends", LfLineEnds(script("src.bin", "p")),
         "../parts/p.bat is not a join script that Tessaron wrote: the script has LF line ends, "
         "not CR LF"},
        {"S is ..", script("..", "p"), Unusable("..", "It names a folder, not a file.")},
        {"D is .", script("src.bin", "."), Unusable(".", "It names a folder, not a file.")},
        {"a device name", script("src.bin", "con"),
         Unusable("con", "It is a device name on Windows.")},
        {"S over a part", script("p.ab", "p"),
         Unusable("p.ab", "The join would overwrite its own script or one of its parts.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WriteFileBytes(dir / "parts/p.bat", row.script);
        EXPECT_EQ(Join(), (CliResult{2, "", "tessaron-cli: " + row.err + "\n"}));
        EXPECT_EQ(FolderNames(dir / "out"), std::vector<std::string>{});
        EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"out", "parts", "src.bin"}));
    }
}

TEST_F(CliJoinRefuses, MissingOrUnusablePartsAndAnExistingOutput) {
    struct Row {
        const char* what;
        std::string setUp;  // in "parts"
        CliResult expected;
    } rows[] = {
        {"a missing part", "mv p.ab q.ab", {1, "", "tessaron-cli: part missing: ../parts/p.ab\n"}},
        {"a part that is a folder",
         "mv p.ab q.ab && mkdir p.ab",
         {1, "", "tessaron-cli: not a regular file: ../parts/p.ab\n"}},
        {"a part that is a pipe",
         "mv p.ab q.ab && mkfifo p.ab",
         {1, "", "tessaron-cli: not a regular file: ../parts/p.ab\n"}},
        {"a part that is a link to a file outside the folder",
         "mv p.ab q.ab && ln -s /etc/passwd p.ab",
         {1, "", "tessaron-cli: not a regular file: ../parts/p.ab\n"}},
        {"a part that is a link to the right bytes",
         "mv p.ab q.ab && ln -s q.ab p.ab",
         {1, "", "tessaron-cli: not a regular file: ../parts/p.ab\n"}},
        {"a part shorter than the first, before the last",
         "mv p.ab q.ab && head -c 999 q.ab > p.ab",
         {1, "",
          "tessaron-cli: part is shorter than the other parts, yet a later part holds bytes: "
          "../parts/p.ab\n"}},
        {"an empty part before the last",
         "mv p.ab q.ab && : > p.ab",
         {1, "",
          "tessaron-cli: part is shorter than the other parts, yet a later part holds bytes: "
          "../parts/p.ab\n"}},
        {"a part longer than the first",
         "mv p.ab q.ab && head -c 1001 ../src.bin > p.ab",
         {1, "", "tessaron-cli: part is longer than the other parts: ../parts/p.ab\n"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(Shell(dir / "parts", row.setUp), 0);
        EXPECT_EQ(Join(), row.expected);
        EXPECT_EQ(FolderNames(dir / "out"), std::vector<std::string>{});
        ASSERT_EQ(Shell(dir / "parts", "rm -rf p.ab && mv q.ab p.ab"), 0);
    }

    WriteFileBytes(dir / "out/src.bin", "older");
    EXPECT_EQ(Join(), (CliResult{1, "", "tessaron-cli: src.bin exists; --force replaces it\n"}));
    EXPECT_EQ(ReadFileBytes(dir / "out/src.bin"), "older");
    EXPECT_EQ(Join({"--force"}), (CliResult{0, "Joined 3 parts into src.bin\n", ""}));
    EXPECT_EQ(ReadFileBytes(dir / "out/src.bin"), source);

    // --force replaces a symbolic link, never what it leads to, and leaves a named pipe.
    ASSERT_EQ(::symlink((dir / "src.bin").c_str(), (dir / "out/link").c_str()), 0);
    EXPECT_EQ(Join({"--output", "link", "--force"}),
              (CliResult{0, "Joined 3 parts into link\n", ""}));
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "out/link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadFileBytes(dir / "src.bin"), source);
    ASSERT_EQ(::mkfifo((dir / "out/pipe").c_str(), 0644), 0);
    EXPECT_EQ(Join({"--output", "pipe", "--force"}),
              (CliResult{1, "",
                         "tessaron-cli: pipe is not a regular file; --force replaces only a "
                         "regular file or a symbolic link\n"}));
    ASSERT_EQ(::lstat((dir / "out/pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // Not even --force lets the output replace what the join reads.
    for (const std::string input : {"p.ab", "p.bat"}) {
        EXPECT_EQ(RunCli({"join", "p.bat", "--output", input, "--force"}, dir / "parts"),
                  (CliResult{2, "",
                             "tessaron-cli: the output would replace a file that the join "
                             "reads: " +
                                 input + "\n"}));
    }
    EXPECT_EQ(FolderNames(dir / "parts"),
              (std::vector<std::string>{"p.aa", "p.ab", "p.ac", "p.bat"}));
}

TEST_F(CliJoinRefuses, ChecksumsAreCheckedBeforeAnythingIsWritten) {
    WriteChecksums();
    EXPECT_EQ(Join(), (CliResult{0, "Joined 3 parts into src.bin\n", ""}));
    EXPECT_EQ(ReadFileBytes(dir / "out/src.bin"), source);
    ASSERT_EQ(Shell(dir / "out", "rm src.bin"), 0);

    ASSERT_EQ(Shell(dir / "parts", "printf x | dd of=p.ab bs=1 seek=500 conv=notrunc 2>/dev/null"),
              0);
    EXPECT_EQ(Join(), (CliResult{1, "",
                                 "tessaron-cli: part does not match its checksum: ../parts/p.ab; "
                                 "nothing written\n"}));
    EXPECT_EQ(FolderNames(dir / "out"), std::vector<std::string>{});
}

TEST_F(CliJoinRefuses, AFullDiskLeavesNoTemporaryFile) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
    if (std::system("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "unshare cannot make a mount namespace here";
    // 12000 bytes do not fit in 8 KiB.
    WriteFileBytes(dir / "big.bin", PatternBytes(12000, 9));
    ASSERT_EQ(
        RunCli({"split", "../big.bin", "b", "--size", "4000", "--unit", "bytes"}, dir / "parts")
            .status,
        0);
    const std::string command =
        "cd '" + dir.path() +
        "' && unshare -m sh -c 'mount -t tmpfs -o size=8k tessaron-test out && "
        "cd out && \"$1\" join ../parts/b.bat; echo \"status $?\"; ls -A' sh " +
        std::string(TESSARON_CLI_PATH) + " 2>&1";
    std::string printed;
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out)) printed += buffer;
    ASSERT_EQ(pclose(out), 0);
    EXPECT_EQ(
        printed,
        "tessaron-cli: Disk full while accessing big.bin: No space left on device\nstatus 3\n");
}

// Progress of join and verify as for split: one line per file without a terminal when
// asked for, a status line cleared at the end on a terminal, nothing with --quiet.
TEST_F(CliJoinRefuses, JoinAndVerifyShowTheirProgress) {
    WriteChecksums();
    CliRun verify{{"verify", "../parts/p.sha256", "--progress"}, dir / "out"};
    EXPECT_EQ(RunCli(verify), (CliResult{0, "p.aa: OK\np.ab: OK\np.ac: OK\nsrc.bin: missing\n",
                                         "tessaron-cli: checking file 1 of 4: p.aa\n"
                                         "tessaron-cli: checking file 2 of 4: p.ab\n"
                                         "tessaron-cli: checking file 3 of 4: p.ac\n"
                                         "tessaron-cli: checking file 4 of 4: src.bin\n"}));

    CliRun join{{"join", "../parts/p.bat"}, dir / "out"};
    join.stderrTerminalColumns = 80;
    const CliResult joined = RunCli(join);
    EXPECT_EQ(joined.out, "Joined 3 parts into src.bin\n");
    EXPECT_TRUE(joined.err.starts_with("\rtessaron-cli: p.aa  0 of 3 parts  0 B of 2.4 KiB  0%"))
        << joined.err;
    EXPECT_TRUE(joined.err.ends_with("\r\x1b[K")) << joined.err;
    EXPECT_EQ(ReadFileBytes(dir / "out/src.bin"), source);

    EXPECT_EQ(RunCli({"join", "../parts/p.bat", "--force", "--quiet"}, dir / "out"),
              (CliResult{0, "", ""}));

    // Without standard error (2>&-) the temporary output must not take its descriptor:
    // the progress lines would go into the rebuilt file.
    for (const std::vector<int>& closed : {std::vector<int>{2}, std::vector<int>{0, 1, 2}}) {
        SCOPED_TRACE(closed.size());
        CliRun blind{{"join", "../parts/p.bat", "--force", "--progress"}, dir / "out"};
        blind.closedStreams = closed;
        EXPECT_EQ(RunCli(blind).status, 0);
        EXPECT_EQ(ReadFileBytes(dir / "out/src.bin"), source);
    }
}

// The signal reaches a join that has copied p.aa into its temporary file and waits to open
// p.ab: the join stops, removes the temporary file, writes no output and ends with the
// signal's status.
TEST_F(CliJoinRefuses, ACancelSignalLeavesNoOutputAndNoTemporaryFile) {
    LeaseHolder holder(dir / "parts/p.ab", F_WRLCK);
    if (!holder.ready()) GTEST_SKIP() << "file leases are not available here";
    StartedCli cli(CliRun{{"join", "../parts/p.bat"}, dir / "out"});
    ASSERT_TRUE(holder.WaitForOpen());
    ASSERT_EQ(::kill(cli.pid(), SIGINT), 0);
    holder.Release();
    EXPECT_EQ(cli.Finish(), (CliResult{130, "", "tessaron-cli: cancelled; nothing written\n"}));
    EXPECT_EQ(FolderNames(dir / "out"), std::vector<std::string>{});
}

// A join killed while it writes (no signal handler runs) leaves no temporary file where the
// file system allows a file without a name.
TEST_F(CliJoinRefuses, AKilledJoinLeavesNoTemporaryFile) {
    LeaseHolder holder(dir / "parts/p.ab", F_WRLCK);
    if (!holder.ready()) GTEST_SKIP() << "file leases are not available here";
    StartedCli cli(CliRun{{"join", "../parts/p.bat"}, dir / "out"});
    ASSERT_TRUE(holder.WaitForOpen());
    ASSERT_EQ(::kill(cli.pid(), SIGKILL), 0);
    holder.Release();
    EXPECT_EQ(cli.Finish().status, 128 + SIGKILL);
    EXPECT_EQ(FolderNames(dir / "out"), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessaron::test
