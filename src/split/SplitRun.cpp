#include "split/SplitRun.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "plan/Plan.h"
#include "platform/FileCopy.h"
#include "platform/FileException.h"
#include "split/JoinScript.h"
#include "split/PartRange.h"
#include "split/SetNames.h"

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

// One run of the Split command, step by step. A step that ends the run returns its outcome;
// nullopt lets the run go on.
class SplitRunner {
public:
    SplitRunner(SplitSettings& s, FormExchange& form, MessageSink& messages, SplitFiles& files,
                SplitProgress* progress, const PartSelection& selection, SplitCompanion* companion)
        : m_s(s),
          m_form(form),
          m_messages(messages),
          m_files(files),
          m_selection(selection),
          m_companion(selection.All() ? companion : nullptr),
          m_progress(progress),
          m_scriptPath(ScriptFilePath(s)) {}

    SplitOutcome Run() {
        if (const auto refused = CheckPlanAndNames()) return *refused;
        // The checks have recalculated the plan that the reports count.
        m_reporter.emplace(m_progress, m_s.m_nPartCount, BytesToCopy(m_selection, m_s));
        // The one buffer of the run, for the bytes the kernel does not copy.
        CopyBuffer buffer;
        CloseFilesScope closeFiles(m_files);
        if (const auto failed = OpenSource()) return *failed;
        for (std::int32_t part = 0; part < m_s.m_nPartCount; ++part) {
            if (!m_selection.Includes(part)) continue;
            if (const auto ended = WritePartAt(part, buffer)) return *ended;
        }
        if (!m_reporter->Finished()) return Undo();
        if (const auto changed = CheckSourceUnchanged()) return *changed;
        m_files.m_fileSource.Close();
        // Single parts cut again are joined by the script of the whole run.
        if (!m_selection.All()) return SplitOutcome::Done;
        return FinishWholeRun();
    }

private:
    // The checks that come before any file is opened: the plan, the names the script holds,
    // and parts that can hold the source.
    std::optional<SplitOutcome> CheckPlanAndNames() {
        switch (CheckPlan(m_s, m_form, m_messages)) {
            case PlanVerdict::Accepted:
                break;
            case PlanVerdict::Refused:
                return SplitOutcome::Refused;
            case PlanVerdict::Declined:
                return SplitOutcome::Declined;
        }
        if (const auto unsafe = CheckScriptNames(m_s)) {
            m_messages.ShowMessage(*unsafe, MessageKind::Error);
            return SplitOutcome::UnsafeName;
        }
        // Part bytes brought down to the 32-bit limit (4,294,967,295 bytes in 2 parts, or any
        // source above 2,147,483,647 bytes a part of the count) leave parts that cannot hold
        // the whole source; the join would lose its last bytes.
        if (!PartsHoldSource(m_s)) {
            m_messages.ShowMessage(MessageOf(MessageId::PartsTooSmall), MessageKind::Error);
            return SplitOutcome::Refused;
        }
        return std::nullopt;
    }

    // Opens the source and notes what it is: no part and no script may ever be the source
    // under another name, and its length and times show a writer that ignored the share
    // mode.
    std::optional<SplitOutcome> OpenSource() {
        try {
            m_files.m_fileSource.Open(m_s.m_strSourcePath, OpenMode::ReadDenyWrite);
        } catch (const FileException& e) {
            m_messages.ShowMessage(
                WithSystemError(ErrorOpeningInputMessage(m_s.m_strSourcePath), e),
                MessageKind::Error);
            return SplitOutcome::SourceNotOpened;
        }
        if (m_files.m_fileSource.GetLength64() != m_s.m_qwSourceLength)
            return TakeChangedLength(m_s, m_form, m_messages, m_files.m_fileSource);
        m_opened = m_files.m_fileSource.Stamp();
        if (m_selection.checkedSource && *m_selection.checkedSource != m_opened) {
            m_messages.ShowMessage(MessageOf(MessageId::SourceModified), MessageKind::Warning);
            return SplitOutcome::SourceModified;
        }
        m_source = m_files.m_fileSource.Identity();
        m_mustSurvive = {m_source};
        return std::nullopt;
    }

    // Creates or empties part `part` and copies its stretch of the source into it. A part is
    // never a file that must survive (the source, or a part already written, under another
    // name or through a link). The first part of a whole run stays open, and locked, until
    // the run ends.
    std::optional<SplitOutcome> WritePartAt(std::int32_t part, CopyBuffer& buffer) {
        const std::string path = PartFilePath(m_s, part);
        if (!m_reporter->BeforePart(part + 1, path)) return Undo();
        const bool holdsDestination = part == 0 && m_selection.All();
        File& file = holdsDestination ? m_files.m_fileFirstPart : m_files.m_filePart;
        try {
            file.Open(path, holdsDestination ? OpenMode::HoldExclusive : OpenMode::CreateExclusive,
                      m_mustSurvive);
        } catch (const FileException& e) {
            return PartFailure(file, path, e);
        }
        m_mustSurvive.push_back(file.Identity());
        m_written.Add(path, file.Identity());
        if (holdsDestination) RemoveLeftovers();
        try {
            if (holdsDestination) file.Truncate();
            const PartRange range = PartRangeOf(m_s, part);
            // A part written alone starts where the whole run would have reached.
            if (!m_selection.All()) m_files.m_fileSource.Seek(range.offset);
            if (!WritePart(m_files, file, buffer, range.length, *m_reporter)) return Undo();
            if (!holdsDestination) file.Close();
        } catch (const FileException& e) {
            return PartFailure(file, path, e);
        }
        return std::nullopt;
    }

    SplitOutcome PartFailure(File& file, const std::string& path, const FileException& e) {
        file.Abort();
        m_messages.ShowMessage(WithSystemError(ErrorCreatingFileMessage(path), e),
                               MessageKind::Error);
        return SplitOutcome::PartFailed;
    }

    // The destination is this run's once its first part is held. A script or a checksum
    // file that an earlier run left there would join, or list, whatever mix of parts a run
    // that ends early leaves: they go before the first part is emptied, so that a run that
    // cannot remove one leaves every part as it was (a failure to remove one leaves the run
    // as an exception; a folder there is left for the script's own open to report).
    void RemoveLeftovers() {
        const std::span<const FileId> source(&m_source, 1);
        RemoveLeftoverName(m_scriptPath, source);
        RemoveLeftoverName(ChecksumFilePath(m_s), source);
    }

    // The share mode keeps out only the writers that ask for it. A source that grew while
    // the parts were written holds bytes that no part has: the parts are not a whole copy,
    // so the run ends as for a changed length, without a join script. A source rewritten in
    // place keeps its length, but not its times: the parts may mix old and new bytes.
    std::optional<SplitOutcome> CheckSourceUnchanged() {
        if (m_files.m_fileSource.GetLength64() != m_s.m_qwSourceLength)
            return TakeChangedLength(m_s, m_form, m_messages, m_files.m_fileSource);
        if (m_files.m_fileSource.Stamp() != m_opened) {
            m_messages.ShowMessage(MessageOf(MessageId::SourceModified), MessageKind::Warning);
            return SplitOutcome::SourceModified;
        }
        return std::nullopt;
    }

    // The last files of a whole run, the join script and then the companion, each followed
    // by one more question to the observer; then the destination is let go.
    SplitOutcome FinishWholeRun() {
        m_script = WriteJoinScript(m_s, m_mustSurvive);
        m_mustSurvive.push_back(*m_script);
        if (!m_reporter->Finished()) return Undo();
        std::optional<SplitOutcome> companionEnd;
        if (m_companion) {
            const SplitCompanion::Outcome written =
                m_companion->Write(m_s, m_mustSurvive, [this] { return !m_reporter->Finished(); });
            switch (written.result) {
                case SplitCompanion::Result::Written:
                    if (!m_reporter->Finished()) return Undo();
                    break;
                case SplitCompanion::Result::Cancelled:
                    return Undo();
                case SplitCompanion::Result::SourceChanged:
                    m_messages.ShowMessage(written.message, MessageKind::Warning);
                    companionEnd = SplitOutcome::SourceModified;
                    break;
                case SplitCompanion::Result::Failed:
                    m_messages.ShowMessage(written.message, MessageKind::Error);
                    companionEnd = SplitOutcome::CompanionFailed;
                    break;
            }
        }
        if (const auto failed = ReleaseDestination()) return *failed;
        return companionEnd.value_or(SplitOutcome::Done);
    }

    // Only now may another run have the destination. A first part whose data the system
    // could not store after all leaves no script that would join it, and no companion.
    std::optional<SplitOutcome> ReleaseDestination() {
        try {
            m_files.m_fileFirstPart.Close();
        } catch (const FileException& e) {
            RemoveIfSameFile(m_scriptPath, *m_script);
            if (m_companion) m_companion->Remove();
            m_messages.ShowMessage(
                WithSystemError(ErrorCreatingFileMessage(PartFilePath(m_s, 0)), e),
                MessageKind::Error);
            return SplitOutcome::PartFailed;
        }
        return std::nullopt;
    }

    // Ends a cancelled run: the parts still open are closed and every file the run wrote
    // goes.
    SplitOutcome Undo() {
        m_files.m_filePart.Abort();
        m_files.m_fileFirstPart.Abort();
        m_written.RemoveAll();
        if (m_script) RemoveIfSameFile(m_scriptPath, *m_script);
        if (m_companion) m_companion->Remove();
        return SplitOutcome::Cancelled;
    }

    SplitSettings& m_s;
    FormExchange& m_form;
    MessageSink& m_messages;
    SplitFiles& m_files;
    const PartSelection& m_selection;
    SplitCompanion* const m_companion;
    SplitProgress* const m_progress;
    std::optional<ProgressReporter> m_reporter;
    const std::string m_scriptPath;
    FileStamp m_opened{};
    FileId m_source{};
    // The source and every file the run has written, which no later file may be.
    std::vector<FileId> m_mustSurvive;
    WrittenParts m_written;
    std::optional<FileId> m_script;
};

}  // namespace

SplitOutcome RunSplit(SplitSettings& s, FormExchange& form, MessageSink& messages,
                      SplitFiles& files, WaitCursorHost& cursor, SplitProgress* progress,
                      const PartSelection& selection, SplitCompanion* companion) {
    WaitCursorScope wait(cursor);
    return SplitRunner(s, form, messages, files, progress, selection, companion).Run();
}

}  // namespace tessaron
