#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "messages/Catalogue.h"
#include "plan/FormExchange.h"
#include "plan/MessageSink.h"
#include "plan/SplitSettings.h"
#include "platform/File.h"
#include "platform/FileCopy.h"
#include "split/JoinScript.h"
#include "split/SetNames.h"
#include "split/SplitProgress.h"

namespace tessaron {

// The hourglass of the window that runs a split: on for the whole run, messages included.
class WaitCursorHost {
public:
    virtual ~WaitCursorHost() = default;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};

// The file objects of the main dialog: one reads the source, one writes the current part,
// and one holds the first part, locked, for the whole run, so that a second run into the
// same destination meets a sharing violation at its first part. None is open between runs.
struct SplitFiles {
    File m_fileSource;
    File m_filePart;
    File m_fileFirstPart;
    // How the parts' bytes are copied: by the kernel where it can, or every byte through
    // the run's buffer (a run that must see the bytes; the benchmark of that path).
    CopyPath m_copyPath = CopyPath::Kernel;
};

// What became of a split run that returned. Every value but Done has shown its message.
enum class SplitOutcome {
    Done,             // every part and the join script written
    Refused,          // the checks refused the plan, or its parts would not hold the source
    Declined,         // the user answered No to the question above 50 parts
    UnsafeName,       // a name that the join script cannot hold
    SourceNotOpened,  // the source could not be opened
    PartFailed,       // a part could not be created or written
    SourceChanged,    // the source's length is no longer the planned one; no script
    SourceModified,   // the source was written to while it was split (or, for the file
                      // after the script, while it was made); no script, or no such file
    CompanionFailed,  // the file after the script could not be written and was removed
                      // where it could be (its message says which); parts and script stand
    Cancelled,        // the observer cancelled; shows nothing, the files it wrote are gone
};

// The parts a run writes: every part, or only some, by their index from 0 (to cut again a
// part that was lost or damaged on its way, byte for byte as the whole run cut it).
struct PartSelection {
    std::set<std::int32_t> only;  // empty: every part
    // The source's stamp when the checks before the cut read it (against the checksum
    // file): a source that the run opens with another stamp was changed in between, and the
    // run ends as for a source written to while it is split, before any part is emptied.
    std::optional<FileStamp> checkedSource;
    bool All() const { return only.empty(); }
    bool Includes(std::int32_t part) const { return All() || only.contains(part); }
};

// A file that a run of every part writes after its join script, while it still holds the
// destination: the split's checksum file. A cancel while it is written undoes the run
// as a cancel before it does.
class SplitCompanion {
public:
    enum class Result {
        Written,
        Cancelled,      // `cancelled` said so; no file of its own is left
        SourceChanged,  // the source changed while the file was made; nothing written
        Failed,         // the file could not be written; it was removed where it could be
    };
    struct Outcome {
        Result result = Result::Written;
        Message message{};  // SourceChanged, Failed: what the run shows
    };

    virtual ~SplitCompanion() = default;
    // Writes the file for the run of `s`, which has written its parts and its script; the
    // file is never one of `mustNotBe` (the source, the parts, the script) under another
    // name. `cancelled` answers whether the run's observer asks to stop; a write that waits
    // asks it now and then.
    virtual Outcome Write(const SplitSettings& s, std::span<const FileId> mustNotBe,
                          const std::function<bool()>& cancelled) = 0;
    // Removes the file that Write wrote, for a run cancelled after it; nothing when there is
    // none.
    virtual void Remove() noexcept = 0;
};

// The Split command: lets the checks accept the plan, cuts the source into m_nPartCount
// parts of m_nPartBytes bytes named m_strDestPath + suffix, then writes the join script,
// and says how it ended. Failures the run has no message for (out of memory, measuring or
// closing the source, the join script, a leftover script or checksum file that cannot be
// removed, which fails the run before any part is emptied) are not outcomes: they leave it
// as exceptions, for the frame's report of a failed command. Every file is closed and the
// buffer released on every path. `progress`, when given, is told how far the run has come
// and may cancel it; a cancelled run shows nothing and removes every file it wrote. The
// observer is heard until the last file of the run is complete: the parts, the script and
// `companion` (a run of every part writes it after the script). A run that writes only
// some parts (`parts`) makes the same checks and refusals, writes those parts alone,
// removes nothing and writes no join script and no companion.
SplitOutcome RunSplit(SplitSettings& s, FormExchange& form, MessageSink& messages,
                      SplitFiles& files, WaitCursorHost& cursor, SplitProgress* progress = nullptr,
                      const PartSelection& parts = PartSelection{},
                      SplitCompanion* companion = nullptr);

}  // namespace tessaron
