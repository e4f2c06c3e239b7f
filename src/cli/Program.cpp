#include "cli/Program.h"

#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Commands.h"
#include "cli/StatusLine.h"
#include "cli/TerminalMessages.h"
#include "cli/TextStreams.h"
#include "messages/Catalogue.h"
#include "platform/StandardStreams.h"
#include "platform/Terminal.h"

namespace tessaron::cli {

int RunProgram(int argc, char** argv, CopyPath copy) {
    // A run's files must not take the numbers of standard streams that the program was
    // started without, or its messages and progress would be written into them.
    if (!tessaron::OpenMissingStandardStreams()) return tessaron::cli::kExitFileFailure;
    // A write past the file-size limit fails as a full disk instead of ending the program
    // without a word; a write to a closed pipe fails and is reported instead of ending it;
    // a Windows console shows the program's UTF-8.
    tessaron::PrepareCommandLineProcess();
    StandardIn in;
    StandardOut out(false);
    StandardOut err(true);
    try {
        using tessaron::StandardStream;
        const std::vector<std::string> args = tessaron::ProgramArguments(argc, argv);
        tessaron::cli::Terminal terminal{in,
                                         out,
                                         err,
                                         tessaron::IsTerminal(StandardStream::Input),
                                         tessaron::IsTerminal(StandardStream::Error),
                                         tessaron::TerminalColumns(StandardStream::Error)};
        return tessaron::cli::RunCommandLine(args, terminal, copy);
    } catch (const std::bad_alloc&) {
        tessaron::cli::WriteErrorLines(err,
                                       tessaron::MessageText(tessaron::MessageId::OutOfMemory));
    } catch (const std::exception& e) {
        // Any other failure that escapes, worded as the frame words one without a text.
        const std::string what = e.what();
        tessaron::cli::WriteErrorLines(
            err, what.empty() ? tessaron::MessageText(tessaron::MessageId::InternalError)
                              : std::string_view(what));
    }
    return tessaron::cli::kExitFileFailure;
}

}  // namespace tessaron::cli
