#include "platform/Terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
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

bool WriteStandardStream(StandardStream stream, std::string_view text) {
    const int fd = Descriptor(stream);
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool ReadStandardInputLine(std::string& line) {
    line.clear();
    // A byte at a time, so that nothing after the line is taken from the input. A signal
    // (EINTR) ends the read as a failure: the handlers of CancelSignals do not restart it.
    for (;;) {
        char c = 0;
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
        if (got < 0) return false;
        if (got == 0) return !line.empty();
        if (c == '\n') return true;
        line += c;
    }
}

}  // namespace tessaron
