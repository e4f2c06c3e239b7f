// tessaron-cli for the benchmarks: the same program, but a split passes every byte through
// its buffer, as on a file system the kernel cannot copy between, to time that copy alone.
#include "cli/Program.h"

int main(int argc, char** argv) {
    return tessaron::cli::RunProgram(argc, argv, tessaron::CopyPath::Buffer);
}
