#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/TerminalForm.h"
#include "cli/TerminalMessages.h"
#include "plan/SplitSettings.h"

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

// Runs the split on settings whose paths, names and source length are set and whose form
// has been read without a rejection, then turns what the run showed or threw into the
// exit status. On success one line on `out` names the parts and the script written.
int SplitAndReport(SplitSettings& s, TerminalForm& form, TerminalMessages& messages,
                   std::ostream& out, std::ostream& err);

}  // namespace tessaron::cli
