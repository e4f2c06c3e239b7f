#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

#include "split/SplitProgress.h"

namespace tessaron::test {

// Holds a run at its `at`-th report (counted from 1) until the test opens the gate, so that
// the run lasts as long as the test needs; the wait is bounded (20 s).
class RunGate {
public:
    explicit RunGate(std::size_t at) : m_at(at) {}

    // Called at each report, on the run's thread.
    void Pass() {
        std::unique_lock lock(m_mutex);
        if (++m_reports == m_at)
            m_opened.wait_for(lock, std::chrono::seconds(20), [this] { return m_open; });
    }
    // Whether the run has come to its `at`-th report: it is held there until Open.
    bool Reached() {
        const std::lock_guard lock(m_mutex);
        return m_reports >= m_at;
    }
    void Open() {
        {
            const std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }

private:
    std::size_t m_at;
    std::mutex m_mutex;
    std::condition_variable m_opened;
    std::size_t m_reports = 0;
    bool m_open = false;
};

// An observer of a run (a split's or the receiving side's; link the module of the one used)
// whose every report passes the gate, then lets the run go on.
template <class Observer, class Report>
class GatedObserver : public Observer, public RunGate {
public:
    using RunGate::RunGate;
    ProgressAnswer OnProgress(const Report&) override {
        Pass();
        return ProgressAnswer::Continue;
    }
};

}  // namespace tessaron::test
