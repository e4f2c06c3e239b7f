#include "cli/SplitChecksums.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "checksum/ChecksumFile.h"
#include "platform/File.h"
#include "platform/FileException.h"
#include "platform/Path.h"
#include "split/PartRange.h"
#include "split/PartSuffix.h"

namespace tessaron::cli {

namespace {

// One thread for the whole source and two for the parts' stretches: the parts' threads
// share the second stream of hashing, so they end before the whole source's thread, which
// keeps pace with the kernel's copy. More threads only compete for the memory bus.
unsigned HashThreads() {
    return std::clamp(std::thread::hardware_concurrency(), 2u, 3u);
}

// What the source's name holds now, or nothing when it cannot be looked at.
std::optional<PathInfo> LookAtSource(const std::string& path) {
    try {
        const PathInfo info = LookAt(path);
        if (info.kind != PathKind::Missing) return info;
    } catch (const FileException&) {
    }
    return std::nullopt;
}

}  // namespace

SplitChecksums::SplitChecksums(const SplitSettings& planned) {
    m_stamp = LookAtSource(planned.m_strSourcePath);
    m_pool.emplace(HashThreads());
    m_pool->Add(planned.m_strSourcePath);
    HashParts(planned);
}

SplitChecksums::~SplitChecksums() {
    if (m_pool) m_pool->Cancel();
}

void SplitChecksums::HashParts(const SplitSettings& s) {
    m_partBytes = s.m_nPartBytes;
    m_partCount = s.m_nPartCount;
    for (std::int32_t part = 0; part < s.m_nPartCount; ++part) {
        const PartRange range = PartRangeOf(s, part);
        m_pool->Add(s.m_strSourcePath, range.offset, range.length);
    }
}

bool SplitChecksums::Write(const SplitSettings& s) {
    // The run derives its plan itself; should it have cut other stretches than the ones
    // being hashed, they are hashed again, after the run.
    if (s.m_nPartBytes != m_partBytes || s.m_nPartCount != m_partCount) {
        m_pool->Cancel();
        m_pool.reset();
        m_pool.emplace(HashThreads());
        m_pool->Add(s.m_strSourcePath);
        HashParts(s);
    }
    const std::vector<HashPool::Result> results = m_pool->Finish();
    m_pool.reset();
    for (const HashPool::Result& result : results) {
        if (result.failure) throw *result.failure;
        if (!result.digest) throw FileException(FileCause::Generic, 0, result.path);
    }
    // Bytes hashed after the run had checked the source may still have changed.
    const std::optional<PathInfo> now = LookAtSource(s.m_strSourcePath);
    if (!m_stamp || !now || now->id != m_stamp->id || now->stamp != m_stamp->stamp) return false;

    // The file is never the source or a part, reached through a link put there meanwhile.
    std::vector<FileId> mustNotBe{m_stamp->id};
    std::string text;
    PartSuffix suffix;
    for (std::size_t i = 1; i < results.size(); ++i) {
        text += ChecksumLine({*results[i].digest, s.m_strDestName + suffix.Text()});
        if (const auto part = LookAtSource(s.m_strDestPath + suffix.Text()))
            mustNotBe.push_back(part->id);
        suffix.Advance();
    }
    text += ChecksumLine({*results[0].digest, s.m_strSourceName});

    File file;
    file.Open(PathFor(s), OpenMode::CreateExclusive, mustNotBe);
    file.Write(text.data(), text.size());
    file.Close();
    return true;
}

}  // namespace tessaron::cli
