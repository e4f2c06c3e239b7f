#include "split/SplitRun.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "plan/Plan.h"
#include "platform/FileCopy.h"
#include "platform/FileException.h"
#include "split/JoinScript.h"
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

// Creates or empties one part. It is never a file that must survive: the source, or a part
// that this run has already written, reached again under another name or through a link;
// the part then joins those files.
void OpenPart(File& part, const std::string& path, std::vector<FileId>& mustSurvive) {
    part.Open(path, OpenMode::CreateExclusive, mustSurvive);
    mustSurvive.push_back(part.Identity());
}

// Fills an open part with the next `count` bytes of the source. The source must deliver
// all of them: it was measured at the start of the run, and a source that ends early has
// lost data that this part should hold. The bytes take the run's copy path; the kernel's
// copy keeps memory flat whatever the part size.
void WritePart(SplitFiles& files, File& part, CopyBuffer& buffer, std::uint64_t count) {
    (void)CopyRange(files.m_fileSource, part, count, files.m_copyPath, buffer);
}

// The source no longer has the length the plan was made for: tell the user, take the new
// length into the settings and the form, recalculate, and end the run without a script.
SplitOutcome TakeChangedLength(SplitSettings& s, FormExchange& form, MessageSink& messages,
                               File& source) {
    messages.ShowMessage(MessageOf(MessageId::LengthChanged), MessageKind::Warning);
    s.m_dwFileSize = source.GetLength();
    source.Close();
    form.WriteForm();
    Recalculate(s, form);
    return SplitOutcome::SourceChanged;
}

}  // namespace

SplitOutcome RunSplit(SplitSettings& s, FormExchange& form, MessageSink& messages,
                      SplitFiles& files, WaitCursorHost& cursor, const PartSelection& parts) {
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

    // Accepted plans have 0 or more part bytes.
    const auto partBytes = static_cast<std::uint64_t>(std::max<std::int32_t>(s.m_nPartBytes, 0));
    // A part size brought down to the 32-bit limit (4,294,967,295 bytes in 2 parts) leaves
    // parts that cannot hold the whole source; the join would lose its last bytes.
    if (partBytes * static_cast<std::uint64_t>(s.m_nPartCount) < s.m_dwFileSize) {
        messages.ShowMessage(MessageOf(MessageId::PartsTooSmall), MessageKind::Error);
        return SplitOutcome::Refused;
    }
    // The one buffer of the run, for the bytes the kernel does not copy.
    CopyBuffer buffer;

    CloseFilesScope closeFiles(files);
    try {
        files.m_fileSource.Open(s.m_strSourcePath, OpenMode::ReadDenyWrite);
    } catch (const FileException&) {
        messages.ShowMessage(ErrorOpeningInputMessage(s.m_strSourcePath), MessageKind::Error);
        return SplitOutcome::SourceNotOpened;
    }

    if (files.m_fileSource.GetLength() != s.m_dwFileSize) {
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
    PartSuffix suffix;
    std::uint64_t remaining = s.m_dwFileSize;
    for (std::int32_t part = 0; part < s.m_nPartCount; ++part) {
        const std::string path = s.m_strDestPath + suffix.Text();
        const std::uint64_t count = std::min(partBytes, remaining);
        if (!parts.Includes(part)) {
            remaining -= count;
            suffix.Advance();
            continue;
        }
        // The first part of a whole run stays open, and locked, until the run ends.
        const bool holdsDestination = part == 0 && parts.All();
        File& file = holdsDestination ? files.m_fileFirstPart : files.m_filePart;
        try {
            OpenPart(file, path, written);
        } catch (const FileException&) {
            file.Abort();
            messages.ShowMessage(ErrorCreatingFileMessage(path), MessageKind::Error);
            return SplitOutcome::PartFailed;
        }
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
            if (!parts.All()) files.m_fileSource.Seek(s.m_dwFileSize - remaining);
            WritePart(files, file, buffer, count);
            if (!holdsDestination) file.Close();
        } catch (const FileException&) {
            file.Abort();
            messages.ShowMessage(ErrorCreatingFileMessage(path), MessageKind::Error);
            return SplitOutcome::PartFailed;
        }
        remaining -= count;
        suffix.Advance();
    }

    // The share mode keeps out only the writers that ask for it. A source that grew while
    // the parts were written holds bytes that no part has: the parts are not a whole copy,
    // so the run ends as for a changed length, without a join script.
    if (files.m_fileSource.GetLength64() != s.m_dwFileSize) {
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
    if (!parts.All()) return SplitOutcome::Done;
    WriteJoinScript(s, written);
    // Only now may another run have the destination. A first part whose data the system
    // could not store after all leaves no script that would join it.
    try {
        files.m_fileFirstPart.Close();
    } catch (const FileException&) {
        RemoveLeftoverName(scriptPath, std::span<const FileId>(&source, 1));
        messages.ShowMessage(ErrorCreatingFileMessage(s.m_strDestPath + ".aa"), MessageKind::Error);
        return SplitOutcome::PartFailed;
    }
    return SplitOutcome::Done;
}

}  // namespace tessaron
