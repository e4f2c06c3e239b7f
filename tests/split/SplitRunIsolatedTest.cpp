// Split runs in a process of their own: without the privilege to pass permission bits, and
// on a tiny file system mounted where only that process sees it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "split/JoinScript.h"

namespace tessaron::test {
namespace {

struct ProbeResult {
    int status = -1;
    std::vector<std::string> lines;
};

// Runs a shell command that ends in the probe, and collects what it printed.
ProbeResult RunShell(const std::string& command) {
    ProbeResult result;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return result;
    char line[4096];
    while (std::fgets(line, sizeof line, out)) {
        std::string text = line;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        result.lines.push_back(text);
    }
    result.status = pclose(out);
    return result;
}

bool Succeeds(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

const std::string kProbe = TESSARON_SPLIT_PROBE;

// The probe, without the capabilities that let root pass permission bits.
std::string Unprivileged() {
    if (geteuid() != 0) return kProbe;
    return "setpriv --inh-caps=-dac_override,-dac_read_search "
           "--bounding-set=-dac_override,-dac_read_search " +
           kProbe;
}

TEST(SplitRunIsolated, AccessDeniedIsReportedForTheSourceThePartsAndTheScript) {
    if (geteuid() == 0 && !Succeeds("setpriv --bounding-set=-dac_override true 2>/dev/null"))
        GTEST_SKIP() << "setpriv cannot drop capabilities here";
    const struct {
        const char* name;
        mode_t sourceMode;
        mode_t destFolderMode;
        bool readOnlyScript;
        const char* expected;  // the line the probe prints, after the folder's path
    } cases[] = {
        {"an unreadable source", 0000, 0755, false, "message error Error opening input file: "},
        {"a folder without write permission", 0644, 0555, false,
         "message error Error creating file: "},
        // A script left by an earlier run goes by its name, read-only or not.
        {"a read-only script", 0644, 0755, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string source = dir / "src.bin";
        const std::string out = dir / "out";
        WriteFileBytes(source, PatternBytes(3000));
        ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
        if (c.readOnlyScript) {
            WriteFileBytes(out + "/p.bat", "old");
            ASSERT_EQ(chmod((out + "/p.bat").c_str(), 0444), 0);
        }
        ASSERT_EQ(chmod(source.c_str(), c.sourceMode), 0);
        ASSERT_EQ(chmod(out.c_str(), c.destFolderMode), 0);

        const auto result = RunShell(Unprivileged() + " " + source + " " + out + "/p 1000");
        ASSERT_EQ(result.status, 0);
        ASSERT_GE(result.lines.size(), 2u);
        if (c.expected == nullptr) {
            EXPECT_EQ(result.lines[0], "leaked-descriptors 0");
            EXPECT_EQ(ReadFileBytes(out + "/p.bat"), JoinScriptText("src.bin", "p", 3));
            continue;
        }
        const std::string expectedPath = c.sourceMode == 0 ? source : out + "/p.aa";
        EXPECT_EQ(result.lines[0], c.expected + expectedPath);
        EXPECT_EQ(result.lines[1], "leaked-descriptors 0");
    }
}

// A script left by an earlier run that cannot be removed (in a folder the run may not write
// to, whose first part it may still rewrite) fails the run before its first part is
// emptied: every part keeps what it held.
TEST(SplitRunIsolated, ALeftoverThatCannotBeRemovedFailsTheRunBeforeAnyPartIsEmptied) {
    if (geteuid() == 0 && !Succeeds("setpriv --bounding-set=-dac_override true 2>/dev/null"))
        GTEST_SKIP() << "setpriv cannot drop capabilities here";
    TempDir dir;
    const std::string source = dir / "src.bin";
    const std::string out = dir / "out";
    WriteFileBytes(source, PatternBytes(3000));
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
    WriteFileBytes(out + "/p.aa", "an earlier first part");
    WriteFileBytes(out + "/p.bat", "an earlier script");
    ASSERT_EQ(chmod((out + "/p.aa").c_str(), 0666), 0);
    ASSERT_EQ(chmod(out.c_str(), 0555), 0);

    const auto result = RunShell(Unprivileged() + " " + source + " " + out + "/p 1000");
    ASSERT_EQ(result.status, 0);
    ASSERT_EQ(result.lines.size(), 4u) << testing::PrintToString(result.lines);
    EXPECT_TRUE(result.lines[0].starts_with("exception ")) << result.lines[0];
    EXPECT_NE(result.lines[0].find(out + "/p.bat"), std::string::npos) << result.lines[0];
    EXPECT_EQ(std::vector<std::string>(result.lines.begin() + 1, result.lines.end()),
              (std::vector<std::string>{"leaked-descriptors 0", "file p.aa 21", "file p.bat 17"}));
    EXPECT_EQ(ReadFileBytes(out + "/p.aa"), "an earlier first part");
}

// The room of DEST's folder is checked before the run; a part whose name there is a link
// into another, tiny file system is not counted against that one, whose disk then fills in
// the part.
TEST(SplitRunIsolated, ADiskThatFillsInThePartStopsTheRunThere) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
    if (!Succeeds("unshare -m true 2>/dev/null"))
        GTEST_SKIP() << "unshare cannot make a mount namespace here";
    TempDir dir;
    const std::string source = dir / "src.bin";
    const std::string out = dir / "out";
    const std::string mountPoint = dir / "small";
    WriteFileBytes(source, PatternBytes(3 * 49152));
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(mountPoint.c_str(), 0755), 0);
    ASSERT_EQ(symlink("../small/p.ab", (out + "/p.ab").c_str()), 0);
    // 32 KiB hold two thirds of the second part of 48 KiB.
    const auto result = RunShell(
        "unshare -m sh -c 'mount -t tmpfs -o size=32k tessaron-test \"$1\" && \"$2\" \"$3\" "
        "\"$4/p\" 49152 && stat -c \"partial %s\" \"$1/p.ab\"' sh " +
        mountPoint + " " + kProbe + " " + source + " " + out);
    ASSERT_EQ(result.status, 0);
    const std::vector<std::string> expectedStart = {
        "message error Error creating file: " + out + "/p.ab", "leaked-descriptors 0",
        "file p.aa 49152",
        "file p.ab 13",  // the link
    };
    ASSERT_EQ(result.lines.size(), 5u) << testing::PrintToString(result.lines);
    EXPECT_EQ(std::vector<std::string>(result.lines.begin(), result.lines.begin() + 4),
              expectedStart);
    // The second part holds what fitted; nothing came after it.
    long partial = -1;
    ASSERT_EQ(std::sscanf(result.lines[4].c_str(), "partial %ld", &partial), 1) << result.lines[4];
    EXPECT_GT(partial, 0);
    EXPECT_LT(partial, 49152);
}

}  // namespace
}  // namespace tessaron::test
