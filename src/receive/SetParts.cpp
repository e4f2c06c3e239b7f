#include "receive/SetParts.h"

#include <map>
#include <optional>

#include "platform/FileException.h"
#include "receive/ShownName.h"

namespace tessaron {

namespace {

SetParts Refused(ReceiveOutcome outcome, Message message, const std::string& path) {
    SetParts parts;
    parts.result = ReceiveResult{outcome, std::move(message), path};
    return parts;
}

// The first part whose length does not fit a whole set, or nullopt. An empty part before
// the last one that holds bytes is too short; otherwise the full length is the one that
// most parts before that last one have (of two as common, the one met first): each of them
// must have it, and the last one may not be longer.
struct LengthProblem {
    std::size_t part;
    MessageId id;
};

std::uint64_t FullLength(const std::vector<PathInfo>& parts, std::size_t last) {
    std::map<std::uint64_t, std::size_t> counts;
    std::uint64_t full = 0;
    std::size_t most = 0;
    for (std::size_t i = 0; i < last; ++i) {
        const std::size_t count = ++counts[parts[i].stamp.length];
        if (count > most) full = parts[i].stamp.length, most = count;
    }
    return full;
}

std::optional<LengthProblem> FindLengthProblem(const std::vector<PathInfo>& parts) {
    std::size_t last = parts.size();
    while (last > 0 && parts[last - 1].stamp.length == 0) --last;
    if (last <= 1) return std::nullopt;
    --last;
    for (std::size_t i = 0; i < last; ++i) {
        if (parts[i].stamp.length == 0) return LengthProblem{i, MessageId::ReceivePartTooShort};
    }
    const std::uint64_t full = FullLength(parts, last);
    for (std::size_t i = 0; i <= last; ++i) {
        const std::uint64_t length = parts[i].stamp.length;
        if (length > full) return LengthProblem{i, MessageId::ReceivePartTooLong};
        if (length < full && i < last) return LengthProblem{i, MessageId::ReceivePartTooShort};
    }
    return std::nullopt;
}

}  // namespace

SetParts LookAtParts(const ReceivedSet& set) {
    SetParts found;
    for (const std::string& name : set.partNames) {
        const std::string path = set.PathOf(name);
        try {
            const PathInfo info = LookAt(path, FollowLinks::No);
            if (info.kind == PathKind::Missing) {
                return Refused(ReceiveOutcome::Refused,
                               MessageWith(MessageId::JoinPartMissing, {ShownName(path)}), path);
            }
            if (info.kind != PathKind::Regular) {
                return Refused(ReceiveOutcome::Refused,
                               MessageWith(MessageId::ReceiveNotRegular, {ShownName(path)}), path);
            }
            found.parts.push_back(info);
            found.bytes += info.stamp.length;
        } catch (const FileException& e) {
            return Refused(ReceiveOutcome::FileFailure, FileFailureOf(e, ShownName(path)), path);
        }
    }
    if (set.hasDigests()) return found;
    if (const auto problem = FindLengthProblem(found.parts)) {
        const std::string path = set.PathOf(set.partNames[problem->part]);
        return Refused(ReceiveOutcome::Refused, MessageWith(problem->id, {ShownName(path)}), path);
    }
    return found;
}

}  // namespace tessaron
