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
#include "platform/Path.h"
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

// The parts this run created or emptied in the folder in progress, each with the identity
// it had when the run opened it, so that a cancelled run removes exactly those and nothing
// put under their names since. A part is held by its number, its name made again from the
// folder's base when it is removed: a path for each of up to 676 parts would be most of
// what a split holds.
class WrittenParts {
public:
    // Room for `count` parts, so that the list never grows by copying itself.
    void Reserve(std::int32_t count) { m_parts.reserve(static_cast<std::size_t>(count)); }
    // Part `part` of the folder whose files extend `base`.
    void Add(const std::string& base, std::int32_t part, FileId id) {
        if (m_parts.empty()) {
            m_base = base;
            // The names are made in here when they are removed, which must not fail.
            m_name.reserve(PartFileName(base, part).size());
        }
        m_parts.push_back({part, id});
    }
    void RemoveAll() noexcept {
        for (const auto& [part, id] : m_parts) {
            // A suffix of three letters fits in the string itself: nothing is allocated.
            m_name.assign(m_base).append(PartSuffixText(part));
            RemoveIfSameFile(m_name, id);
        }
        m_parts.clear();
    }
    // The parts so far belong to a folder that is complete: a cancel leaves them.
    void Keep() { m_parts.clear(); }

private:
    std::string m_base;
    std::string m_name;
    std::vector<std::pair<std::int32_t, FileId>> m_parts;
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
                SplitProgress* progress, const PartSelection& selection, SplitCompanion* companion,
                SplitMedia* media)
        : m_s(s),
          m_form(form),
          m_messages(messages),
          m_files(files),
          m_selection(selection),
          m_companion(selection.All() ? companion : nullptr),
          m_progress(progress),
          m_media(media ? *media : m_ownMedia) {}

    SplitOutcome Run() {
        m_media.used.clear();
        m_media.finished = 0;
        if (const auto refused = CheckPlanAndNames()) return *refused;
        if (const auto refused = PlanMedia()) return *refused;
        // The checks have recalculated the plan that the reports count.
        m_reporter.emplace(m_progress, m_s.m_nPartCount, BytesToCopy(m_selection, m_s));
        // The one buffer of the run, for the bytes the kernel does not copy.
        CopyBuffer buffer;
        CloseFilesScope closeFiles(m_files);
        if (const auto failed = OpenSource()) return *failed;
        for (std::int32_t part = 0; part < m_s.m_nPartCount; ++part) {
            if (!m_selection.Includes(part)) continue;
            if (part == Current().endPart) {
                if (const auto ended = GoOnInNextFolder()) return *ended;
            }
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

    // The folder in progress: the first one not finished.
    const Medium& Current() const { return m_media.used[m_media.finished]; }

    // The folders of the parts: DEST's alone when the whole set fits there (or when only
    // some parts are written), else DEST's and those named for the parts that do not fit,
    // in order, each with the parts that fit in it; a refusal when they do not hold the set.
    // With a chooser for further folders, the user is asked first whether to write the parts
    // that fit and go on on another disk.
    std::optional<SplitOutcome> PlanMedia() {
        const std::int32_t count = m_s.m_nPartCount;
        const std::string destFolder = FolderOf(m_s.m_strDestPath);
        if (!m_selection.All()) {
            m_media.used.push_back({destFolder, m_s.m_strDestPath, 0, count});
            return std::nullopt;
        }
        m_companionBytes = m_companion ? m_companion->Bytes(m_s) : 0;
        const std::size_t folderCount = 1 + m_media.continueIn.size();
        // The room that the folders before take on each file system, by its device; none
        // for the destination's folder alone.
        std::vector<std::pair<std::uint64_t, std::uint64_t>> taken;
        std::uint64_t takenAlone = 0;
        std::int32_t first = 0;
        for (std::size_t i = 0; i < folderCount; ++i) {
            const std::string& folder = i == 0 ? destFolder : m_media.continueIn[i - 1];
            const std::string base = i == 0 ? m_s.m_strDestPath : BaseInFolder(m_s, folder);
            std::uint64_t& takenHere =
                folderCount == 1 ? takenAlone : TakenOn(taken, DeviceOf(folder));
            const FolderFit fit =
                FitInFolder(m_s, folder, base, first, m_companionBytes, takenHere);
            if (fit.endPart == count) {
                m_media.used.push_back({folder, base, first, count});
                return std::nullopt;
            }
            const bool lastNamed = i + 1 == folderCount;
            if (fit.endPart == first || (lastNamed && !m_media.chooser)) {
                m_messages.ShowMessage(NoRoomMessageOf(folder, fit), MessageKind::Error);
                m_media.used.clear();
                return SplitOutcome::Refused;
            }
            if (lastNamed) {
                const Message question = MessageWith(
                    MessageId::NoRoomContinue,
                    {folder, std::to_string(fit.all.needed),
                     std::to_string(fit.all.Available(fit.room ? fit.room->freeBytes : 0)),
                     std::to_string(fit.endPart - first), std::to_string(count - first)});
                if (m_messages.ShowMessage(question, MessageKind::WarningYesNo) !=
                    MessageAnswer::Yes) {
                    m_media.used.clear();
                    return SplitOutcome::Declined;
                }
            }
            m_media.used.push_back({folder, base, first, fit.endPart});
            takenHere +=
                fit.fitting.needed > fit.fitting.freed ? fit.fitting.needed - fit.fitting.freed : 0;
            first = fit.endPart;
        }
        return std::nullopt;
    }

    static std::uint64_t DeviceOf(const std::string& folder) {
        try {
            return LookAt(folder).id.device;
        } catch (const FileException&) {
            return 0;
        }
    }

    static std::uint64_t& TakenOn(std::vector<std::pair<std::uint64_t, std::uint64_t>>& taken,
                                  std::uint64_t device) {
        for (auto& [on, bytes] : taken) {
            if (on == device) return bytes;
        }
        return taken.emplace_back(device, 0).second;
    }

    // After the last part that fits in the folder in progress: that folder is completed
    // with its script and companion, and the parts go on in the next one, named before the
    // run or chosen now. A folder chosen that holds parts of the set already, or that has
    // no room for the next part, is refused with a message and another is asked for; a
    // cancel of the choice ends the run with the finished folders kept.
    std::optional<SplitOutcome> GoOnInNextFolder() {
        if (const auto ended = FinishFolder()) return *ended;
        ++m_media.finished;
        if (m_media.finished < m_media.used.size()) return StartFolder();
        const std::int32_t first = m_media.used.back().endPart;
        for (;;) {
            const std::optional<std::string> folder =
                m_media.chooser ? m_media.chooser->ChooseNextFolder(first) : std::nullopt;
            if (!folder) return SplitOutcome::Cancelled;
            const std::string base = BaseInFolder(m_s, *folder);
            if (HoldsPartsAlready(base)) {
                m_messages.ShowMessage(MessageWith(MessageId::MediumUsedAlready, {*folder}),
                                       MessageKind::Warning);
                continue;
            }
            const FolderFit fit = FitInFolder(m_s, *folder, base, first, m_companionBytes);
            if (fit.endPart == first) {
                m_messages.ShowMessage(NoRoomMessageOf(*folder, fit), MessageKind::Warning);
                continue;
            }
            m_media.used.push_back({*folder, base, first, fit.endPart});
            return StartFolder();
        }
    }

    // Whether the folder of the parts' base `base` holds a part that this run wrote in a
    // folder it finished: the disk before, still in, rather than the next one. Neither the
    // path nor the identity of a file tells: the next stick comes in where the last one was,
    // often with the same device number, and its files with the same numbers; the stamp of
    // the part as the run left it does.
    bool HoldsPartsAlready(const std::string& base) const {
        for (const auto& [part, seen] : m_finishedParts) {
            try {
                const PathInfo info = LookAt(PartFileName(base, part), FollowLinks::No);
                if (info.kind == PathKind::Regular && info.id == seen.id &&
                    info.stamp == seen.stamp)
                    return true;
            } catch (const FileException&) {
                // Not a part of this run that can be looked at.
            }
        }
        return false;
    }

    // A folder after DEST's is this run's from its first part on: the leftovers of an
    // earlier run go before it (see RemoveLeftovers).
    std::optional<SplitOutcome> StartFolder() {
        RemoveLeftovers();
        return std::nullopt;
    }

    // Completes a folder that is not the last: the source must not have changed, the first
    // part (held since the start) is let go, so that the disk can be taken out, and the
    // script and the companion go beside its parts, so that each disk can be checked alone.
    std::optional<SplitOutcome> FinishFolder() {
        if (const auto changed = CheckSourceUnchanged()) return *changed;
        if (m_files.m_fileFirstPart.IsOpen()) {
            try {
                m_files.m_fileFirstPart.Close();
            } catch (const FileException& e) {
                m_messages.ShowMessage(
                    WithSystemError(ErrorCreatingFileMessage(PartFilePath(m_s, 0)), e),
                    MessageKind::Error);
                return SplitOutcome::PartFailed;
            }
        }
        if (const auto ended = WriteScriptAndCompanion()) return *ended;
        const Medium& medium = Current();
        for (std::int32_t part = medium.firstPart; part < medium.endPart; ++part) {
            try {
                m_finishedParts.emplace_back(part, LookAt(PartFileName(medium.base, part)));
            } catch (const FileException&) {
            }
        }
        m_written.Keep();
        m_script.reset();
        m_companionHere = false;
        // The identities of the files of a disk that is taken out come back on the next
        // one: only the source must not be written from now on.
        m_mustSurvive = {m_source};
        return std::nullopt;
    }

    // The join script and then the companion in the folder in progress, each followed by
    // one more question to the observer. nullopt: both written.
    std::optional<SplitOutcome> WriteScriptAndCompanion() {
        m_script = WriteJoinScriptAt(m_s, Current().base, m_mustSurvive);
        m_mustSurvive.push_back(*m_script);
        if (!m_reporter->Finished()) return Undo();
        if (!m_companion) return std::nullopt;
        const SplitCompanion::Outcome written =
            m_companion->Write(m_s, ChecksumFileName(Current().base), m_mustSurvive,
                               [this] { return !m_reporter->Finished(); });
        switch (written.result) {
            case SplitCompanion::Result::Written:
                m_companionHere = true;
                if (!m_reporter->Finished()) return Undo();
                return std::nullopt;
            case SplitCompanion::Result::Cancelled:
                return Undo();
            case SplitCompanion::Result::SourceChanged:
                m_messages.ShowMessage(written.message, MessageKind::Warning);
                return SplitOutcome::SourceModified;
            case SplitCompanion::Result::Failed:
                m_messages.ShowMessage(written.message, MessageKind::Error);
                return SplitOutcome::CompanionFailed;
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
        // The source, every part, the script and the companion, without growing the list.
        m_mustSurvive.reserve(static_cast<std::size_t>(m_s.m_nPartCount) + 3);
        m_mustSurvive = {m_source};
        m_written.Reserve(m_s.m_nPartCount);
        return std::nullopt;
    }

    // Creates or empties part `part` and copies its stretch of the source into it. A part is
    // never a file that must survive (the source, or a part already written, under another
    // name or through a link). The first part of a whole run stays open, and locked, until
    // the run ends.
    std::optional<SplitOutcome> WritePartAt(std::int32_t part, CopyBuffer& buffer) {
        const std::string path = PartFileName(Current().base, part);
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
        m_written.Add(Current().base, part, file.Identity());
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
    // as an exception; a folder there is left for the script's own open to report). In a
    // set over several folders, a part that an earlier run left under the name of a part
    // that this set puts in another folder goes as well: copied into one folder with the
    // others, it would stand for this set's part, and a check of this folder alone would
    // find it damaged instead of missing.
    void RemoveLeftovers() {
        const std::span<const FileId> source(&m_source, 1);
        const Medium& medium = Current();
        RemoveLeftoverName(ScriptFileName(medium.base), source);
        RemoveLeftoverName(ChecksumFileName(medium.base), source);
        if (medium.firstPart == 0 && medium.endPart == m_s.m_nPartCount) return;
        // Never the source, nor a part that this run wrote in this folder.
        for (std::int32_t part = 0; part < m_s.m_nPartCount; ++part) {
            if (part < medium.firstPart || part >= medium.endPart)
                RemoveLeftoverName(PartFileName(medium.base, part), m_mustSurvive);
        }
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
        const std::optional<SplitOutcome> ended = WriteScriptAndCompanion();
        if (ended == SplitOutcome::Cancelled) return *ended;
        if (const auto failed = ReleaseDestination()) return *failed;
        // The last folder is complete too; nothing asks for the one in progress any more.
        if (!ended) ++m_media.finished;
        return ended.value_or(SplitOutcome::Done);
    }

    // Only now may another run have the destination. A first part whose data the system
    // could not store after all leaves no script that would join it, and no companion.
    std::optional<SplitOutcome> ReleaseDestination() {
        // A set over several folders let its first part go with the first folder.
        if (!m_files.m_fileFirstPart.IsOpen()) return std::nullopt;
        try {
            m_files.m_fileFirstPart.Close();
        } catch (const FileException& e) {
            RemoveIfSameFile(ScriptFileName(Current().base), *m_script);
            if (m_companion) m_companion->Remove();
            m_messages.ShowMessage(
                WithSystemError(ErrorCreatingFileMessage(PartFilePath(m_s, 0)), e),
                MessageKind::Error);
            return SplitOutcome::PartFailed;
        }
        return std::nullopt;
    }

    // Ends a cancelled run: the parts still open are closed and every file the run wrote
    // in the folder in progress goes (in a run of one folder: every file it wrote).
    SplitOutcome Undo() {
        m_files.m_filePart.Abort();
        m_files.m_fileFirstPart.Abort();
        m_written.RemoveAll();
        if (m_script) RemoveIfSameFile(ScriptFileName(Current().base), *m_script);
        if (m_companion && m_companionHere) m_companion->Remove();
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
    SplitMedia m_ownMedia;
    SplitMedia& m_media;
    std::uint64_t m_companionBytes = 0;
    // Whether the companion was written in the folder in progress.
    bool m_companionHere = false;
    FileStamp m_opened{};
    FileId m_source{};
    // The source and every file the run has written, which no later file may be.
    std::vector<FileId> m_mustSurvive;
    // The parts of the folders finished, as the run left them.
    std::vector<std::pair<std::int32_t, PathInfo>> m_finishedParts;
    WrittenParts m_written;
    std::optional<FileId> m_script;
};

}  // namespace

SplitOutcome RunSplit(SplitSettings& s, FormExchange& form, MessageSink& messages,
                      SplitFiles& files, WaitCursorHost& cursor, SplitProgress* progress,
                      const PartSelection& selection, SplitCompanion* companion,
                      SplitMedia* media) {
    WaitCursorScope wait(cursor);
    return SplitRunner(s, form, messages, files, progress, selection, companion, media).Run();
}

}  // namespace tessaron
