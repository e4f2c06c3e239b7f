// tessaron-cli: the planning and the split of Tessaron from a terminal.
#include <unistd.h>

#include <csignal>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Commands.h"
#include "cli/StatusLine.h"
#include "cli/TerminalMessages.h"
#include "messages/Catalogue.h"
#include "platform/StandardStreams.h"

int main(int argc, char** argv) {
    // A run's files must not take the numbers of standard streams that the program was
    // started without, or its messages and progress would be written into them.
    if (!tessaron::OpenMissingStandardStreams()) return tessaron::cli::kExitFileFailure;
    // A write past the file-size limit fails as a full disk instead of ending the program
    // without a word; a write to a closed pipe fails and is reported instead of ending it.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    try {
        std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        tessaron::cli::Terminal terminal{std::cin,
                                         std::cout,
                                         std::cerr,
                                         isatty(STDIN_FILENO) == 1,
                                         isatty(STDERR_FILENO) == 1,
                                         tessaron::cli::TerminalColumns(STDERR_FILENO)};
        return tessaron::cli::RunCommandLine(args, terminal);
    } catch (const std::bad_alloc&) {
        tessaron::cli::WriteErrorLines(std::cerr,
                                       tessaron::MessageText(tessaron::MessageId::OutOfMemory));
    } catch (const std::exception& e) {
        // Any other failure that escapes, worded as the frame words one without a text.
        const std::string what = e.what();
        tessaron::cli::WriteErrorLines(
            std::cerr, what.empty() ? tessaron::MessageText(tessaron::MessageId::InternalError)
                                    : std::string_view(what));
    }
    return tessaron::cli::kExitFileFailure;
}
