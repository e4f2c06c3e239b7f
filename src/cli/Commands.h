#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/TerminalForm.h"
#include "cli/TerminalMessages.h"
#include "plan/SplitSettings.h"
#include "split/SplitRun.h"

namespace tessaron::cli {

// The standard streams of the process, and whether standard input is a terminal that a
// question can be asked on.
struct Terminal {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool inputIsTerminal = false;
};

// Runs one command line (without the program name) and returns the exit status.
int RunCommandLine(const std::vector<std::string>& args, Terminal& terminal);

// Fills `form` as the dialog would show it after the user typed the request's values:
// the settings are written first, then each value given replaces its field's text, and
// the mode and unit buttons are set. Nothing is read yet.
void FillForm(const Request& request, SplitSettings& s, TerminalForm& form);

// The plan in the form's text forms, one quantity per line, and as one JSON object.
std::string PlanText(const SplitSettings& s);
std::string PlanJson(const SplitSettings& s);

// What a split writes besides every part and the script.
struct SplitWrites {
    // Only these parts, and no script and no checksum file.
    PartSelection parts;
    // The checksum file as well, hashed beside the run from this plan (the one the run
    // cuts); none: no checksum file.
    const SplitSettings* checksumsOf = nullptr;
};

// Runs the split on settings whose paths, names and source length are set and whose form
// has been read without a rejection, then turns what the run showed or threw into the
// exit status. On success one line on `out` names the parts and the script written.
int SplitAndReport(SplitSettings& s, TerminalForm& form, TerminalMessages& messages,
                   std::ostream& out, std::ostream& err, const SplitWrites& writes = {});

}  // namespace tessaron::cli
