#pragma once

#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/StatusLine.h"
#include "cli/TerminalForm.h"
#include "cli/TerminalMessages.h"
#include "cli/TextStreams.h"
#include "plan/SplitSettings.h"
#include "platform/FileCopy.h"
#include "split/SplitRun.h"

namespace tessaron::cli {

// The standard streams of the process, whether standard input is a terminal that a
// question can be asked on, and whether standard error is one that a status line can be
// redrawn on (with its width in columns, 0 when unknown).
struct Terminal {
    TextIn& in;
    TextOut& out;
    TextOut& err;
    bool inputIsTerminal = false;
    bool errorIsTerminal = false;
    int errorColumns = 0;
};

// How a command shows its progress: as --quiet and --progress ask and the terminal allows.
ProgressStyle StyleFor(const Request& request, const Terminal& terminal);

// Runs one command line (without the program name) and returns the exit status. A split
// copies its parts' bytes by `copy` (see RunProgram).
int RunCommandLine(const std::vector<std::string>& args, Terminal& terminal,
                   CopyPath copy = CopyPath::Kernel);

// Fills `form` as the dialog would show it after the user typed the request's values:
// the settings are written first, then each value given replaces its field's text, and
// the mode and unit buttons are set. Nothing is read yet.
void FillForm(const Request& request, SplitSettings& s, TerminalForm& form);

// The plan in the form's text forms, one quantity per line, and as one JSON object.
std::string PlanText(const SplitSettings& s);
std::string PlanJson(const SplitSettings& s);

// How a split reports besides its messages.
struct SplitReporting {
    // Shows the run's progress, and cancels the run once a cancel signal has come (see
    // CancelSignals); none: the run is not watched.
    StatusLine* status = nullptr;
    // No line on `out` when done.
    bool quiet = false;
};

// What a split writes besides every part and the script.
struct SplitWrites {
    // Only these parts, and no script and no checksum file.
    PartSelection parts;
    // The checksum file as well, hashed beside the run from this plan (the one the run
    // cuts); none: no checksum file.
    const SplitSettings* checksumsOf = nullptr;
    // The folders for the parts that do not fit in DEST's folder, in order.
    std::vector<std::string> continueIn;
};

// Runs the split on settings whose paths, names and source length are set and whose form
// has been read without a rejection, then turns what the run showed or threw into the
// exit status. On success one line on `out` names the parts and the script written. A
// run cancelled by a signal ends with the message that its parts were removed and the
// status 128 + the signal's number. The parts' bytes are copied by `copy`.
int SplitAndReport(SplitSettings& s, TerminalForm& form, TerminalMessages& messages, TextOut& out,
                   TextOut& err, const SplitReporting& reporting = {},
                   const SplitWrites& writes = {}, CopyPath copy = CopyPath::Kernel);

}  // namespace tessaron::cli
