#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "checksum/StretchHashes.h"
#include "plan/SplitSettings.h"
#include "platform/File.h"
#include "split/SplitRun.h"

namespace tessaron {

// The checksum file of a split, DEST.sha256, computed while the split runs: the source is
// read once more beside the kernel's copy and hashed whole and in the stretch of it that each
// part of the plan receives (StretchHashes). The digest of a part is therefore the digest of
// the bytes the run copies into it. A run of every part writes it after its join script (see
// SplitCompanion).
class SplitChecksums : public SplitCompanion {
public:
    // Starts hashing the source of `planned`, whose plan is the one the run will cut.
    explicit SplitChecksums(const SplitSettings& planned);
    // Stops what is still being hashed.
    ~SplitChecksums() override;
    SplitChecksums(const SplitChecksums&) = delete;
    SplitChecksums& operator=(const SplitChecksums&) = delete;

    // After a run of `s` that wrote every part and its script: waits for the hashes, asking
    // `cancelled` meanwhile, and writes DEST.sha256, one line per part and then the source's
    // under its name. The file is created like the script: never one of `mustNotBe`. Nothing
    // is written when the source was written to meanwhile (SourceChanged); a file that
    // cannot be written whole is removed (Failed, whose message says whether it went).
    Outcome Write(const SplitSettings& s, std::span<const FileId> mustNotBe,
                  const std::function<bool()>& cancelled) override;
    void Remove() noexcept override;

private:
    // What the source is when hashing begins, to tell a source written to meanwhile.
    struct SourceSeen {
        FileId id;
        FileStamp stamp;
        friend bool operator==(const SourceSeen&, const SourceSeen&) = default;
    };
    static std::optional<SourceSeen> LookAtSource(const std::string& path);

    void Hash(const SplitSettings& s);
    std::optional<std::vector<StretchHashes::Result>> WaitForHashes(
        const std::function<bool()>& cancelled);
    Outcome WriteFile(const std::string& path, const std::string& text,
                      std::span<const FileId> mustNotBe);

    std::optional<StretchHashes> m_hashes;
    std::int32_t m_partBytes = 0;
    std::int32_t m_partCount = 0;
    std::optional<SourceSeen> m_source;  // the source when hashing began
    std::string m_path;                  // the file written, while it stands
    std::optional<FileId> m_written;
};

}  // namespace tessaron
