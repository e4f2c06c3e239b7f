/*
 * Hashes the source as a whole and in its part stretches, then writes the digests as a checksum
 * file beside the parts. Construction records the source's identity and stamp and then sets up the
 * hashing; Write waits for the results, looks at the source again and writes only when both looks
 * agree. WriteFile keeps the path and identity of a finished file, which Remove needs to take it
 * back.
 */
#include "split/SplitChecksums.h"

#include <chrono>
#include <utility>
#include <vector>

#include "checksum/ChecksumFile.h"
#include "platform/FileException.h"
#include "platform/Path.h"
#include "split/PartRange.h"
#include "split/SetNames.h"

namespace tessaron {

namespace {

// How often a run that waits for its hashes asks whether it is cancelled.
constexpr std::chrono::milliseconds kCancelPoll{50};

}  // namespace

SplitChecksums::SplitChecksums(const SplitSettings& planned)
    : m_source(LookAtSource(planned.m_strSourcePath)) {
    Hash(planned);
}

SplitChecksums::~SplitChecksums() = default;

// Gives nullopt for a path that is no regular file or cannot be looked at; Write reports either as
// a changed source.
std::optional<SplitChecksums::SourceSeen> SplitChecksums::LookAtSource(const std::string& path) {
    try {
        const PathInfo info = LookAt(path);
        if (info.kind == PathKind::Regular) return SourceSeen{info.id, info.stamp};
    } catch (const FileException&) {
    }
    return std::nullopt;
}

void SplitChecksums::Hash(const SplitSettings& s) {
    m_partBytes = s.m_nPartBytes;
    m_partCount = s.m_nPartCount;
    std::vector<std::uint64_t> lengths;
    // A source of 10 bytes in 3 parts of 4 gives the lengths 4, 4 and 2.
    for (std::int32_t part = 0; part < s.m_nPartCount; ++part)
        lengths.push_back(PartRangeOf(s, part).length);
    m_hashes.reset();
    m_hashes.emplace(s.m_strSourcePath, std::move(lengths));
}

std::optional<std::vector<StretchHashes::Result>> SplitChecksums::WaitForHashes(
    const std::function<bool()>& cancelled) {
    // The callback is asked only when a wait runs out, so results that are ready at once are
    // returned even if a cancel is pending.
    while (!m_hashes->WaitFor(kCancelPoll)) {
        if (cancelled()) {
            m_hashes->Cancel();
            m_hashes->Finish();
            return std::nullopt;
        }
    }
    return m_hashes->Finish();
}

SplitCompanion::Outcome SplitChecksums::Write(const SplitSettings& s,
                                              std::span<const FileId> mustNotBe,
                                              const std::function<bool()>& cancelled) {
    const std::string path = ChecksumFilePath(s);
    // The run derives its plan itself; should it have cut other stretches than the ones
    // being hashed, they are hashed again, after the run.
    if (s.m_nPartBytes != m_partBytes || s.m_nPartCount != m_partCount) {
        m_hashes->Cancel();
        Hash(s);
    }
    const std::optional<std::vector<StretchHashes::Result>> results = WaitForHashes(cancelled);
    // The hashes are gone from here on, so Write is good for one call per object.
    m_hashes.reset();
    if (!results) return {Result::Cancelled};
    // The first failed result decides the outcome, before any file is created; one with neither
    // failure nor digest counts as a generic failure.
    for (const StretchHashes::Result& result : *results) {
        if (result.failure) return {Result::Failed, FileFailureOf(*result.failure, result.path)};
        if (!result.digest) {
            return {Result::Failed,
                    FileFailureOf(FileException(FileCause::Generic, 0, result.path), result.path)};
        }
    }
    // Bytes hashed after the run had checked the source may still have changed.
    if (!m_source || LookAtSource(s.m_strSourcePath) != m_source)
        return {Result::SourceChanged, MessageWith(MessageId::ChecksumsSourceChanged, {path})};

    std::string text;
    // Result 0 is the whole source and result i is part i - 1, so result 1 gets the suffix .aa.
    // The source's line goes last.
    for (std::size_t i = 1; i < results->size(); ++i) {
        const std::int32_t part = static_cast<std::int32_t>(i - 1);
        text += ChecksumLine({*(*results)[i].digest, PartFileName(s.m_strDestName, part)});
    }
    text += ChecksumLine({*(*results)[0].digest, s.m_strSourceName});
    return WriteFile(path, text, mustNotBe);
}

SplitCompanion::Outcome SplitChecksums::WriteFile(const std::string& path, const std::string& text,
                                                  std::span<const FileId> mustNotBe) {
    File file;
    try {
        file.Open(path, OpenMode::CreateExclusive, mustNotBe);
    } catch (const FileException& e) {
        Message message = ErrorCreatingFileMessage(path);
        message.osError = e.osError();
        return {Result::Failed, message};
    }
    // Taken while the file is open, so that a later removal can tell it from another file put
    // under the same path.
    const FileId id = file.Identity();
    try {
        file.Write(text.data(), text.size());
        file.Close();
    } catch (const FileException& e) {
        // A checksum file cut short would refuse every part it does not list.
        file.Abort();
        const bool removed = RemoveIfSameFile(path, id);
        Message message = MessageWith(
            removed ? MessageId::ChecksumsRemoved : MessageId::ChecksumsNotRemoved, {path});
        message.osError = e.osError();
        return {Result::Failed, message};
    }
    // Set only once the close has succeeded, so Remove never acts on a file that failed here.
    m_path = path;
    m_written = id;
    return {Result::Written};
}

// Does nothing when no file was written, or on a second call, since the identity is cleared.
void SplitChecksums::Remove() noexcept {
    if (m_written) RemoveIfSameFile(m_path, *m_written);
    m_written.reset();
}

}  // namespace tessaron
