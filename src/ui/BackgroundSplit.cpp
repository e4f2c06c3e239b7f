#include "ui/BackgroundSplit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "ui/Accessibility.h"
#include "split/TransferRate.h"
#include "ui/ProgressWindow.h"

namespace tessaron::ui {

namespace {

// The run shows the progress window once it has lasted this long; shorter runs end
// without it.
constexpr int kShowAfterMs = 500;
// How often the user-interface thread looks at the run's progress.
constexpr int kRefreshMs = 50;

// The last report of the run, copied out of the thread that copies.
struct ProgressSnapshot {
    std::int32_t part = 0;
    std::int32_t partCount = 0;
    std::string partName;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;
};

// What both threads share for the length of one run.
struct SharedState {
    std::mutex mutex;
    std::optional<ProgressSnapshot> latest;  // under `mutex`
    std::atomic<bool> cancel{false};
};

// The observer on the copying thread: keeps the latest report for the window, lets the
// watch see it, and answers Cancel once the user asked for it.
class SharedProgress : public SplitProgress {
public:
    SharedProgress(SharedState& state, SplitProgress* watch) : m_state(state), m_watch(watch) {}

    // Every step of the copy, so that a cancel takes effect within one.
    std::uint64_t BytesBetweenReports() const override { return 0; }

    ProgressAnswer OnProgress(const SplitProgressReport& report) override {
        {
            const std::lock_guard lock(m_state.mutex);
            ProgressSnapshot& latest = m_state.latest.emplace();
            latest.part = report.part;
            latest.partCount = report.partCount;
            latest.partName = std::filesystem::path(report.partPath).filename().string();
            latest.bytesDone = report.bytesDone;
            latest.bytesTotal = report.bytesTotal;
        }
        if (m_watch && m_watch->OnProgress(report) == ProgressAnswer::Cancel)
            return ProgressAnswer::Cancel;
        return m_state.cancel.load() ? ProgressAnswer::Cancel : ProgressAnswer::Continue;
    }

private:
    SharedState& m_state;
    SplitProgress* m_watch;
};

// Runs `work` on the user-interface thread and waits for it; a failure it throws is
// thrown again on the calling thread.
void OnUiThread(QObject& context, const std::function<void()>& work) {
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure) std::rethrow_exception(failure);
}

// The form, the messages and the wait cursor of the main window, used from the copying
// thread.
class UiThreadForm : public FormExchange {
public:
    UiThreadForm(QObject& context, FormExchange& form) : m_context(context), m_form(form) {}
    bool ReadForm() override {
        bool read = false;
        OnUiThread(m_context, [&] { read = m_form.ReadForm(); });
        return read;
    }
    void WriteForm() override {
        OnUiThread(m_context, [&] { m_form.WriteForm(); });
    }

private:
    QObject& m_context;
    FormExchange& m_form;
};

class UiThreadMessages : public MessageSink {
public:
    UiThreadMessages(QObject& context, MessageSink& messages, std::function<void(bool)> showing)
        : m_context(context), m_messages(messages), m_showing(std::move(showing)) {}
    MessageAnswer ShowMessage(const Message& message, MessageKind kind) override {
        MessageAnswer answer = MessageAnswer::Ok;
        OnUiThread(m_context, [&] {
            m_showing(true);
            answer = m_messages.ShowMessage(message, kind);
            m_showing(false);
        });
        return answer;
    }

private:
    QObject& m_context;
    MessageSink& m_messages;
    std::function<void(bool)> m_showing;
};

class UiThreadCursor : public WaitCursorHost {
public:
    UiThreadCursor(QObject& context, WaitCursorHost& cursor)
        : m_context(context), m_cursor(cursor) {}
    void BeginWaitCursor() override {
        OnUiThread(m_context, [&] { m_cursor.BeginWaitCursor(); });
    }
    void EndWaitCursor() override {
        OnUiThread(m_context, [&] { m_cursor.EndWaitCursor(); });
    }

private:
    QObject& m_context;
    WaitCursorHost& m_cursor;
};

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::Close:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

// Keeps the user's input, a dropped file and the desktop's request to close away from the
// main window and its controls while a run goes on, the actions of assistive tools
// included; the run's message boxes and the progress window are windows of their own and
// take input as usual.
class InputBlocker : public QObject {
public:
    explicit InputBlocker(QWidget& window) : m_window(window) {
        qApp->installEventFilter(this);
        HoldInput(m_window, true);
    }
    ~InputBlocker() override {
        HoldInput(m_window, false);
        qApp->removeEventFilter(this);
    }
    InputBlocker(const InputBlocker&) = delete;
    InputBlocker& operator=(const InputBlocker&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!IsUserInput(event->type())) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != &m_window) return false;
        event->ignore();
        return true;
    }

private:
    QWidget& m_window;
};

}  // namespace

BackgroundSplit::BackgroundSplit(QWidget& owner, FormExchange& form, MessageSink& messages,
                                 WaitCursorHost& cursor, SplitProgress* watch)
    : m_owner(owner), m_form(form), m_messages(messages), m_cursor(cursor), m_watch(watch) {}

SplitOutcome BackgroundSplit::Execute(const Run& run) {
    SharedState state;
    ProgressWindow window(&m_owner);
    QObject::connect(&window, &ProgressWindow::cancelRequested, [&state] { state.cancel = true; });
    bool messageShowing = false;
    const auto showing = [&](bool on) {
        messageShowing = on;
        if (on) window.CloseForGood();
    };

    SharedProgress progress(state, m_watch);
    UiThreadForm form(m_owner, m_form);
    UiThreadMessages messages(m_owner, m_messages, showing);
    UiThreadCursor cursor(m_owner, m_cursor);

    InputBlocker blocker(m_owner);
    QEventLoop loop;
    std::atomic<bool> finished{false};
    SplitOutcome outcome = SplitOutcome::Done;
    std::exception_ptr failure;

    QElapsedTimer clock;
    clock.start();
    QTimer refresh;
    refresh.setInterval(kRefreshMs);
    QObject::connect(&refresh, &QTimer::timeout, [&] {
        std::optional<ProgressSnapshot> latest;
        {
            const std::lock_guard lock(state.mutex);
            latest = state.latest;
        }
        if (!latest || messageShowing || finished) return;
        window.ShowProgress(latest->part, latest->partCount, latest->partName, latest->bytesDone,
                            latest->bytesTotal);
        window.ShowRate(EstimateRate(latest->bytesDone, latest->bytesTotal,
                                     std::chrono::milliseconds(clock.elapsed())));
        if (!window.isVisible() && clock.elapsed() >= kShowAfterMs) {
            window.show();
            window.CancelButton()->setFocus();
        }
    });
    refresh.start();

    std::thread worker([&] {
        try {
            outcome = run(form, messages, cursor, progress);
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    // Once the application is quitting, every new event loop returns at once, so a loop that
    // ended early is not entered again: the events are processed here until the copying
    // thread ends, since it may still need this one for its form, messages and cursor.
    while (!finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    worker.join();
    refresh.stop();
    window.CloseForGood();

    if (failure) std::rethrow_exception(failure);
    return outcome;
}

}  // namespace tessaron::ui
