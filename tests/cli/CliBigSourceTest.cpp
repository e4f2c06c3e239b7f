// A source of 5 GiB, beyond what 32 bits can count, through tessaron-cli: cut into parts of
// 2000 MB with its checksums, joined by cat and by join, and one part cut again. The source
// is sparse, and the checks read its markers rather than every byte where they can.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "TestSupport.h"

namespace tessaron::test {
namespace {

int Shell(const std::string& folder, const std::string& command) {
    return std::system(("cd '" + folder + "' && " + command).c_str());
}

std::uint64_t LengthOf(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t length = std::filesystem::file_size(path, ec);
    return ec ? 0 : length;
}

TEST(CliBigSource, AFiveGiBSourceIsCutIntoPartsOf2000MBAndRebuiltWhole) {
    TempDir dir;
    std::filesystem::create_directory(dir / "src");
    std::filesystem::create_directory(dir / "parts");
    std::filesystem::create_directory(dir / "joined");
    const std::string source = dir / "src/film.iso";
    const std::vector<Marker> markers = FiveGiBMarkers();
    MakeSparseSource(source, kFiveGiB, markers);
    const std::string dest = dir / "parts/film";
    const std::vector<std::string> parts = {dest + ".aa", dest + ".ab", dest + ".ac"};

    ASSERT_EQ(RunCli({"split", source, dest, "--size", "2000", "--checksums"}),
              (CliResult{0,
                         "Wrote 3 parts, the join script " + dest + ".bat and the checksums " +
                             dest + ".sha256\n",
                         ""}));
    EXPECT_EQ(LengthOf(parts[0]), 2000000000u);
    EXPECT_EQ(LengthOf(parts[1]), 2000000000u);
    EXPECT_EQ(LengthOf(parts[2]), kFiveGiB - 4000000000u);
    EXPECT_EQ(MissingMarkers(parts, 2000000000, markers), "");
    // The system's tool agrees with every part's checksum (the three lines at once, which it
    // hashes slowly), and the parts in order are the source.
    EXPECT_EQ(Shell(dir / "parts",
                    "printf 'aa\\nab\\nac\\n' | xargs -P 3 -I @ sh -c "
                    "\"grep ' film.@$' film.sha256 | sha256sum --quiet --strict -c\""),
              0);
    EXPECT_EQ(Shell(dir / "parts", "cat film.aa film.ab film.ac | cmp -s - ../src/film.iso"), 0);

    // join checks the parts and its result against the checksums as it goes.
    EXPECT_EQ(RunCli({"join", dest + ".bat", "--quiet"}, dir / "joined"), (CliResult{0, "", ""}));
    const std::string joined = dir / "joined/film.iso";
    EXPECT_EQ(LengthOf(joined), kFiveGiB);
    EXPECT_EQ(MissingMarkers({joined}, kFiveGiB, markers), "");
    std::filesystem::remove(joined);

    // The part that holds 2^32, damaged there and cut again alone, is what it was.
    EXPECT_EQ(Shell(dir.path(),
                    "printf XXXX | dd of=parts/film.ac bs=1 seek=294967296 "
                    "conv=notrunc status=none"),
              0);
    ASSERT_NE(MissingMarkers(parts, 2000000000, markers), "");
    EXPECT_EQ(RunCli({"split", source, dest, "--size", "2000", "--part", "ac", "--quiet"}),
              (CliResult{0, "", ""}));
    EXPECT_EQ(LengthOf(parts[2]), kFiveGiB - 4000000000u);
    EXPECT_EQ(MissingMarkers(parts, 2000000000, markers), "");
    EXPECT_EQ(Shell(dir / "parts", "grep ' film.ac$' film.sha256 | sha256sum --quiet --strict -c"),
              0);
}

}  // namespace
}  // namespace tessaron::test
