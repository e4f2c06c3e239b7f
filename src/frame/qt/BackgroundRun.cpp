#include "frame/BackgroundRun.h"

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
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "frame/Dialog.h"
#include "frame/ProgressView.h"
#include "frame/qt/Accessibility.h"
#include "frame/qt/DialogWindow.h"
#include "frame/qt/ProgressWindow.h"
#include "split/TransferRate.h"

namespace tessaron::frame {

namespace {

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
// owner and its controls while a run goes on, the actions of assistive tools included;
// the run's message boxes and the progress window are windows of their own and take input
// as usual.
class InputBlocker : public QObject {
public:
    explicit InputBlocker(QWidget& window) : m_window(window) {
        qApp->installEventFilter(this);
        qt::HoldInput(m_window, true);
    }
    ~InputBlocker() override {
        qt::HoldInput(m_window, false);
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

// The working thread's side of one run: its last report, copied out for the window, and
// the user's cancel.
class SharedSide : public RunSide {
public:
    SharedSide(QObject& context, qt::ProgressWindow& window)
        : m_context(context), m_window(window) {}

    bool Report(const RunProgress& where) override {
        {
            const std::lock_guard lock(m_mutex);
            m_latest = where;
        }
        return !cancel.load();
    }

    void OnUiThread(const std::function<void()>& work, bool windowAway) override {
        std::exception_ptr failure;
        QMetaObject::invokeMethod(
            &m_context,
            [&] {
                if (windowAway) {
                    windowHeld = true;
                    m_window.CloseForGood();
                }
                try {
                    work();
                } catch (...) {
                    failure = std::current_exception();
                }
                if (windowAway) windowHeld = false;
            },
            Qt::BlockingQueuedConnection);
        if (failure) std::rethrow_exception(failure);
    }

    std::optional<RunProgress> Latest() {
        const std::lock_guard lock(m_mutex);
        return m_latest;
    }

    std::atomic<bool> cancel{false};
    bool windowHeld = false;  // on the dialog's thread only

private:
    QObject& m_context;
    qt::ProgressWindow& m_window;
    std::mutex m_mutex;
    std::optional<RunProgress> m_latest;  // under m_mutex
};

// The runs under way, innermost last; on the dialog's thread only.
std::vector<SharedSide*> g_runs;

// Keeps a run in g_runs while it lasts.
class RunListed {
public:
    explicit RunListed(SharedSide& side) : m_side(side) { g_runs.push_back(&side); }
    ~RunListed() { std::erase(g_runs, &m_side); }
    RunListed(const RunListed&) = delete;
    RunListed& operator=(const RunListed&) = delete;

private:
    SharedSide& m_side;
};

}  // namespace

void BackgroundRun::Execute(const std::function<void(RunSide& side)>& work) {
    QWidget& owner = qt::DialogWindow::Of(m_owner);
    qt::ProgressWindow window(&owner);
    SharedSide side(owner, window);
    QObject::connect(&window, &qt::ProgressWindow::cancelRequested,
                     [&side] { side.cancel = true; });
    const RunListed listed(side);

    InputBlocker blocker(owner);
    QEventLoop loop;
    std::atomic<bool> finished{false};
    std::exception_ptr failure;

    QElapsedTimer clock;
    clock.start();
    bool windowShown = false;
    QTimer refresh;
    refresh.setInterval(static_cast<int>(kProgressRefresh.count()));
    ProgressPacing pacing;
    QObject::connect(&refresh, &QTimer::timeout, [&] {
        const std::optional<RunProgress> latest = side.Latest();
        if (!latest || side.windowHeld || finished) return;
        const std::chrono::milliseconds lasted(clock.elapsed());
        const ProgressPacing::Look look = pacing.At(lasted, window.isVisible());
        if (look.lines) window.ShowProgress(*latest);
        if (look.rate) window.ShowRate(EstimateRate(latest->bytesDone, latest->bytesTotal, lasted));
        if (look.open) {
            windowShown = true;
            window.show();
            window.CancelButton()->setFocus();
        }
    });
    refresh.start();

    std::thread worker([&] {
        try {
            work(side);
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    // Once the application is quitting, every new event loop returns at once, so a loop that
    // ended early is not entered again: the events are processed here until the working
    // thread ends, since it may still need this one for its form, messages and cursor.
    while (!finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    worker.join();
    refresh.stop();
    window.CloseForGood();
    // Once the window has shown, the main window takes the keyboard back (also after a
    // message that followed it), and a screen reader says where the user is.
    if (windowShown) qt::ReturnKeyboardTo(owner);

    if (failure) std::rethrow_exception(failure);
}

void CancelEveryRun() {
    for (SharedSide* side : g_runs) side->cancel = true;
}

}  // namespace tessaron::frame
