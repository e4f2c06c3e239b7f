#include "split/SplitChecksums.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

#include "checksum/ChecksumFile.h"
#include "platform/FileException.h"
#include "platform/Path.h"
#include "split/PartRange.h"
#include "split/SetNames.h"

namespace tessaron {

namespace {

// One thread for the whole source and two for the parts' stretches: the parts' threads
// share the second stream of hashing, so they end before the whole source's thread, which
// keeps pace with the kernel's copy. More threads only compete for the memory bus.
unsigned HashThreads() {
    return std::clamp(std::thread::hardware_concurrency(), 2u, 3u);
}

// How often a run that waits for its hashes asks whether it is cancelled.
constexpr std::chrono::milliseconds kCancelPoll{50};

}  // namespace

SplitChecksums::SplitChecksums(const SplitSettings& planned)
    : m_source(LookAtSource(planned.m_strSourcePath)) {
    Hash(planned);
}

SplitChecksums::~SplitChecksums() {
    if (m_pool) m_pool->Cancel();
}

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
    m_pool.reset();
    m_pool.emplace(HashThreads());
    m_pool->Add(s.m_strSourcePath);
    for (std::int32_t part = 0; part < s.m_nPartCount; ++part) {
        const PartRange range = PartRangeOf(s, part);
        m_pool->Add(s.m_strSourcePath, range.offset, range.length);
    }
}

std::optional<std::vector<HashPool::Result>> SplitChecksums::WaitForHashes(
    const std::function<bool()>& cancelled) {
    std::future<std::vector<HashPool::Result>> finished;
    try {
        finished = std::async(std::launch::async, [this] { return m_pool->Finish(); });
    } catch (const std::system_error&) {
        // No thread to wait beside: the wait cannot be cancelled, but it ends.
        return m_pool->Finish();
    }
    while (finished.wait_for(kCancelPoll) != std::future_status::ready) {
        if (cancelled()) {
            m_pool->Cancel();
            finished.wait();
            return std::nullopt;
        }
    }
    return finished.get();
}

SplitCompanion::Outcome SplitChecksums::Write(const SplitSettings& s,
                                              std::span<const FileId> mustNotBe,
                                              const std::function<bool()>& cancelled) {
    const std::string path = ChecksumFilePath(s);
    // The run derives its plan itself; should it have cut other stretches than the ones
    // being hashed, they are hashed again, after the run.
    if (s.m_nPartBytes != m_partBytes || s.m_nPartCount != m_partCount) {
        m_pool->Cancel();
        Hash(s);
    }
    const std::optional<std::vector<HashPool::Result>> results = WaitForHashes(cancelled);
    m_pool.reset();
    if (!results) return {Result::Cancelled};
    for (const HashPool::Result& result : *results) {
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
    m_path = path;
    m_written = id;
    return {Result::Written};
}

void SplitChecksums::Remove() noexcept {
    if (m_written) RemoveIfSameFile(m_path, *m_written);
    m_written.reset();
}

}  // namespace tessaron
