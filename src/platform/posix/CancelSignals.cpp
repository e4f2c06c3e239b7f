#include "platform/CancelSignals.h"

#include <signal.h>

#include <atomic>
#include <csignal>

namespace tessaron {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Written by the handler, read by the command; lock-free, so safe in a handler.
std::atomic<int> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free);

struct sigaction g_previous[std::size(kSignals)];

extern "C" void OnCancelSignal(int signal) {
    int none = 0;
    g_received.compare_exchange_strong(none, signal);
}

}  // namespace

CancelSignals::CancelSignals() {
    g_received.store(0);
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
}

int CancelSignals::Received() noexcept {
    return g_received.load();
}

}  // namespace tessaron
