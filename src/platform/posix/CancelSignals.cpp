#include "platform/CancelSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace tessaron {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Written by the handler, read by the command; lock-free, so safe in a handler.
std::atomic<int> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free);

struct sigaction g_previous[std::size(kSignals)];

// The pipe whose read end wakes an event loop: the handler writes one byte to it for the
// first signal. Both ends do not block, so a full pipe never holds the handler.
// Set before the handlers are installed and closed after they are gone.
int g_wake[2] = {-1, -1};

extern "C" void OnCancelSignal(int signal) {
    int none = 0;
    if (g_received.compare_exchange_strong(none, signal) && g_wake[1] >= 0) {
        // write() may change errno, which the code the signal interrupted may be reading.
        const int saved = errno;
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(g_wake[1], &byte, 1);
        errno = saved;
    }
}

}  // namespace

CancelSignals::CancelSignals() {
    g_received.store(0);
    if (::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
    struct sigaction action {};
    action.sa_handler = OnCancelSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], nullptr, &g_previous[i]);
        // A signal ignored by whoever started us (nohup ignores SIGHUP) stays ignored.
        if (g_previous[i].sa_handler != SIG_IGN) ::sigaction(kSignals[i], &action, nullptr);
    }
}

CancelSignals::~CancelSignals() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    // A signal heard while these handlers were in place does not cancel a later run.
    g_received.store(0);
    for (int& end : g_wake) {
        if (end >= 0) ::close(end);
        end = -1;
    }
}

int CancelSignals::Received() noexcept {
    return g_received.load();
}

int CancelSignals::WakeDescriptor() noexcept {
    return g_wake[0];
}

}  // namespace tessaron
