// tessaron-cli: the planning and the split of Tessaron from a terminal.
#include "cli/Program.h"

int main(int argc, char** argv) {
    return tessaron::cli::RunProgram(argc, argv, tessaron::CopyPath::Kernel);
}
