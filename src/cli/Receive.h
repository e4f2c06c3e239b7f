#pragma once

#include "cli/Commands.h"
#include "receive/ReceiveResult.h"

namespace tessaron::cli {

// The exit status of an outcome of the receiving side; a cancelled one ends with the
// status of the signal that cancelled it, as a cancelled split does.
int ExitStatusOf(ReceiveOutcome outcome);

int RunJoin(const Request& request, Terminal& terminal);
int RunVerify(const Request& request, Terminal& terminal);

}  // namespace tessaron::cli
