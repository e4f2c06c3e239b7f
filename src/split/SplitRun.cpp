#include "split/SplitRun.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "plan/Plan.h"
#include "platform/FileCopy.h"
#include "platform/FileException.h"
#include "split/JoinScript.h"
#include "split/PartRange.h"
#include "split/PartSuffix.h"

namespace tessaron {

namespace {

// The wait cursor for as long as the run lasts, messages included.
class WaitCursorScope {
public:
    explicit WaitCursorScope(WaitCursorHost& host) : m_host(host) { m_host.BeginWaitCursor(); }
    ~WaitCursorScope() { m_host.EndWaitCursor(); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;

private:
    WaitCursorHost& m_host;
};

// Leaves no file of the run open, however the run ends.
class CloseFilesScope {
public:
    explicit CloseFilesScope(SplitFiles& files) : m_files(files) {}
    ~CloseFilesScope() {
        m_files.m_filePart.Abort();
        m_files.m_fileFirstPart.Abort();
        m_files.m_fileSource.Abort();
    }
    CloseFilesScope(const CloseFilesScope&) = delete;
    CloseFilesScope& operator=(const CloseFilesScope&) = delete;

private:
    SplitFiles& m_files;
};

// The run's message about a file failure, with the system's code of that failure.
Message WithSystemError(Message message, const FileException& failure) {
    message.osError = failure.osError();
    return message;
}

// Tells the observer, when there is one, how far the run has come, and passes its answer
// on. Inside a part it reports once at least the bytes the observer asks for have been
// copied since the last report.
class ProgressReporter {
public:
    ProgressReporter(SplitProgress* observer, std::int32_t partCount, std::uint64_t bytesTotal)
        : m_observer(observer),
          m_partCount(partCount),
          m_bytesTotal(bytesTotal),
          m_every(observer ? std::min(observer->BytesBetweenReports(), kMaxBytesBetweenReports)
                           : kMaxBytesBetweenReports) {}

    bool Watched() const { return m_observer != nullptr; }

    // Before part `part` (from 1) is created. False: cancelled.
    bool BeforePart(std::int32_t part, const std::string& path) {
        m_part = part;
        m_path = path;
        return Report();
    }
    // After `count` more bytes were copied into the current part. False: cancelled.
    bool Copied(std::uint64_t count) {
        m_done += count;
        m_sinceReport += count;
        return m_sinceReport < m_every || Report();
    }
    // After the last part was closed. False: cancelled.
    bool Finished() { return Report(); }

private:
    bool Report() {
        m_sinceReport = 0;
        if (!m_observer) return true;
        const SplitProgressReport report{m_part, m_partCount, m_path, m_done, m_bytesTotal};
        return m_observer->OnProgress(report) == ProgressAnswer::Continue;
    }

    SplitProgress* m_observer;
    std::int32_t m_partCount;
    std::uint64_t m_bytesTotal;
    std::uint64_t m_every;
    std::int32_t m_part = 0;
    std::string m_path;
    std::uint64_t m_done = 0;
    std::uint64_t m_sinceReport = 0;
};

// The parts this run created or emptied, each with the identity it had when the run opened
// it, so that a cancelled run removes exactly those and nothing put under their names since.
class WrittenParts {
public:
    void Add(const std::string& path, FileId id) { m_parts.push_back({path, id}); }
    void RemoveAll() noexcept {
        for (const auto& [path, id] : m_parts) RemoveIfSameFile(path, id);
        m_parts.clear();
    }

private:
    std::vector<std::pair<std::string, FileId>> m_parts;
};

// Creates or empties one part. It is never a file that must survive: the source, or a part
// that this run has already written, reached again under another name or through a link;
// the part then joins those files.
void OpenPart(File& part, const std::string& path, std::vector<FileId>& mustSurvive) {
    part.Open(path, OpenMode::CreateExclusive, mustSurvive);
    mustSurvive.push_back(part.Identity());
}

// A report at least once per kMaxBytesBetweenReports needs copy steps no longer than that.
static_assert(kCopyStep <= kMaxBytesBetweenReports);

// Passes the steps of one part's copy on to the reporter as the bytes they copied.
class PartCopyWatch : public CopyObserver {
public:
    explicit PartCopyWatch(ProgressReporter& reporter) : m_reporter(reporter) {}
    bool OnChunk(std::uint64_t doneInThisCopy) override {
        const std::uint64_t step = doneInThisCopy - m_reported;
        m_reported = doneInThisCopy;
        return m_reporter.Copied(step);
    }

private:
    ProgressReporter& m_reporter;
    std::uint64_t m_reported = 0;
};

// Fills an open part with the next `count` bytes of the source. The source must deliver
// all of them: it was measured at the start of the run, and a source that ends early has
// lost data that this part should hold. The bytes take the run's copy path; the kernel's
// copy keeps memory flat whatever the part size. A watched run hears of the copy between
// its steps of at most kCopyStep bytes and can stop it there. Returns false when the
// observer cancelled.
bool WritePart(SplitFiles& files, File& part, CopyBuffer& buffer, std::uint64_t count,
               ProgressReporter& progress) {
    PartCopyWatch watch(progress);
    return !CopyRange(files.m_fileSource, part, count, files.m_copyPath, buffer,
                      progress.Watched() ? &watch : nullptr)
                .stopped;
}

// Ends a cancelled run: the parts still open are closed and every part the run wrote goes.
SplitOutcome Cancel(SplitFiles& files, WrittenParts& written) {
    files.m_filePart.Abort();
    files.m_fileFirstPart.Abort();
    written.RemoveAll();
    return SplitOutcome::Cancelled;
}

// The source no longer has the length the plan was made for: tell the user, take the new
// length into the settings and the form, recalculate, and end the run without a script.
SplitOutcome TakeChangedLength(SplitSettings& s, FormExchange& form, MessageSink& messages,
                               File& source) {
    messages.ShowMessage(MessageOf(MessageId::LengthChanged), MessageKind::Warning);
    s.m_qwSourceLength = source.GetLength64();
    source.Close();
    form.WriteForm();
    Recalculate(s, form);
    return SplitOutcome::SourceChanged;
}

// The bytes that a run copies: the whole source, or the selected parts' share of it.
std::uint64_t BytesToCopy(const PartSelection& selection, const SplitSettings& s) {
    if (selection.All()) return s.m_qwSourceLength;
    std::uint64_t total = 0;
    for (const std::int32_t part : selection.only) {
        if (part >= 0 && part < s.m_nPartCount) total += PartRangeOf(s, part).length;
    }
    return total;
}

}  // namespace

SplitOutcome RunSplit(SplitSettings& s, FormExchange& form, MessageSink& messages,
                      SplitFiles& files, WaitCursorHost& cursor, SplitProgress* progress,
                      const PartSelection& selection) {
    WaitCursorScope wait(cursor);
    switch (CheckPlan(s, form, messages)) {
        case PlanVerdict::Accepted:
            break;
        case PlanVerdict::Refused:
            return SplitOutcome::Refused;
        case PlanVerdict::Declined:
            return SplitOutcome::Declined;
    }
    if (const auto unsafe = CheckScriptNames(s)) {
        messages.ShowMessage(*unsafe, MessageKind::Error);
        return SplitOutcome::UnsafeName;
    }

    // Part bytes brought down to the 32-bit limit (4,294,967,295 bytes in 2 parts, or any
    // source above 2,147,483,647 bytes a part of the count) leave parts that cannot hold
    // the whole source; the join would lose its last bytes.
    const auto partBytes = static_cast<std::uint64_t>(std::max<std::int32_t>(s.m_nPartBytes, 0));
    if (partBytes * static_cast<std::uint64_t>(s.m_nPartCount) < s.m_qwSourceLength) {
        messages.ShowMessage(MessageOf(MessageId::PartsTooSmall), MessageKind::Error);
        return SplitOutcome::Refused;
    }
    // The one buffer of the run, for the bytes the kernel does not copy.
    CopyBuffer buffer;

    CloseFilesScope closeFiles(files);
    try {
        files.m_fileSource.Open(s.m_strSourcePath, OpenMode::ReadDenyWrite);
    } catch (const FileException& e) {
        messages.ShowMessage(WithSystemError(ErrorOpeningInputMessage(s.m_strSourcePath), e),
                             MessageKind::Error);
        return SplitOutcome::SourceNotOpened;
    }

    if (files.m_fileSource.GetLength64() != s.m_qwSourceLength) {
        return TakeChangedLength(s, form, messages, files.m_fileSource);
    }

    // What the source was when it was opened: its length and times show a writer that
    // ignored the share mode.
    const FileStamp opened = files.m_fileSource.Stamp();
    // No part and no script may ever be the source, or a part written before, under another
    // name.
    const FileId source = files.m_fileSource.Identity();
    std::vector<FileId> written{source};
    const std::string scriptPath = s.m_strDestPath + ".bat";
    ProgressReporter reporter(progress, s.m_nPartCount, BytesToCopy(selection, s));
    WrittenParts parts;
    for (std::int32_t part = 0; part < s.m_nPartCount; ++part) {
        if (!selection.Includes(part)) continue;
        const std::string path = s.m_strDestPath + PartSuffixText(part);
        const PartRange range = PartRangeOf(s, part);
        if (!reporter.BeforePart(part + 1, path)) return Cancel(files, parts);
        // The first part of a whole run stays open, and locked, until the run ends.
        const bool holdsDestination = part == 0 && selection.All();
        File& file = holdsDestination ? files.m_fileFirstPart : files.m_filePart;
        try {
            OpenPart(file, path, written);
        } catch (const FileException& e) {
            file.Abort();
            messages.ShowMessage(WithSystemError(ErrorCreatingFileMessage(path), e),
                                 MessageKind::Error);
            return SplitOutcome::PartFailed;
        }
        parts.Add(path, file.Identity());
        // The destination is this run's now. A script that an earlier run left there would
        // join whatever mix of parts a run that ends early leaves; it goes before any part
        // is written (a folder there is left for the script's own open to report).
        // So does a checksum file, which would list the parts of that earlier run.
        if (holdsDestination) {
            RemoveLeftoverName(scriptPath, std::span<const FileId>(&source, 1));
            RemoveLeftoverName(ChecksumFilePath(s), std::span<const FileId>(&source, 1));
        }
        try {
            // A part written alone starts where the whole run would have reached.
            if (!selection.All()) files.m_fileSource.Seek(range.offset);
            if (!WritePart(files, file, buffer, range.length, reporter))
                return Cancel(files, parts);
            if (!holdsDestination) file.Close();
        } catch (const FileException& e) {
            file.Abort();
            messages.ShowMessage(WithSystemError(ErrorCreatingFileMessage(path), e),
                                 MessageKind::Error);
            return SplitOutcome::PartFailed;
        }
    }
    if (!reporter.Finished()) return Cancel(files, parts);

    // The share mode keeps out only the writers that ask for it. A source that grew while
    // the parts were written holds bytes that no part has: the parts are not a whole copy,
    // so the run ends as for a changed length, without a join script.
    if (files.m_fileSource.GetLength64() != s.m_qwSourceLength) {
        return TakeChangedLength(s, form, messages, files.m_fileSource);
    }
    // A source rewritten in place keeps its length, but not its times: the parts may mix
    // old and new bytes.
    if (files.m_fileSource.Stamp() != opened) {
        messages.ShowMessage(MessageOf(MessageId::SourceModified), MessageKind::Warning);
        return SplitOutcome::SourceModified;
    }

    files.m_fileSource.Close();
    // Single parts cut again are joined by the script of the whole run.
    if (!selection.All()) return SplitOutcome::Done;
    WriteJoinScript(s, written);
    // Only now may another run have the destination. A first part whose data the system
    // could not store after all leaves no script that would join it.
    try {
        files.m_fileFirstPart.Close();
    } catch (const FileException& e) {
        RemoveLeftoverName(scriptPath, std::span<const FileId>(&source, 1));
        messages.ShowMessage(WithSystemError(ErrorCreatingFileMessage(s.m_strDestPath + ".aa"), e),
                             MessageKind::Error);
        return SplitOutcome::PartFailed;
    }
    return SplitOutcome::Done;
}

}  // namespace tessaron
