// tessaron-cli split onto small disks: the room checked before anything is written, and one
// set over several folders (--continue-in), each a tmpfs of its own in a private mount
// namespace, checked alone and joined after the parts were copied into one folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "TestSupport.h"

namespace tessaron::test {
namespace {

// Runs `script` with sh in the test's folder, in a mount namespace of its own where the
// folders `disks` (created first) are tmpfs mounts of the sizes given in KiB; $CLI is the
// program. Returns what it printed, standard error included, or nullopt when the machine
// cannot.
std::optional<std::string> OnDisks(const TempDir& dir,
                                   const std::vector<std::pair<std::string, int>>& disks,
                                   const std::string& script) {
    if (geteuid() != 0 || std::system("unshare -m true 2>/dev/null") != 0) return std::nullopt;
    std::string mounts;
    for (const auto& [name, kib] : disks) {
        mounts += "mkdir -p " + name + " && mount -t tmpfs -o size=" + std::to_string(kib) +
                  "k tessaron-test " + name + " && ";
    }
    WriteFileBytes(dir / "script.sh", mounts + "{\n" + script + "\n}");
    const std::string command =
        "cd '" + dir.path() + "' && CLI='" + TESSARON_CLI_PATH + "' unshare -m sh script.sh 2>&1";
    std::string printed;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return std::nullopt;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out)) printed += buffer;
    pclose(out);
    return printed;
}

// Parts of 40,000 bytes take ten blocks of 4 KiB; the script and the checksum file one each.
constexpr const char* kSplit = "$CLI split src.bin";
constexpr const char* kSizing = " --size 40000 --unit bytes --checksums";

class CliMedia : public testing::Test {
public:
    void SetUp() override {
        WriteFileBytes(dir / "src.bin", PatternBytes(7 * 40000 - 123, 5));
        ASSERT_EQ(std::system(("mkdir -p '" + dir.path() + "/one'").c_str()), 0);
    }
    TempDir dir;
};

TEST_F(CliMedia, ASetOverTwoAndThreeDisksIsTheOneFolderSetCheckedAndJoinedDiskByDisk) {
    const std::string common = std::string(kSplit) + " one/p" + kSizing +
                               " >/dev/null && "
                               "check() { for f in \"$1\"/*; do cmp -s \"$f\" one/${f##*/} "
                               "|| echo \"differs: $f\"; done; "
                               "(cd \"$1\" && $CLI verify p.sha256; echo \"verify $?\"); }; ";
    const struct {
        const char* what;
        std::vector<std::pair<std::string, int>> disks;
        std::string expected;
    } rows[] = {
        // 128 KiB hold the script, the checksums and three parts; 64 KiB one part.
        {"two disks",
         {{"a", 128}, {"b", 256}},
         "Wrote 7 parts over 2 folders, each with the join script p.bat and the checksums "
         "p.sha256\na: p.aa to p.ac\nb: p.ad to p.ag\n"},
        {"three disks",
         {{"a", 128}, {"b", 128}, {"c", 64}},
         "Wrote 7 parts over 3 folders, each with the join script p.bat and the checksums "
         "p.sha256\na: p.aa to p.ac\nb: p.ad to p.af\nc: p.ag\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::string continueIn;
        std::string checks;
        std::string copies;
        for (std::size_t i = 0; i < row.disks.size(); ++i) {
            if (i > 0) continueIn += " --continue-in " + row.disks[i].first;
            checks += "check " + row.disks[i].first + "; ";
            copies += "cp " + row.disks[i].first + "/* joined/ && ";
        }
        const auto printed =
            OnDisks(dir, row.disks,
                    common + std::string(kSplit) + " a/p" + kSizing + continueIn + " && " + checks +
                        "rm -rf joined && mkdir joined && " + copies +
                        "(cd joined && $CLI join p.bat && cmp src.bin ../src.bin && echo same)");
        if (!printed) GTEST_SKIP() << "no mount namespace with tmpfs here";
        // Each disk lists the parts of the others as missing and says how many it holds.
        std::string expected = row.expected;
        const char* const parts[] = {"p.aa", "p.ab", "p.ac", "p.ad", "p.ae", "p.af", "p.ag"};
        const std::vector<std::vector<int>> held =
            row.disks.size() == 2 ? std::vector<std::vector<int>>{{0, 1, 2}, {3, 4, 5, 6}}
                                  : std::vector<std::vector<int>>{{0, 1, 2}, {3, 4, 5}, {6}};
        for (const std::vector<int>& disk : held) {
            for (int part = 0; part < 7; ++part) {
                const bool here = std::find(disk.begin(), disk.end(), part) != disk.end();
                expected += std::string(parts[part]) + (here ? ": OK\n" : ": missing\n");
            }
            expected += "src.bin: missing\n" + std::to_string(disk.size()) +
                        " of the 7 parts are here; the others may be on another disk\nverify 1\n";
        }
        expected += "Joined 7 parts into src.bin\nsame\n";
        EXPECT_EQ(*printed, expected);
    }
}

TEST_F(CliMedia, TooLittleRoomOverAllTheDisksIsRefusedBeforeAnythingIsWritten) {
    const auto printed = OnDisks(
        dir, {{"a", 128}, {"b", 64}},
        std::string(kSplit) + " a/p" + kSizing + " --continue-in b; echo \"status $?\"; ls a b");
    if (!printed) GTEST_SKIP() << "no mount namespace with tmpfs here";
    // b holds the script, the checksums and one part of the four left.
    EXPECT_EQ(*printed,
              "tessaron-cli: Not enough room in b!\n"
              "tessaron-cli: The split needs 172032 bytes there, and 65536 bytes are "
              "free.\nstatus 1\na:\n\nb:\n");
}

TEST_F(CliMedia, ContinueInMustNameAFolderNotGivenBefore) {
    ASSERT_EQ(
        std::system(("mkdir -p '" + dir.path() + "/b' && touch '" + dir.path() + "/f'").c_str()),
        0);
    const struct {
        std::vector<std::string> args;
        const char* err;
    } rows[] = {
        {{"--continue-in", "f"}, "tessaron-cli: --continue-in must name a folder: f\n"},
        {{"--continue-in", "nowhere"}, "tessaron-cli: --continue-in must name a folder: nowhere\n"},
        {{"--continue-in", "."},
         "tessaron-cli: --continue-in names DEST's folder or a folder given before: .\n"},
        {{"--continue-in", "b", "--continue-in", "b/"},
         "tessaron-cli: --continue-in names DEST's folder or a folder given before: b/\n"},
        {{"--continue-in", "b", "--part", "ab"},
         "tessaron-cli: --part writes single parts into DEST's folder: leave out --continue-in\n"
         "tessaron-cli: Try 'tessaron-cli --help'.\n"},
    };
    for (const auto& row : rows) {
        std::vector<std::string> args{"split", "src.bin", "p", "--count", "2"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        SCOPED_TRACE(args.back());
        EXPECT_EQ(RunCli(args, dir.path()), (CliResult{2, "", row.err}));
        EXPECT_EQ(FolderNames(dir / "b"), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace tessaron::test
