/*
 * Checks the arithmetic that decides how many parts a disk can take. BytesTaken turns a length
 * into the space it occupies, and PartsThatFit adds up such figures for the fixed files first and
 * then for the parts in order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "plan/Room.h"

namespace tessaron {
namespace {

// A block size of 0 acts like 1: the length itself is the space taken.
TEST(Room, BytesTakenAreWholeBlocks) {
    const struct {
        std::uint64_t length, block, taken;
    } cases[] = {
        {0, 4096, 0},
        {1, 4096, 4096},
        {4096, 4096, 4096},
        {4097, 4096, 8192},
        {4097, 1, 4097},
        {4097, 0, 4097},
        // Near the top the rounding must not wrap around.
        {~std::uint64_t{0} - 10, 4096,
         ~std::uint64_t{0} - 10 - (~std::uint64_t{0} - 10) % 4096 + 4096},
    };
    for (const auto& c : cases) EXPECT_EQ(BytesTaken(c.length, c.block), c.taken) << c.length;
}

TEST(Room, PartsFitAfterTheFixedFilesWithWhatTheyReplaceCountedAsRoom) {
    const std::vector<FileToWrite> script{{141, 0}};
    const std::vector<FileToWrite> scriptAndSums{{141, 0}, {300, 0}};
    const std::vector<FileToWrite> parts{{10000, 0}, {10000, 0}, {2000, 0}};
    // The same parts, replacing a set of the same names of that size.
    const std::vector<FileToWrite> replacing{{10000, 10000}, {10000, 10000}, {2000, 2000}};
    // With 4,096-byte blocks the full set needs 1 + 3 + 3 + 1 = 8 blocks. A checksum file of 300
    // bytes takes one more, so 8 blocks then hold only two parts. With 3 blocks, the script leaves
    // 2, too few for the first part's 3.
    const struct {
        const char* what;
        std::optional<RoomFigure> room;
        const std::vector<FileToWrite>& fixed;
        const std::vector<FileToWrite>& parts;
        std::size_t fit;
    } cases[] = {
        {"no figure: every part", std::nullopt, script, parts, 3},
        // 4 KiB blocks: the script one, each full part three, the last one.
        {"room for all, to the block", RoomFigure{8 * 4096, 4096}, script, parts, 3},
        {"one block short of the last part", RoomFigure{7 * 4096, 4096}, script, parts, 2},
        {"the checksum file takes that block", RoomFigure{8 * 4096, 4096}, scriptAndSums, parts, 2},
        {"bytes without blocks", RoomFigure{141 + 22000, 1}, script, parts, 3},
        {"not even the script and one part", RoomFigure{3 * 4096, 4096}, script, parts, 0},
        {"a full disk and a set it replaces", RoomFigure{4096, 4096}, script, replacing, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(PartsThatFit(c.room, c.fixed, c.parts), c.fit) << c.what;
}

}  // namespace
}  // namespace tessaron
