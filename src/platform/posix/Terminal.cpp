/*
 * Asks about the terminal behind a standard stream, collects the program's arguments and sets up
 * signals.
 */
#include "platform/Terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>

namespace tessaron {

namespace {

int Descriptor(StandardStream stream) {
    switch (stream) {
        case StandardStream::Input:
            return STDIN_FILENO;
        case StandardStream::Output:
            return STDOUT_FILENO;
        case StandardStream::Error:
            break;
    }
    return STDERR_FILENO;
}

}  // namespace

bool IsTerminal(StandardStream stream) {
    return ::isatty(Descriptor(stream)) == 1;
}

int TerminalColumns(StandardStream stream) {
    winsize size{};
    if (::ioctl(Descriptor(stream), TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    // Skips the program name; with argc 0 the range is empty.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void PrepareCommandLineProcess() {
    // With both ignored, a write past the file size limit or to a pipe without a reader fails with
    // EFBIG or EPIPE instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace tessaron
