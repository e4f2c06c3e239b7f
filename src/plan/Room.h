#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tessaron {

// The room of one folder's file system: the bytes free there and the size of the blocks
// that a file takes whole. No figure (nullopt) is no reason to refuse anything.
struct RoomFigure {
    std::uint64_t freeBytes = 0;
    std::uint64_t blockBytes = 1;
};

// A file that a run writes into a folder, and the length of the file of the same name that
// it replaces there (0 when there is none).
struct FileToWrite {
    std::uint64_t length = 0;
    std::uint64_t replaces = 0;
};

// The bytes that a file of `length` takes: whole blocks (an empty file takes none).
std::uint64_t BytesTaken(std::uint64_t length, std::uint64_t blockBytes);

// What writing some files into one folder asks of its room: the bytes they take, and the
// bytes that the files they replace give back.
struct RoomNeed {
    std::uint64_t needed = 0;
    std::uint64_t freed = 0;
    // The room a folder of `freeBytes` free has for them: its free bytes and what they free.
    std::uint64_t Available(std::uint64_t freeBytes) const { return freeBytes + freed; }
    bool FitsIn(const std::optional<RoomFigure>& room) const {
        return !room || needed <= Available(room->freeBytes);
    }
};

// Adds the files to `need`, in blocks of `blockBytes`.
void AddToNeed(RoomNeed& need, std::span<const FileToWrite> files, std::uint64_t blockBytes);
void AddToNeed(RoomNeed& need, const FileToWrite& file, std::uint64_t blockBytes);

// How many of `parts`, from the first on, fit in `room` together with `fixed` (the files
// that the folder holds whatever its parts: the join script, the checksum file). Without a
// figure every part fits. 0 when not even the fixed files and one part fit.
std::size_t PartsThatFit(const std::optional<RoomFigure>& room, std::span<const FileToWrite> fixed,
                         std::span<const FileToWrite> parts);

}  // namespace tessaron
