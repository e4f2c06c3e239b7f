/*
 * Measures sources of several sizes and kinds in a temporary folder and compares status, length
 * and refusal text with a table. The obstacles are set up first, then the open descriptors are
 * counted, and each measurement must bring the count back to that number.
 */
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
// behind: the whole length of a source, 4 GiB and more included, or a refusal with its one
// text.
TEST(MeasureSource, GivesTheLengthOrTheRefusalAndLeavesTheFileClosed) {
    TempDir dir;
    WriteFileBytes(dir / "ten.bin", "0123456789");
    WriteFileBytes(dir / "empty.bin", "");
    WriteFileBytes(dir / "largest.bin", "");
    ASSERT_EQ(::truncate((dir / "largest.bin").c_str(), 4294967295LL), 0);  // sparse
    WriteFileBytes(dir / "huge.bin", "");
    ASSERT_EQ(::truncate((dir / "huge.bin").c_str(), 4294967296LL), 0);
    WriteFileBytes(dir / "most-parts.bin", "");
    // One byte more than 676 parts of 2147483647 bytes can hold (1451698945372). Measuring still
    // succeeds, as it does not judge whether the parts suffice.
    ASSERT_EQ(::truncate((dir / "most-parts.bin").c_str(), 1451698945373LL), 0);
    ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0755), 0);
    File writer;
    WriteFileBytes(dir / "held.bin", "abc");
    // The writer stays open for the whole test, which is what makes held.bin fail to open in the
    // loop.
    writer.Open(dir / "held.bin", OpenMode::CreateExclusive);

    const struct {
        const char* name;
        MeasureStatus status;
        std::uint64_t length;
        std::optional<std::string> refusal;
    } cases[] = {
        {"ten.bin", MeasureStatus::Measured, 10, std::nullopt},
        {"empty.bin", MeasureStatus::Measured, 0, std::nullopt},
        {"largest.bin", MeasureStatus::Measured, 4294967295u, std::nullopt},
        {"huge.bin", MeasureStatus::Measured, 4294967296u, std::nullopt},
        {"most-parts.bin", MeasureStatus::Measured, 1451698945373u, std::nullopt},
        {"missing.bin", MeasureStatus::NotOpened, 0,
         "Error opening input file: " + (dir / "missing.bin")},
        {"held.bin", MeasureStatus::NotOpened, 0,
         "Error opening input file: " + (dir / "held.bin")},
        {"folder", MeasureStatus::Folder, 0, "Error opening input file: " + (dir / "folder")},
    };
    // Counted after the writer has opened its file, since its descriptor stays open throughout and
    // would otherwise look like a leak in each case.
    const int descriptors = OpenDescriptorCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        File file;
        const SourceMeasure measured = MeasureSource(file, dir / c.name);
        EXPECT_EQ(measured.status, c.status);
        EXPECT_EQ(measured.length, c.length);
        // The refusal is reduced to its text so that one comparison covers both a missing refusal
        // and a wrong wording.
        EXPECT_EQ(
            measured.refusal ? std::optional<std::string>(measured.refusal->text) : std::nullopt,
            c.refusal);
        // The file object is still in scope here, so it must have been closed by MeasureSource and
        // not by its destructor.
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(OpenDescriptorCount(), descriptors);
    }
}

}  // namespace
}  // namespace tessaron::test
