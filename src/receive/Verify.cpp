#include "receive/Verify.h"

#include <algorithm>
#include <vector>

#include "checksum/FileHash.h"
#include "platform/FileException.h"
#include "platform/Path.h"
#include "receive/ProgressTracker.h"
#include "receive/SetParts.h"
#include "receive/ShownName.h"

namespace tessaron {

namespace {

// One file to check: as shown, as opened, what it must hash to, whether its absence fails
// the verify, and whether its name is followed when it is a link.
struct Check {
    std::string shown;
    std::string path;
    Sha256Digest expected;
    bool missingFails;
    FollowLinks follow;
};

bool IsThere(const std::string& path, PathInfo& info) {
    try {
        info = LookAt(path);
    } catch (const FileException&) {
        // Taken as there: the check of the file reports why it cannot be read.
        info.kind = PathKind::Other;
    }
    return info.kind != PathKind::Missing;
}

// Every part, then the rebuilt file here and beside the checksum file: the same file under
// both names is checked once.
std::vector<Check> ChecksOf(const ReceivedSet& set) {
    std::vector<Check> checks;
    for (std::size_t i = 0; i < set.partNames.size(); ++i) {
        checks.push_back({set.partNames[i], set.PathOf(set.partNames[i]), set.partDigests[i], true,
                          FollowLinks::No});
    }
    const std::string here = set.sourceName;
    const std::string beside = set.PathOf(set.sourceName);
    PathInfo hereInfo;
    PathInfo besideInfo;
    const bool hereExists = IsThere(here, hereInfo);
    const bool besideExists = IsThere(beside, besideInfo);
    if (hereExists || !besideExists)
        checks.push_back({here, here, *set.sourceDigest, false, FollowLinks::Yes});
    const bool same = hereExists && hereInfo.kind == PathKind::Regular &&
                      besideInfo.kind == PathKind::Regular && hereInfo.id == besideInfo.id;
    if (besideExists && !same)
        checks.push_back({beside, beside, *set.sourceDigest, false, FollowLinks::Yes});
    return checks;
}

std::uint64_t BytesOf(const std::vector<Check>& checks) {
    std::uint64_t bytes = 0;
    for (const Check& c : checks) {
        PathInfo info;
        if (IsThere(c.path, info) && info.kind == PathKind::Regular) bytes += info.stamp.length;
    }
    return bytes;
}

VerifiedFile Verdict(const Check& c, FileVerdict verdict, std::optional<Message> failure = {}) {
    const MessageId id = verdict == FileVerdict::Ok        ? MessageId::VerifyOk
                         : verdict == FileVerdict::Missing ? MessageId::VerifyMissing
                                                           : MessageId::VerifyFailed;
    return VerifiedFile{c.path, verdict, MessageWith(id, {ShownName(c.shown)}), std::move(failure)};
}

// Hashes one file; nullopt when the observer cancelled.
std::optional<VerifiedFile> CheckOne(const Check& c, ProgressTracker& tracker) {
    try {
        const PathInfo info = LookAt(c.path, c.follow);
        if (info.kind == PathKind::Missing) return Verdict(c, FileVerdict::Missing);
        if (info.kind != PathKind::Regular) {
            return Verdict(c, FileVerdict::Failed,
                           MessageWith(MessageId::ReceiveNotRegular, {ShownName(c.path)}));
        }
        File file;
        file.Open(c.path,
                  c.follow == FollowLinks::No ? OpenMode::ReadNoLink : OpenMode::ReadDenyWrite);
        const FileHash hash = HashFile(file, &tracker);
        if (hash.stopped) return std::nullopt;
        file.Close();
        return Verdict(c, hash.digest == c.expected ? FileVerdict::Ok : FileVerdict::Failed);
    } catch (const FileException& e) {
        return Verdict(c, FileVerdict::Unread, FileFailureOf(e, ShownName(c.path)));
    }
}

// What a file's verdict makes of the verify's outcome.
ReceiveOutcome WeightOf(const VerifiedFile& file, bool missingFails) {
    switch (file.verdict) {
        case FileVerdict::Ok:
            return ReceiveOutcome::Done;
        case FileVerdict::Missing:
            return missingFails ? ReceiveOutcome::Refused : ReceiveOutcome::Done;
        case FileVerdict::Failed:
            return ReceiveOutcome::Refused;
        case FileVerdict::Unread:
            return ReceiveOutcome::FileFailure;
    }
    return ReceiveOutcome::FileFailure;
}

// A set without digests: what its parts show, then the want of a checksum file.
ReceiveResult WithoutDigests(const ReceivedSet& set) {
    const SetParts parts = LookAtParts(set);
    if (!parts.result.ok()) return parts.result;
    const std::string checksums = set.PathOf(set.destName + ".sha256");
    return ReceiveResult{ReceiveOutcome::Unusable,
                         MessageWith(MessageId::ReceiveNoChecksumFile, {ShownName(checksums)}),
                         checksums};
}

ReceiveResult Cancelled() {
    return ReceiveResult{ReceiveOutcome::Cancelled, MessageOf(MessageId::VerifyCancelled), {}};
}

}  // namespace

ReceiveResult Verify(const ReceivedSet& set, VerifyObserver* observer) {
    if (!set.hasDigests()) return WithoutDigests(set);
    const std::vector<Check> checks = ChecksOf(set);
    ProgressTracker tracker(observer, static_cast<std::int64_t>(checks.size()), BytesOf(checks));
    ReceiveResult result;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const Check& c = checks[i];
        const std::optional<VerifiedFile> file =
            tracker.Begin(c.path, static_cast<std::int64_t>(i) + 1) ? CheckOne(c, tracker)
                                                                    : std::nullopt;
        if (!file) return Cancelled();
        if (observer) observer->OnVerified(*file);
        const ReceiveOutcome weight = WeightOf(*file, c.missingFails);
        // The observer has shown the file's verdict: the result adds no message of its own.
        if (weight > result.outcome) result = ReceiveResult{weight, {}, file->path};
        if (!tracker.End()) return Cancelled();
    }
    return result;
}

}  // namespace tessaron
