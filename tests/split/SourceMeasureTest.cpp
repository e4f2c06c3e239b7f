#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "TestSupport.h"
#include "platform/File.h"
#include "split/SourceMeasure.h"

namespace tessaron::test {
namespace {

// Every way a chosen source ends, each leaving the file object closed and no descriptor
// behind: the length of a source that fits 32 bits, and a refusal with its one text
// otherwise.
TEST(MeasureSource, GivesTheLengthOrTheRefusalAndLeavesTheFileClosed) {
    TempDir dir;
    WriteFileBytes(dir / "ten.bin", "0123456789");
    WriteFileBytes(dir / "empty.bin", "");
    WriteFileBytes(dir / "largest.bin", "");
    ASSERT_EQ(::truncate((dir / "largest.bin").c_str(), 4294967295LL), 0);  // sparse
    WriteFileBytes(dir / "huge.bin", "");
    ASSERT_EQ(::truncate((dir / "huge.bin").c_str(), 4294967296LL), 0);
    ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0755), 0);
    File writer;
    WriteFileBytes(dir / "held.bin", "abc");
    writer.Open(dir / "held.bin", OpenMode::CreateExclusive);

    const struct {
        const char* name;
        MeasureStatus status;
        std::uint32_t length;
        std::optional<std::string> refusal;
    } cases[] = {
        {"ten.bin", MeasureStatus::Measured, 10, std::nullopt},
        {"empty.bin", MeasureStatus::Measured, 0, std::nullopt},
        {"largest.bin", MeasureStatus::Measured, 4294967295u, std::nullopt},
        {"huge.bin", MeasureStatus::TooLarge, 0,
         "Input file is too large: " + (dir / "huge.bin") +
             "\nOnly files of less than 4294967296 bytes (4 GB) can be split."},
        {"missing.bin", MeasureStatus::NotOpened, 0,
         "Error opening input file: " + (dir / "missing.bin")},
        {"held.bin", MeasureStatus::NotOpened, 0,
         "Error opening input file: " + (dir / "held.bin")},
        {"folder", MeasureStatus::Folder, 0, "Error opening input file: " + (dir / "folder")},
    };
    const int descriptors = OpenDescriptorCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        File file;
        const SourceMeasure measured = MeasureSource(file, dir / c.name);
        EXPECT_EQ(measured.status, c.status);
        EXPECT_EQ(measured.length, c.length);
        EXPECT_EQ(
            measured.refusal ? std::optional<std::string>(measured.refusal->text) : std::nullopt,
            c.refusal);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(OpenDescriptorCount(), descriptors);
    }
}

}  // namespace
}  // namespace tessaron::test
