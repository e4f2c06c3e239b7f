#include "receive/Verify.h"

#include <algorithm>
#include <vector>

#include "checksum/HashFiles.h"
#include "platform/FileException.h"
#include "platform/Path.h"
#include "receive/ReadingOrder.h"
#include "receive/SetParts.h"
#include "receive/ShownName.h"
#include "split/JoinScript.h"
#include "split/SetNames.h"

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

// Every part, then the rebuilt file here (`rebuiltAt`, or the current folder) and beside
// the checksum file: the same file under both names is checked once.
std::vector<Check> ChecksOf(const ReceivedSet& set, const std::optional<std::string>& rebuiltAt) {
    std::vector<Check> checks;
    for (std::size_t i = 0; i < set.partNames.size(); ++i) {
        checks.push_back({set.partNames[i], set.PathOf(set.partNames[i]), set.partDigests[i], true,
                          FollowLinks::No});
    }
    const std::string here = rebuiltAt.value_or(set.sourceName);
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

VerifiedFile Verdict(const Check& c, FileVerdict verdict, std::optional<Message> failure = {}) {
    const MessageId id = verdict == FileVerdict::Ok        ? MessageId::VerifyOk
                         : verdict == FileVerdict::Missing ? MessageId::VerifyMissing
                                                           : MessageId::VerifyFailed;
    return VerifiedFile{c.path, verdict, MessageWith(id, {ShownName(c.shown)}), std::move(failure)};
}

// What a look at a file tells before it is read: its verdict when it is missing, not a
// regular file or cannot be looked at; nullopt when it is to be hashed (`bytes` long).
std::optional<VerifiedFile> VerdictBeforeReading(const Check& c, std::uint64_t& bytes) {
    try {
        const PathInfo info = LookAt(c.path, c.follow);
        if (info.kind == PathKind::Missing) return Verdict(c, FileVerdict::Missing);
        if (info.kind != PathKind::Regular) {
            return Verdict(c, FileVerdict::Failed,
                           MessageWith(MessageId::ReceiveNotRegular, {ShownName(c.path)}));
        }
        bytes = info.stamp.length;
        return std::nullopt;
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
    const std::string checksums = set.PathOf(ChecksumFileName(set.destName));
    return ReceiveResult{ReceiveOutcome::Unusable,
                         MessageWith(MessageId::ReceiveNoChecksumFile, {ShownName(checksums)}),
                         checksums};
}

ReceiveResult Cancelled() {
    return ReceiveResult{ReceiveOutcome::Cancelled, MessageOf(MessageId::VerifyCancelled), {}};
}

// Hands the verdicts to the observer in the order of the checks, each as soon as it and
// those before it are known: the files hashed all at once (see HashFiles), the others known
// from a look. Before each file's verdict the observer hears that the verify is on it (the
// first time when HashFiles begins).
class VerifyRun : public HashFilesObserver {
public:
    VerifyRun(const std::vector<Check>& checks, std::vector<std::optional<VerifiedFile>> known,
              std::vector<std::size_t> hashedCheck, std::uint64_t bytes, VerifyObserver* observer)
        : m_checks(checks),
          m_known(std::move(known)),
          m_hashedCheck(std::move(hashedCheck)),
          m_bytes(bytes),
          m_observer(observer) {}

    bool OnHashProgress(const HashFilesProgress& progress) override {
        m_hashed = std::min(progress.bytesHashed, m_bytes);
        // The verdicts known from a look come as soon as those before them are known.
        return Tell() && ReportKnown();
    }
    void OnFileHashed(std::size_t index, const HashPool::Result& hashed) override {
        const std::size_t check = m_hashedCheck[index];
        const Check& c = m_checks[check];
        if (hashed.failure) {
            m_known[check] =
                Verdict(c, FileVerdict::Unread, FileFailureOf(*hashed.failure, ShownName(c.path)));
        } else {
            m_known[check] =
                Verdict(c, hashed.digest == c.expected ? FileVerdict::Ok : FileVerdict::Failed);
        }
        // A cancel heard here ends the run at its next report.
        m_going = ReportKnown();
    }
    // Reports every verdict known so far in order; false when the observer cancelled.
    bool ReportKnown() {
        while (m_going && m_next < m_checks.size() && m_known[m_next]) {
            const VerifiedFile& file = *m_known[m_next];
            if (m_observer) m_observer->OnVerified(file);
            const ReceiveOutcome weight = WeightOf(file, m_checks[m_next].missingFails);
            // The observer has shown the file's verdict: the result adds no message of its own.
            if (weight > m_result.outcome) m_result = ReceiveResult{weight, {}, file.path};
            ++m_next;
            m_going = Tell();
        }
        return m_going;
    }
    const ReceiveResult& result() const { return m_result; }

private:
    bool Tell() {
        if (!m_going) return false;
        if (m_observer == nullptr || m_checks.empty()) return true;
        const std::size_t on = std::min(m_next, m_checks.size() - 1);
        const ReceiveProgressReport report{m_checks[on].path,
                                           static_cast<std::int64_t>(on) + 1,
                                           static_cast<std::int64_t>(m_next),
                                           static_cast<std::int64_t>(m_checks.size()),
                                           m_hashed,
                                           m_bytes,
                                           ReceivePass::Checking,
                                           true};
        m_going = m_observer->OnProgress(report) == ProgressAnswer::Continue;
        return m_going;
    }

    const std::vector<Check>& m_checks;
    std::vector<std::optional<VerifiedFile>> m_known;  // by check, once known
    std::vector<std::size_t> m_hashedCheck;            // the check of each file hashed
    std::uint64_t m_bytes;
    std::uint64_t m_hashed = 0;
    VerifyObserver* m_observer;
    std::size_t m_next = 0;  // the check whose verdict comes next
    bool m_going = true;
    ReceiveResult m_result;
};

}  // namespace

ReceiveResult Verify(const ReceivedSet& set, VerifyObserver* observer,
                     const std::optional<std::string>& rebuiltAt) {
    if (!set.hasDigests()) return WithoutDigests(set);
    const std::vector<Check> checks = ChecksOf(set, rebuiltAt);
    std::vector<std::optional<VerifiedFile>> known;
    std::vector<FileToHash> toHash;
    std::vector<std::size_t> hashedCheck;
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const Check& c = checks[i];
        std::uint64_t length = 0;
        known.push_back(VerdictBeforeReading(c, length));
        if (known.back()) continue;
        bytes += length;
        toHash.push_back(FileToHash{
            c.path, c.follow == FollowLinks::No ? OpenMode::ReadNoLink : OpenMode::ReadDenyWrite,
            ReadingLaneOf(c.path)});
        hashedCheck.push_back(i);
    }
    VerifyRun run(checks, std::move(known), std::move(hashedCheck), bytes, observer);
    if (HashFiles(toHash, run) == HashFilesEnd::Cancelled || !run.ReportKnown()) return Cancelled();
    return run.result();
}

}  // namespace tessaron
