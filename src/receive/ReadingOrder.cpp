#include "receive/ReadingOrder.h"

#include "platform/Medium.h"

namespace tessaron {

std::optional<std::uint64_t> ReadingLaneOf(const std::string& path) {
    const MediumFacts facts = MediumOf(path);
    if (ReadsOf(facts) == MediumReads::OneAtATime) return facts.volume;
    return std::nullopt;
}

PartHashing PartHashingFor(std::span<const JoinPart> parts) {
    // The parts of a set lie in one folder: its medium decides, unless one part leads to
    // another medium through a link.
    for (const JoinPart& part : parts) {
        if (part.digest && ReadingLaneOf(part.path)) return PartHashing::FromTheOutput;
    }
    return PartHashing::BesideTheCopy;
}

}  // namespace tessaron
