#pragma once

namespace tessaron {

// While it lives, SIGINT, SIGTERM and SIGHUP do not end the process but ask the command
// under way to cancel: Received() says which signal came. On Windows the console's events
// do the same as the signals they stand for: Ctrl+C as SIGINT (2), Ctrl+Break as SIGBREAK
// (21), and a console closed under the program (or the user logging off, the system
// shutting down) as SIGHUP (1), for which the process is held until the object ends (at
// most about 4.5 seconds: the system ends it after 5), so that the run can undo itself.
// On POSIX the handlers are installed without SA_RESTART, so that a read waiting for the
// terminal (the question asked above 50 parts) returns instead of holding the cancel until
// the user presses Enter; the file layer retries the calls that a signal interrupts. A
// signal that was ignored when the object began (SIGHUP under nohup) stays ignored. The
// previous handlers return when the object ends. One object at a time.
class CancelSignals {
public:
    CancelSignals();
    ~CancelSignals();
    CancelSignals(const CancelSignals&) = delete;
    CancelSignals& operator=(const CancelSignals&) = delete;

    // The first cancel signal received, 0 when none.
    static int Received() noexcept;

    // A descriptor that becomes readable once a cancel signal has come, for a program that
    // waits for its events instead of asking Received() (the desktop's event loop); -1 where
    // there is none (on Windows, and on POSIX when no pipe could be made). It is valid while
    // the object lives; only the object reads or closes it.
    static int WakeDescriptor() noexcept;
};

// The exit status of a command ended by `signal`: 128 + its number, as shells report it.
inline int ExitStatusOfSignal(int signal) {
    return 128 + signal;
}

}  // namespace tessaron
