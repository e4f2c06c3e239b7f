#include "receive/RecutCheck.h"

#include <optional>
#include <vector>

#include "checksum/FileHash.h"
#include "platform/FileException.h"
#include "platform/Path.h"
#include "receive/ProgressTracker.h"
#include "receive/ReceivedSet.h"
#include "receive/ShownName.h"
#include "split/PartRange.h"
#include "split/PartSuffix.h"
#include "split/SetNames.h"
#include "split/SplitRun.h"

namespace tessaron {

namespace {

std::string PartName(const SplitSettings& s, std::int32_t part) {
    return PartFileName(s.m_strDestName, part);
}

// A stretch of the source to hash: its whole (no length) or the bytes of one part.
struct Stretch {
    std::uint64_t offset = 0;
    std::optional<std::uint64_t> length;
};

std::vector<Stretch> StretchesOf(const SplitSettings& planned,
                                 std::span<const std::int32_t> parts) {
    std::vector<Stretch> stretches{Stretch{}};
    for (const std::int32_t part : parts) {
        const PartRange range = PartRangeOf(planned, part);
        stretches.push_back({range.offset, range.length});
    }
    return stretches;
}

// The digests of the stretches of `source`, in their order (fewer when cancelled), and the
// stamp that the source kept while they were read.
ReceiveResult HashStretches(const std::string& source, const std::vector<Stretch>& stretches,
                            ReceiveProgress* progress, std::vector<Sha256Digest>& digests,
                            FileStamp& stamp) {
    try {
        File file;
        file.Open(source, OpenMode::ReadDenyWrite);
        stamp = file.Stamp();
        std::uint64_t bytes = 0;
        for (const Stretch& s : stretches) bytes += s.length.value_or(file.GetLength64());
        ProgressTracker tracker(progress, static_cast<std::int64_t>(stretches.size()), bytes);
        for (std::size_t i = 0; i < stretches.size(); ++i) {
            if (!tracker.Begin(source, static_cast<std::int64_t>(i) + 1)) break;
            file.Seek(stretches[i].offset);
            const FileHash hash = HashFile(file, &tracker, stretches[i].length);
            if (hash.stopped || !tracker.End()) break;
            digests.push_back(hash.digest);
        }
        // A writer that ignored the share mode leaves digests of no one state of the file.
        if (digests.size() == stretches.size() && file.Stamp() != stamp) {
            return ReceiveResult{ReceiveOutcome::Refused, MessageOf(MessageId::SourceModified),
                                 source};
        }
    } catch (const FileException& e) {
        return ReceiveResult{ReceiveOutcome::FileFailure, FileFailureOf(e, ShownName(source)),
                             source};
    }
    if (digests.size() < stretches.size())
        return ReceiveResult{ReceiveOutcome::Cancelled, MessageOf(MessageId::JoinCancelled), {}};
    return {};
}

ReceiveResult PartsOfThePlan(const SplitSettings& planned, std::span<const std::int32_t> parts) {
    for (const std::int32_t part : parts) {
        if (part >= planned.m_nPartCount) {
            return ReceiveResult{
                ReceiveOutcome::Unusable,
                MessageWith(MessageId::CliPartOutsidePlan,
                            {PartName(planned, part), PartName(planned, planned.m_nPartCount - 1)}),
                {}};
        }
    }
    return {};
}

bool SamePlan(const SplitSettings& planned, std::span<const std::int32_t> parts,
              const ReceivedSet& listed, const std::vector<Sha256Digest>& digests) {
    if (listed.partNames.size() != static_cast<std::size_t>(planned.m_nPartCount)) return false;
    for (std::int32_t part = 0; part < planned.m_nPartCount; ++part) {
        if (listed.partNames[static_cast<std::size_t>(part)] != PartName(planned, part))
            return false;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (digests[i + 1] != listed.partDigests[static_cast<std::size_t>(parts[i])]) return false;
    }
    return true;
}

}  // namespace

ReceiveResult CheckRecut(const SplitSettings& planned, std::span<const std::int32_t> parts,
                         ReceiveProgress* progress, std::optional<FileStamp>* checkedSource) {
    // A plan of fewer than 2 or more than 676 parts has no part to cut again: the run's
    // checks refuse it with their own message, before any part of it is named or the
    // source is read.
    if (planned.m_nPartCount < 2 || planned.m_nPartCount > PartSuffix::kCount) return {};
    if (ReceiveResult outside = PartsOfThePlan(planned, parts); !outside.ok()) return outside;
    const std::string path = ChecksumFilePath(planned);
    // A base name that leaves no room for the checksum file's name has none.
    if (FileNameOf(path).size() > kMaxFileNameBytes) return {};
    try {
        if (LookAt(path, FollowLinks::No).kind == PathKind::Missing) return {};
    } catch (const FileException&) {
        // Left to the read, which reports the system's reason.
    }
    const SetRead read = ReadChecksumList(path);
    if (!read.set) return read.result;
    std::vector<Sha256Digest> digests;
    FileStamp stamp;
    const ReceiveResult hashed = HashStretches(planned.m_strSourcePath, StretchesOf(planned, parts),
                                               progress, digests, stamp);
    if (!hashed.ok()) return hashed;
    if (checkedSource) *checkedSource = stamp;
    const std::string shown = ShownName(path);
    if (digests[0] != *read.set->sourceDigest)
        return ReceiveResult{ReceiveOutcome::Refused,
                             MessageWith(MessageId::PartSourceDiffers, {shown}), path};
    if (!SamePlan(planned, parts, *read.set, digests))
        return ReceiveResult{ReceiveOutcome::Refused,
                             MessageWith(MessageId::PartPlanDiffers, {shown}), path};
    return {};
}

}  // namespace tessaron
