#include "split/SplitRun.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "plan/Plan.h"
#include "platform/FileException.h"
#include "platform/Memory.h"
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

// Leaves neither file of the run open, however the run ends.
class CloseFilesScope {
public:
    explicit CloseFilesScope(SplitFiles& files) : m_files(files) {}
    ~CloseFilesScope() {
        m_files.m_filePart.Abort();
        m_files.m_fileSource.Abort();
    }
    CloseFilesScope(const CloseFilesScope&) = delete;
    CloseFilesScope& operator=(const CloseFilesScope&) = delete;

private:
    SplitFiles& m_files;
};

// Creates one part, fills it with the next `count` bytes of the source and closes it. The
// source must deliver all of them: it was measured at the start of the run, and a source
// that ends early has lost data that this part should hold.
void WritePart(SplitFiles& files, const std::string& path, FileId source, char* buffer,
               std::size_t count) {
    files.m_filePart.Open(path, OpenMode::CreateExclusive, source);
    if (files.m_fileSource.Read(buffer, count) != count)
        throw FileException(FileCause::EndOfFile, 0, std::nullopt);
    files.m_filePart.Write(buffer, count);
    files.m_filePart.Close();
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

    // Accepted plans have 0 or more part bytes; the buffer is not cleared, since every part
    // overwrites what it uses.
    const auto partBytes = static_cast<std::size_t>(std::max<std::int32_t>(s.m_nPartBytes, 0));
    // A part size brought down to the 32-bit limit (4,294,967,295 bytes in 2 parts) leaves
    // parts that cannot hold the whole source; the join would lose its last bytes.
    if (static_cast<std::uint64_t>(partBytes) * static_cast<std::uint64_t>(s.m_nPartCount) <
        s.m_dwFileSize) {
        messages.ShowMessage(MessageOf(MessageId::PartsTooSmall), MessageKind::Error);
        return SplitOutcome::Refused;
    }
    const auto buffer = std::make_unique_for_overwrite<char[]>(partBytes);
    AdviseLargeBuffer(buffer.get(), partBytes);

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

    // No part and no script may ever be the source under another name.
    const FileId source = files.m_fileSource.Identity();
    PartSuffix suffix;
    std::uint64_t remaining = s.m_dwFileSize;
    for (std::int32_t part = 0; part < s.m_nPartCount; ++part) {
        const std::string path = s.m_strDestPath + suffix.Text();
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(partBytes, remaining));
        if (!parts.Includes(part)) {
            remaining -= count;
            suffix.Advance();
            continue;
        }
        try {
            // A part written alone starts where the whole run would have reached.
            if (!parts.All()) files.m_fileSource.Seek(s.m_dwFileSize - remaining);
            WritePart(files, path, source, buffer.get(), count);
        } catch (const FileException&) {
            files.m_filePart.Abort();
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

    files.m_fileSource.Close();
    // The script of the whole run joins the parts cut again as well.
    if (parts.All()) WriteJoinScript(s, source);
    return SplitOutcome::Done;
}

}  // namespace tessaron
