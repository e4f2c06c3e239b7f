#pragma once

#include "platform/FileCopy.h"

namespace tessaron::cli {

// The whole of tessaron-cli from its `main`: the process prepared, the command line run,
// and a failure that escapes it reported; returns the exit status. A split copies its
// parts' bytes by `copy`: the program's own is the kernel's copy where the system has one;
// the benchmarks' program passes every byte through the buffer, to time that copy alone.
int RunProgram(int argc, char** argv, CopyPath copy);

}  // namespace tessaron::cli
