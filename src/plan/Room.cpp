#include "plan/Room.h"

namespace tessaron {

std::uint64_t BytesTaken(std::uint64_t length, std::uint64_t blockBytes) {
    if (blockBytes <= 1) return length;
    // Whole blocks, without the overflow of length + blockBytes - 1 near the top.
    return length / blockBytes * blockBytes + (length % blockBytes != 0 ? blockBytes : 0);
}

void AddToNeed(RoomNeed& need, const FileToWrite& file, std::uint64_t blockBytes) {
    need.needed += BytesTaken(file.length, blockBytes);
    need.freed += BytesTaken(file.replaces, blockBytes);
}

void AddToNeed(RoomNeed& need, std::span<const FileToWrite> files, std::uint64_t blockBytes) {
    for (const FileToWrite& file : files) AddToNeed(need, file, blockBytes);
}

std::size_t PartsThatFit(const std::optional<RoomFigure>& room, std::span<const FileToWrite> fixed,
                         std::span<const FileToWrite> parts) {
    if (!room) return parts.size();
    RoomNeed need;
    AddToNeed(need, fixed, room->blockBytes);
    std::size_t fit = 0;
    for (const FileToWrite& part : parts) {
        AddToNeed(need, part, room->blockBytes);
        if (!need.FitsIn(room)) break;
        ++fit;
    }
    return fit;
}

}  // namespace tessaron
