#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "receive/JoinParts.h"

namespace tessaron {

// The lane in which `path` is read (see HashPool): its volume when its medium serves one
// reader fastest, none when several readers at once are faster.
std::optional<std::uint64_t> ReadingLaneOf(const std::string& path);

// How a join hashes its parts: from the output read back when a part lies on a medium
// that serves one reader fastest, so that the copy is that medium's only reader; beside the
// copy, from the page cache, otherwise.
PartHashing PartHashingFor(std::span<const JoinPart> parts);

}  // namespace tessaron
