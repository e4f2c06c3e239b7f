// tessaron-cli-reference SOURCE OUTPUT: a tool of the build, not installed. Writes SOURCE
// (the source of the manual page or of the bash completion) to OUTPUT with its
// placeholders filled in from tessaron-cli's option table. Exit status 0 written, 1 not.
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "cli/Reference.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: tessaron-cli-reference SOURCE OUTPUT\n";
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream source;
    source << in.rdbuf();
    if (!in) {
        std::cerr << "tessaron-cli-reference: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::optional<std::string> filled = tessaron::cli::FillReference(source.str());
    if (!filled) {
        std::cerr << "tessaron-cli-reference: unknown placeholder in " << argv[1] << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << *filled;
    out.close();
    if (!out) {
        std::cerr << "tessaron-cli-reference: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
