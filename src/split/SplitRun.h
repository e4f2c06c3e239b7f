#pragma once

#include "plan/Dialog.h"
#include "plan/SplitSettings.h"
#include "platform/File.h"
#include "split/SplitProgress.h"

namespace tessaron {

// The hourglass of the window that runs a split: on for the whole run, messages included.
class WaitCursorHost {
public:
    virtual ~WaitCursorHost() = default;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};

// The two file objects of the main dialog: one reads the source, one writes the current
// part. Neither is open between runs.
struct SplitFiles {
    File m_fileSource;
    File m_filePart;
};

// How a split run ended: with every part and the join script, stopped by the checks, a
// message or a failure it reported, or cancelled by its observer.
enum class SplitOutcome { Done, Stopped, Cancelled };

// The Split command: lets the checks accept the plan, cuts the source into m_nPartCount
// parts of m_nPartBytes bytes named m_strDestPath + suffix, then writes the join script.
// Failures the run has no message for (out of memory, measuring or closing the source,
// the join script) leave it as exceptions; every file is closed and the buffer released on
// every path. `progress`, when given, is told how far the run has come and may cancel it;
// a cancelled run shows nothing, removes every part it wrote and writes no script.
SplitOutcome RunSplit(SplitSettings& s, FormExchange& form, MessageSink& messages,
                      SplitFiles& files, WaitCursorHost& cursor, SplitProgress* progress = nullptr);

namespace msg {
inline constexpr const char* kErrorOpeningInput = "Error opening input file: ";
inline constexpr const char* kErrorCreatingFile = "Error creating file: ";
inline constexpr const char* kLengthChanged =
    "Length of input file has changed!\nPlease check settings before trying again.";
inline constexpr const char* kPartsTooSmall =
    "The parts would not hold the whole input file!\nPlease choose more parts.";
}  // namespace msg

}  // namespace tessaron
