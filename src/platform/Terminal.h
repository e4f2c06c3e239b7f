#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaron {

enum class StandardStream { Input, Output, Error };

// Whether this is the Windows program, whose users know its console's keys, drive paths and
// tools rather than POSIX signals and mount points: the texts for the user pick by it.
#ifdef _WIN32
inline constexpr bool kWindowsProgram = true;
#else
inline constexpr bool kWindowsProgram = false;
#endif

// Whether the standard stream is a terminal (on Windows, a console).
bool IsTerminal(StandardStream stream);
// The width of the terminal that the stream writes to, in columns; 0 when it is not one or
// the system does not say.
int TerminalColumns(StandardStream stream);

// The program's arguments after its name, in UTF-8: argv as it is on POSIX; on Windows the
// system's UTF-16 command line converted, since argv holds it in the ANSI code page, which
// cannot hold every name.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Sets up a command-line program's process. On POSIX a write past the file-size limit or
// to a closed pipe then fails (and is reported) instead of ending the program (SIGXFSZ and
// SIGPIPE ignored). On Windows a console of standard output or error takes the terminal
// sequences that the status line draws with.
void PrepareCommandLineProcess();

// Writes all of `text` to standard output or standard error, straight to the system's
// stream without a buffer of the C or C++ library. A Windows console shows the UTF-8 it is
// given as the characters it encodes (through the console's UTF-16 call), whatever its code
// page; `text` must not end inside a character. False when the stream takes no more.
bool WriteStandardStream(StandardStream stream, std::string_view text);

// Reads one line from standard input into `line`, without its line end. False at the end
// of input before any character, on a failure, and when a signal interrupts the wait, so
// that a cancel signal ends a question that waits for its answer.
bool ReadStandardInputLine(std::string& line);

}  // namespace tessaron
