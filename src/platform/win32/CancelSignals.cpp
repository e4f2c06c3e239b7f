#include "platform/CancelSignals.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tessaron {

namespace {

// The numbers that a console's events count as, those of the signals that they stand for:
// Ctrl+C is SIGINT, Ctrl+Break the C library's SIGBREAK, and a console closed under the
// program (or the user logging off) SIGHUP, the terminal gone.
constexpr int kInterrupt = 2;
constexpr int kBreak = 21;
constexpr int kHangUp = 1;

std::atomic<int> g_received{0};
// Set when the run under way has ended and cleaned up.
std::atomic<bool> g_ended{false};
static_assert(std::atomic<int>::is_always_lock_free);

BOOL WINAPI OnConsoleEvent(DWORD event) {
    const int signal = event == CTRL_C_EVENT       ? kInterrupt
                       : event == CTRL_BREAK_EVENT ? kBreak
                                                   : kHangUp;
    int none = 0;
    g_received.compare_exchange_strong(none, signal);
    // The system ends the process as soon as the handler of a closing console returns
    // (and after 5 seconds at the latest): the handler waits for the run to undo itself.
    if (signal == kHangUp) {
        using namespace std::chrono;
        const auto deadline = steady_clock::now() + milliseconds(4500);
        while (!g_ended.load() && steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(10));
    }
    return TRUE;
}

}  // namespace

CancelSignals::CancelSignals() {
    g_received.store(0);
    g_ended.store(false);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

CancelSignals::~CancelSignals() {
    g_ended.store(true);
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    // An event heard while the handler was in place does not cancel a later run.
    g_received.store(0);
}

int CancelSignals::Received() noexcept {
    return g_received.load();
}

int CancelSignals::WakeDescriptor() noexcept {
    return -1;  // the console's events reach no event loop here
}

}  // namespace tessaron
