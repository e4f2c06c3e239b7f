// split --checksums and split --part on real files: a damaged part named on the receiving
// side, the checksum file's name treated like the script's, and parts cut again alone.
// The round trips of every plan through the checksum file are in CliJoinTest.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "TestSupport.h"

namespace tessaron::test {
namespace {

int Shell(const std::string& folder, const std::string& command) {
    return std::system(("cd '" + folder + "' && " + command + " >/dev/null 2>&1").c_str());
}

std::string Suffix(std::size_t part) {
    return {'.', static_cast<char>('a' + part / 26), static_cast<char>('a' + part % 26)};
}

// A split of src.bin (2,500,000 bytes) into parts/p.aa to p.ac with its checksum file.
class CliChecksumsOfASplit : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mkdir((dir / "parts").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((dir / "out").c_str(), 0755), 0);
        WriteFileBytes(dir / "src.bin", source);
        ASSERT_EQ(Split({"--checksums"}).status, 0);
        for (const char* part : {"p.aa", "p.ab", "p.ac"})
            parts.push_back(ReadFileBytes(dir / ("parts/" + std::string(part))));
    }
    CliResult Split(std::vector<std::string> extra, const std::string& size = "1") {
        std::vector<std::string> args = {"split", "../src.bin", "p", "--size", size};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCli(args, dir / "parts");
    }

    TempDir dir;
    const std::string source = PatternBytes(2'500'000, 8);
    std::vector<std::string> parts;
};

TEST_F(CliChecksumsOfASplit, AFlippedByteIsNamedByVerifyAndJoinAndNothingIsWritten) {
    ASSERT_EQ(Shell(dir / "parts", "printf x | dd of=p.ab bs=1 seek=777 conv=notrunc"), 0);
    EXPECT_EQ(RunCli({"verify", "../parts/p.sha256"}, dir / "out"),
              (CliResult{1, "p.aa: OK\np.ab: FAILED\np.ac: OK\nsrc.bin: missing\n", ""}));
    EXPECT_EQ(RunCli({"join", "../parts/p.bat"}, dir / "out"),
              (CliResult{1, "",
                         "tessaron-cli: part does not match its checksum: ../parts/p.ab; "
                         "nothing written\n"}));
    EXPECT_EQ(FolderNames(dir / "out"), std::vector<std::string>{});
    EXPECT_NE(Shell(dir / "parts", "sha256sum -c --ignore-missing p.sha256"), 0);
}

TEST_F(CliChecksumsOfASplit, TheChecksumFilesNameIsTreatedLikeTheScripts) {
    // A run without --checksums takes away the checksums of the parts it replaces.
    ASSERT_EQ(Split({}, "2").status, 0);
    EXPECT_EQ(FolderNames(dir / "parts"),
              (std::vector<std::string>{"p.aa", "p.ab", "p.ac", "p.bat"}));

    // Only the name of a link goes, not what it names.
    WriteFileBytes(dir / "kept", "kept");
    ASSERT_EQ(symlink("../kept", (dir / "parts/p.sha256").c_str()), 0);
    ASSERT_EQ(Split({"--checksums"}).status, 0);
    EXPECT_EQ(ReadFileBytes(dir / "kept"), "kept");
    EXPECT_EQ(Shell(dir / "parts", "sha256sum -c --ignore-missing p.sha256"), 0);

    // A folder there fails as a script's folder does, after the parts and the script.
    ASSERT_EQ(Shell(dir / "parts", "rm p.sha256 && mkdir p.sha256"), 0);
    const CliResult folder = Split({"--checksums"});
    EXPECT_EQ(folder.status, 3) << folder;
    EXPECT_NE(folder.err.find("p.sha256"), std::string::npos) << folder;

    // Never the source under the checksum file's name.
    ASSERT_EQ(Shell(dir / "parts", "rmdir p.sha256 && ln ../src.bin p.sha256"), 0);
    EXPECT_EQ(Split({"--checksums"}).status, 3);
    EXPECT_EQ(ReadFileBytes(dir / "src.bin"), source);
}

TEST_F(CliChecksumsOfASplit, APartCutAgainIsTheOneOfTheWholeRunAndOnlyFromTheSameSource) {
    // Damaged, lost, both at once; nothing else is touched.
    ASSERT_EQ(Shell(dir / "parts", "printf x | dd of=p.ab bs=1 seek=3 conv=notrunc && rm p.ac"), 0);
    const std::string script = ReadFileBytes(dir / "parts/p.bat");
    const std::string sums = ReadFileBytes(dir / "parts/p.sha256");
    EXPECT_EQ(
        Split({"--part", "ac", "--part", "ab"}),
        (CliResult{0, "Wrote p.ab, p.ac (2 of the plan's parts); nothing else changed\n", ""}));
    for (std::size_t i = 0; i < parts.size(); ++i)
        EXPECT_EQ(ReadFileBytes(dir / "parts/p" + Suffix(i)), parts[i]) << i;
    EXPECT_EQ(ReadFileBytes(dir / "parts/p.bat"), script);
    EXPECT_EQ(ReadFileBytes(dir / "parts/p.sha256"), sums);

    struct Row {
        const char* what;
        std::string size;
        std::vector<std::string> extra;
        CliResult expected;
    } refusals[] = {
        {"another plan",
         "0.9",
         {"--part", "ab"},
         {1, "",
          "tessaron-cli: this plan does not cut the parts that p.sha256 lists; give the sizing "
          "of the first split; nothing written\n"}},
        {"a part outside the plan",
         "1",
         {"--part", "ad"},
         {2, "", "tessaron-cli: the plan has no part p.ad: its last part is p.ac\n"}},
        {"with --checksums",
         "1",
         {"--part", "ab", "--checksums"},
         {2, "",
          "tessaron-cli: --part writes single parts and no checksum file: leave out "
          "--checksums\ntessaron-cli: Try 'tessaron-cli --help'.\n"}},
        {"not a suffix",
         "1",
         {"--part", ".ab"},
         {2, "",
          "tessaron-cli: --part takes a part's suffix, aa to zz: .ab\ntessaron-cli: Try "
          "'tessaron-cli "
          "--help'.\n"}},
    };
    ASSERT_EQ(Shell(dir / "parts", "rm p.ab"), 0);
    for (const Row& row : refusals) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Split(row.extra, row.size), row.expected);
        EXPECT_EQ(FolderNames(dir / "parts"),
                  (std::vector<std::string>{"p.aa", "p.ac", "p.bat", "p.sha256"}));
    }

    // A source of the same length with another byte is not the one the parts came from.
    std::string other = source;
    other[2'400'000] ^= 1;
    WriteFileBytes(dir / "src.bin", other);
    EXPECT_EQ(Split({"--part", "ab"}),
              (CliResult{1, "",
                         "tessaron-cli: the source does not match the checksum that p.sha256 "
                         "lists for it; nothing written\n"}));
    EXPECT_EQ(FolderNames(dir / "parts"),
              (std::vector<std::string>{"p.aa", "p.ac", "p.bat", "p.sha256"}));

    // Without a checksum file the part is cut as the plan says.
    ASSERT_EQ(Shell(dir / "parts", "rm p.sha256"), 0);
    WriteFileBytes(dir / "src.bin", source);
    EXPECT_EQ(Split({"--part", "ab"}).status, 0);
    EXPECT_EQ(ReadFileBytes(dir / "parts/p.ab"), parts[1]);
}

// A plan that the checks refuse (no part, or fewer than two) is refused as a whole split's
// plan is, before any part of it is looked for or named.
TEST_F(CliChecksumsOfASplit, APartOfAPlanThatTheChecksRefuseIsRefusedWithThePlan) {
    ASSERT_EQ(Shell(dir / "parts", "rm p.ab"), 0);
    for (const char* count : {"0", "-3", "1"}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(
            RunCli({"split", "../src.bin", "p", "--count", count, "--part", "aa"}, dir / "parts"),
            (CliResult{1, "", "tessaron-cli: Try splitting the file into more than one part!\n"}));
        EXPECT_EQ(FolderNames(dir / "parts"),
                  (std::vector<std::string>{"p.aa", "p.ac", "p.bat", "p.sha256"}));
    }
}

// 10 bytes in 8 parts: five of 2 bytes, then three empty ones that start at the end.
TEST(CliPart, EmptyTrailingPartsAndTheLastOfAPlanByCount) {
    TempDir dir;
    WriteFileBytes(dir / "ten", PatternBytes(10, 2));
    const std::vector<std::string> split = {"split", "ten", "t", "--count", "8"};
    std::vector<std::string> args = split;
    args.push_back("--checksums");
    ASSERT_EQ(RunCli(args, dir.path()).status, 0);
    std::vector<std::string> whole;
    for (std::size_t i = 0; i < 8; ++i) whole.push_back(ReadFileBytes(dir / "t" + Suffix(i)));
    ASSERT_EQ(Shell(dir.path(), "rm t.ab t.ah t.bat"), 0);
    args = split;
    args.insert(args.end(), {"--part", "ah", "--part", "ab"});
    EXPECT_EQ(RunCli(args, dir.path()).status, 0);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(ReadFileBytes(dir / "t" + Suffix(i)), whole[i]);
    // Neither a script nor a checksum file is written for single parts.
    EXPECT_EQ(FolderNames(dir.path()),
              (std::vector<std::string>{"t.aa", "t.ab", "t.ac", "t.ad", "t.ae", "t.af", "t.ag",
                                        "t.ah", "t.sha256", "ten"}));
}

}  // namespace
}  // namespace tessaron::test
