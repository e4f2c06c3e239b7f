/*
 * Runs a piece of work on a second thread while the calling thread keeps its windows alive and
 * shows the progress. The worker leaves its latest report under a mutex and learns from the answer
 * whether to stop; the calling thread wakes on the worker's event, on input or on a timeout,
 * serves work handed to it, pumps messages and then refreshes the progress window. The worker
 * blocks while its handed-over work runs. An exception on either side is carried across as an
 * exception_ptr and thrown again where the other side waits.
 */
#include "frame/BackgroundRun.h"

#include "frame/win32/SystemApi.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "frame/AppFrame.h"
#include "frame/Dialog.h"
#include "frame/ProgressView.h"
#include "frame/win32/DialogWindow.h"
#include "frame/win32/Text.h"
#include "messages/Catalogue.h"
#include "split/TransferRate.h"

namespace tessaron::frame {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLineId = 101;
constexpr int kRateId = 102;
constexpr int kBarId = 103;

// The progress window: modeless, owned by the dialog of the run; the part line, the rate
// line, the bar and "Отмена" (IDCANCEL, which Esc and the close box give too).
class ProgressWindow {
public:
    // The window is created hidden and stays so until Open. If creation fails, m_hwnd stays null,
    // the methods do nothing and the run goes on without a window.
    ProgressWindow(HWND owner, std::atomic<bool>& cancel) : m_cancel(cancel) {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&classes);
        const std::wstring title = win32::Wide(AppTitle());
        m_hwnd = CreateWindowExW(WS_EX_DLGMODALFRAME, L"#32770", title.c_str(),
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT,
                                 400, 150, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!m_hwnd) return;
        // Procedure reads this pointer at each message, so it must be in place before the
        // procedure is swapped in.
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ProgressWindow::Procedure)));
        HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        const auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD style, int id, int x,
                               int y, int cx, int cy) {
            HWND item = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy,
                                        m_hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                        GetModuleHandleW(nullptr), nullptr);
            // A stock font needs no deletion, and the window is still hidden, so no redraw is
            // asked for.
            SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            return item;
        };
        m_line = child(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, kLineId, 12, 10, 370, 18);
        m_rate = child(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, kRateId, 12, 30, 370, 18);
        m_bar = child(PROGRESS_CLASSW, L"", 0, kBarId, 12, 52, 370, 18);
        SendMessageW(m_bar, PBM_SETRANGE32, 0, kBarSteps);
        const std::wstring cancelText = win32::Wide(MessageOf(MessageId::ProgressCancel).text);
        m_button = child(L"BUTTON", cancelText.c_str(), BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 150,
                         80, 90, 24);
        const std::wstring barName = win32::Wide(MessageOf(MessageId::ProgressBarName).text);
        SetWindowTextW(m_bar, barName.c_str());
    }
    ~ProgressWindow() {
        // Destruction sends messages through Procedure, which still needs m_previous, so the
        // window goes while the members exist.
        if (m_hwnd) DestroyWindow(m_hwnd);
    }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    HWND Handle() const { return m_hwnd; }

    // Where the run is: its part line and bar.
    void ShowProgress(const RunProgress& where) {
        if (!m_hwnd) return;
        const ProgressView view = ViewOf(where);
        const std::wstring line = win32::Wide(view.line);
        if (line != m_lineText) {
            m_lineText = line;
            SetWindowTextW(m_line, line.c_str());
            // A screen reader hears a new part line, at most once a second.
            const Clock::time_point now = Clock::now();
            // A line that changes sooner is shown without being announced. With an interval of one
            // second, new lines at 0, 0.4 and 1.1 seconds are announced at the first and the
            // third.
            if (now - m_lineSaid >= kSayLineEvery) {
                m_lineSaid = now;
                NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, m_line, OBJID_CLIENT, CHILDID_SELF);
            }
        }
        SendMessageW(m_bar, PBM_SETPOS, static_cast<WPARAM>(view.barSteps), 0);
    }

    // The run's rate and the time left, empty while the rate is unknown.
    void ShowRate(const std::optional<TransferRate>& rate) {
        if (!m_hwnd) return;
        const std::wstring rateText = rate ? win32::Wide(RateText(*rate)) : std::wstring();
        if (rateText != m_rateText) {
            m_rateText = rateText;
            SetWindowTextW(m_rate, rateText.c_str());
        }
    }

    void Open() {
        // A window already showing is left alone, so a repeated call neither moves it back nor
        // takes the focus again.
        if (!m_hwnd || IsWindowVisible(m_hwnd)) return;
        RECT frame{};
        RECT owner{};
        GetWindowRect(m_hwnd, &frame);
        HWND ownerWindow = GetWindow(m_hwnd, GW_OWNER);
        if (ownerWindow && GetWindowRect(ownerWindow, &owner)) {
            // Centred over the owner: an owner from 100 to 900 and a frame 400 wide give 100 +
            // (800 - 400) / 2 = 300. A narrower owner is overhung equally on both sides.
            const int x =
                owner.left + ((owner.right - owner.left) - (frame.right - frame.left)) / 2;
            const int y = owner.top + ((owner.bottom - owner.top) - (frame.bottom - frame.top)) / 2;
            SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
        ShowWindow(m_hwnd, SW_SHOW);
        SetFocus(m_button);
        shown = true;
    }
    void Hide() {
        if (m_hwnd) ShowWindow(m_hwnd, SW_HIDE);
    }

    // Set by Open and kept after Hide: Execute reads it at the end to decide whether the dialog
    // must take the keyboard back.
    bool shown = false;

private:
    // Both ways to cancel only set the flag and stop the message here; the rest goes on to the
    // dialog class's own procedure.
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<ProgressWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
            self->m_cancel = true;  // the run ends at its next report; the window stays
            EnableWindow(self->m_button, FALSE);
            return 0;
        }
        // The default handling does not see the close request, so the window lives until its
        // object destroys it.
        if (message == WM_CLOSE) {
            self->m_cancel = true;
            return 0;
        }
        return CallWindowProcW(self->m_previous, hwnd, message, wParam, lParam);
    }

    std::atomic<bool>& m_cancel;
    HWND m_hwnd = nullptr;
    HWND m_line = nullptr;
    HWND m_rate = nullptr;
    HWND m_bar = nullptr;
    HWND m_button = nullptr;
    WNDPROC m_previous = nullptr;
    std::wstring m_lineText;
    std::wstring m_rateText;
    Clock::time_point m_lineSaid{};
};

// The working thread's side of a run: its last report, the user's cancel, and the work
// that it hands to the dialogs' thread, which the run's loop takes from the queue.
class SharedSide : public RunSide {
public:
    explicit SharedSide(DWORD uiThread) : m_uiThread(uiThread) {
        // An auto-reset event: several signals before one wait merge into a single wake, which is
        // enough because Serve empties the whole queue.
        m_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    }
    ~SharedSide() override {
        if (m_wake) CloseHandle(m_wake);
    }
    SharedSide(const SharedSide&) = delete;
    SharedSide& operator=(const SharedSide&) = delete;

    // Overwrites the previous report instead of queueing, so a fast worker never waits for the
    // display. False tells the work to stop.
    bool Report(const RunProgress& where) override {
        {
            const std::lock_guard lock(m_mutex);
            m_latest = where;
        }
        return !cancel.load();
    }

    void OnUiThread(const std::function<void()>& work, bool windowAway) override {
        // On the dialogs' thread the work runs at once: queued, it would wait for a loop that this
        // very call is holding up.
        if (GetCurrentThreadId() == m_uiThread) {
            work();
            return;
        }
        // The task lives on this stack and the queue holds only its address, which is sound
        // because this call does not return before done is set.
        Task task{&work, windowAway, false, nullptr};
        std::unique_lock lock(m_mutex);
        m_tasks.push_back(&task);
        SetEvent(m_wake);
        m_changed.wait(lock, [&] { return task.done; });
        lock.unlock();
        if (task.failure) std::rethrow_exception(task.failure);
    }

    // Runs what the working thread has handed over (on the dialogs' thread).
    void Serve(ProgressWindow& window) {
        for (;;) {
            Task* task = nullptr;
            {
                // The lock covers only the queue, not the work, so Report and Latest do not block
                // while the work runs.
                const std::lock_guard lock(m_mutex);
                if (m_tasks.empty()) return;
                task = m_tasks.front();
                m_tasks.pop_front();
            }
            if (task->windowAway) {
                windowHeld = true;
                window.Hide();
            }
            try {
                (*task->work)();
            } catch (...) {
                // An exception must not leave this loop, or done would stay false and the worker
                // would wait for ever; OnUiThread throws it again on the worker's side.
                task->failure = std::current_exception();
            }
            windowHeld = false;
            // Setting done under the mutex keeps the waiting thread from missing the wake. Once
            // the lock is released the task may be gone with its caller's stack, so it must not be
            // touched after that.
            const std::lock_guard lock(m_mutex);
            task->done = true;
            m_changed.notify_all();
        }
    }

    // Empty until the first report.
    std::optional<RunProgress> Latest() {
        const std::lock_guard lock(m_mutex);
        return m_latest;
    }
    void Finish() {
        // The flag goes first, so that the loop woken by the event already sees it.
        finished = true;
        SetEvent(m_wake);
    }
    HANDLE Wake() const { return m_wake; }

    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    bool windowHeld = false;  // on the dialogs' thread only

private:
    struct Task {
        const std::function<void()>* work;
        bool windowAway;
        bool done = false;
        std::exception_ptr failure;
    };

    DWORD m_uiThread;
    HANDLE m_wake = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Task*> m_tasks;
    std::optional<RunProgress> m_latest;
};

}  // namespace

// Must be called on the thread of the owner dialog, which it takes as the dialogs' thread. It
// returns only after the work has ended, and throws the work's exception after the owner is
// enabled again.
void BackgroundRun::Execute(const std::function<void(RunSide& side)>& work) {
    HWND owner = win32::DialogWindow::Of(m_owner).Handle();
    // Declared before the window, which refers to its cancel flag and so must be destroyed first.
    SharedSide side(GetCurrentThreadId());
    ProgressWindow window(owner, side.cancel);
    // The owner takes no input while the run goes on: the system drops the mouse and the
    // keyboard on a disabled window, and an assistive tool's click finds it not taking input.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);

    // Written by the worker before it ends and read only after the join, so it needs no lock.
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work(side);
        } catch (...) {
            failure = std::current_exception();
        }
        side.Finish();
    });

    const Clock::time_point start = Clock::now();
    ProgressPacing pacing;
    HANDLE wake = side.Wake();
    bool quit = false;
    while (!side.finished) {
        // The timeout lets the progress move when nothing else happens. The wait reports only
        // input that is new since the queue was last looked at, so the loop below has to empty the
        // queue each time.
        MsgWaitForMultipleObjects(1, &wake, FALSE, static_cast<DWORD>(kProgressRefresh.count()),
                                  QS_ALLINPUT);
        side.Serve(window);
        MSG msg{};
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // A quit does not cut the run short: it is remembered here and posted again after
                // the run, for the loop outside to end on.
                quit = true;
                continue;
            }
            if (window.Handle() && IsDialogMessageW(window.Handle(), &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (side.windowHeld || side.finished) continue;
        // Before the first report there is nothing to show, so the window does not open either.
        if (const std::optional<RunProgress> latest = side.Latest()) {
            const auto lasted =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            const ProgressPacing::Look look =
                pacing.At(lasted, window.Handle() && IsWindowVisible(window.Handle()));
            if (look.lines) window.ShowProgress(*latest);
            if (look.rate) {
                // The time counts from the start of the run, including any spent on handed-over
                // work.
                window.ShowRate(EstimateRate(latest->bytesDone, latest->bytesTotal, lasted));
            }
            if (look.open) window.Open();
        }
    }
    worker.join();
    side.Serve(window);
    // Enabled before the progress window is hidden; otherwise the system would pass over the
    // disabled owner and could activate another program's window.
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    window.Hide();
    if (quit) PostQuitMessage(0);
    // Once the window has shown, the dialog takes the keyboard back and a screen reader
    // says where the user is.
    if (window.shown) m_owner.GetWindow().TakeKeyboardBack(true);
    if (failure) std::rethrow_exception(failure);
}

}  // namespace tessaron::frame
