// split --checksums and split --part on real files: the checksum file that the system's own
// sha256sum checks, the round trip through join and verify, and parts cut again alone.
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

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Suffix(std::size_t part) {
    return {'.', static_cast<char>('a' + part / 26), static_cast<char>('a' + part % 26)};
}

TEST(CliChecksums, TheSystemsToolChecksThePartsAndTheJoinedFileOfEveryPlan) {
    struct Row {
        const char* what;
        std::size_t bytes;
        std::string source;
        std::string dest;
        std::vector<std::string> sizing;
        std::size_t parts;
    } rows[] = {
        {"by size", 2'500'000, "src.bin", "p", {"--size", "1"}, 3},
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
        {"an empty source", 0, "empty", "e", {"--count", "2"}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        const std::string source = PatternBytes(row.bytes, 3);
        ASSERT_EQ(mkdir((dir / "parts").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((dir / "out").c_str(), 0755), 0);
        WriteFileBytes(dir / row.source, source);
        std::vector<std::string> args = {"split", "../" + row.source, row.dest, "--checksums"};
        args.insert(args.end(), row.sizing.begin(), row.sizing.end());
        EXPECT_EQ(RunCli(args, dir / "parts"),
                  (CliResult{0,
                             "Wrote " + std::to_string(row.parts) + " parts, the join script " +
                                 row.dest + ".bat and the checksums " + row.dest + ".sha256\n",
                             ""}));

        // One line per part, then the whole file under its own name.
        const std::string sums = ReadFileBytes(dir / "parts/" + row.dest + ".sha256");
        EXPECT_EQ(std::count(sums.begin(), sums.end(), '\n'), row.parts + 1);
        EXPECT_TRUE(sums.ends_with("  " + row.source + "\n"));
        EXPECT_EQ(Shell(dir / "parts",
                        "sha256sum --strict -c --ignore-missing '" + row.dest + ".sha256'"),
                  0);

        EXPECT_EQ(RunCli({"join", "../parts/" + row.dest + ".bat"}, dir / "out").status, 0);
        EXPECT_EQ(ReadFileBytes(dir / "out/" + row.source), source);
        EXPECT_EQ(Shell(dir / "out", "tail -n 1 '../parts/" + row.dest + ".sha256' | sha256sum -c"),
                  0);
        const CliResult verified = RunCli({"verify", "../parts/" + row.dest + ".bat"}, dir / "out");
        EXPECT_EQ(verified.status, 0) << verified;
        EXPECT_EQ(std::count(verified.out.begin(), verified.out.end(), '\n'), row.parts + 1);
    }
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
    EXPECT_EQ(Names(dir / "out"), std::vector<std::string>{});
    EXPECT_NE(Shell(dir / "parts", "sha256sum -c --ignore-missing p.sha256"), 0);
}

TEST_F(CliChecksumsOfASplit, TheChecksumFilesNameIsTreatedLikeTheScripts) {
    // A run without --checksums takes away the checksums of the parts it replaces.
    ASSERT_EQ(Split({}, "2").status, 0);
    EXPECT_EQ(Names(dir / "parts"), (std::vector<std::string>{"p.aa", "p.ab", "p.ac", "p.bat"}));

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
          "--checksums\nTry 'tessaron-cli --help'.\n"}},
        {"not a suffix",
         "1",
         {"--part", ".ab"},
         {2, "",
          "tessaron-cli: --part takes a part's suffix, aa to zz: .ab\nTry 'tessaron-cli "
          "--help'.\n"}},
    };
    ASSERT_EQ(Shell(dir / "parts", "rm p.ab"), 0);
    for (const Row& row : refusals) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Split(row.extra, row.size), row.expected);
        EXPECT_EQ(Names(dir / "parts"),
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
    EXPECT_EQ(Names(dir / "parts"),
              (std::vector<std::string>{"p.aa", "p.ac", "p.bat", "p.sha256"}));

    // Without a checksum file the part is cut as the plan says.
    ASSERT_EQ(Shell(dir / "parts", "rm p.sha256"), 0);
    WriteFileBytes(dir / "src.bin", source);
    EXPECT_EQ(Split({"--part", "ab"}).status, 0);
    EXPECT_EQ(ReadFileBytes(dir / "parts/p.ab"), parts[1]);
}

TEST(CliPart, EmptyTrailingPartsAndTheLastOfAPlanByCount) {
    TempDir dir;
    const std::string source = PatternBytes(10, 2);
    WriteFileBytes(dir / "ten", source);
    ASSERT_EQ(RunCli({"split", "ten", "t", "--count", "6", "--checksums"}, dir.path()).status, 0);
    std::vector<std::string> whole;
    for (std::size_t i = 0; i < 6; ++i) whole.push_back(ReadFileBytes(dir / "t" + Suffix(i)));
    ASSERT_EQ(Shell(dir.path(), "rm t.ab t.af"), 0);
    EXPECT_EQ(
        RunCli({"split", "ten", "t", "--count", "6", "--part", "af", "--part", "ab"}, dir.path())
            .status,
        0);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(ReadFileBytes(dir / "t" + Suffix(i)), whole[i]);
}

}  // namespace
}  // namespace tessaron::test
