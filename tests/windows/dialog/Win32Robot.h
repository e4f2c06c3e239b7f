// What the in-process tests of the Win32 side share: the windows that the system activates
// on the test's thread, seen and answered by a hook as an assistive tool or a test robot
// would, and a moment of the thread's messages.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/SplitterTemplate.h"
#include "frame/AppFrame.h"
#include "frame/win32/DialogWindow.h"
#include "frame/win32/SystemApi.h"
#include "frame/win32/Text.h"
#include "messages/Catalogue.h"

#include <commctrl.h>

namespace tessaron::test {

// A box as it showed: its icon's kind and its text.
enum class Icon { None, Exclamation, Stop, Other };
struct SeenBox {
    Icon icon;
    std::string text;
    bool topmost;
    friend bool operator==(const SeenBox&, const SeenBox&) = default;
};

inline void PrintTo(const SeenBox& box, std::ostream* os) {
    *os << "{icon " << static_cast<int>(box.icon) << ", \"" << box.text << "\"}";
}

inline SeenBox Warning(MessageId id) {
    return {Icon::Exclamation, MessageOf(id).text, false};
}

inline std::wstring ClassName(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

inline std::string WindowText(HWND hwnd) {
    wchar_t text[1024] = {};
    GetWindowTextW(hwnd, text, 1024);
    return frame::win32::Utf8(text);
}

// A path as a user types it on Windows, and as the system's choosers give it back.
inline std::string Backslashed(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// The file name field of the system's file dialogs (the open, save and folder choosers), in
// its two forms: an edit, or a combo box that holds one; nullptr for another window.
inline HWND ChooserNameField(HWND window) {
    constexpr int kFileNameEdit = 1152;
    constexpr int kFileNameCombo = 1148;
    if (HWND edit = GetDlgItem(window, kFileNameEdit)) return edit;
    return GetDlgItem(window, kFileNameCombo);
}

// Answers a system file dialog: `path` typed into its name field and OK pressed, or Cancel
// when `path` is empty.
inline void AnswerChooser(HWND chooser, const std::string& path) {
    int button = frame::IDCANCEL;
    if (!path.empty()) {
        const std::wstring wide = frame::win32::Wide(path);
        SendMessageW(ChooserNameField(chooser), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(wide.c_str()));
        button = frame::IDOK;
    }
    PostMessageW(chooser, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(chooser, button)));
}

// The windows that the system activates on this thread, seen by a CBT hook: message boxes
// are recorded (and shown to `onBox` first) and answered, dialogs of ours handed to
// `onDialog`, the progress window to `onProgress`, the system's file dialogs to
// `onChooser` (cancelled without one). Each answer is posted, so that it arrives once the
// window's own loop runs.
class Robot {
public:
    Robot() {
        s_robot = this;
        m_hook = SetWindowsHookExW(WH_CBT, &Robot::Hook, nullptr, GetCurrentThreadId());
    }
    ~Robot() {
        if (m_hook) UnhookWindowsHookEx(m_hook);
        s_robot = nullptr;
    }
    Robot(const Robot&) = delete;
    Robot& operator=(const Robot&) = delete;

    std::vector<SeenBox> boxes;
    std::deque<int> answers;  // IDYES or IDNO for the Yes/No boxes in turn; IDNO after
    std::function<void(frame::win32::DialogWindow&)> onDialog;
    std::function<void(HWND)> onProgress;
    std::function<void(HWND)> onChooser;
    std::vector<int> dialogsSeen;
    std::vector<std::string> choosersSeen;  // their captions
    // Runs while a message box shows, once it is recorded and before it is answered.
    std::function<void(HWND)> onBox;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_ACTIVATE && s_robot) s_robot->Activated(reinterpret_cast<HWND>(wParam));
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    // A window can be activated before its initialisation has ended (a dialog that takes
    // the focus while hidden, a box made topmost): it is looked at once the thread's
    // loop, its own modal loop by then, runs again.
    void Activated(HWND window) {
        if (window == m_handled || window == m_pending) return;
        m_pending = window;
        SetTimer(nullptr, 0, 0, &Robot::Later);
    }
    static void CALLBACK Later(HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        if (!s_robot || !s_robot->m_pending) return;
        HWND window = s_robot->m_pending;
        s_robot->m_pending = nullptr;
        if (IsWindow(window)) s_robot->Seen(window);
    }

    void Seen(HWND window) {
        if (m_handled == window) return;
        if (frame::win32::DialogWindow* dialog = frame::win32::DialogWindow::FromHandle(window)) {
            if (dialog->Behaviour().TemplateId() == dialogs::IDD_SPLITTER_DIALOG) return;
            m_handled = window;
            dialogsSeen.push_back(dialog->Behaviour().TemplateId());
            if (onDialog) onDialog(*dialog);
            return;
        }
        if (ClassName(window) != L"#32770") return;
        if (FindWindowExW(window, nullptr, PROGRESS_CLASSW, nullptr)) {
            m_handled = window;
            if (onProgress) onProgress(window);
            return;
        }
        // Looked at before the boxes: a file dialog's labels have the box text's identifier.
        if (ChooserNameField(window) && GetDlgItem(window, frame::IDOK)) {
            m_handled = window;
            choosersSeen.push_back(WindowText(window));
            if (onChooser) {
                onChooser(window);
            } else {
                AnswerChooser(window, "");
            }
            return;
        }
        HWND text = GetDlgItem(window, 0xFFFF);
        if (!text) return;
        m_handled = window;
        boxes.push_back({IconOf(window), WindowText(text),
                         (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0});
        if (onBox) onBox(window);
        int answer = frame::IDOK;
        if (GetDlgItem(window, IDYES)) {
            answer = answers.empty() ? IDNO : answers.front();
            if (!answers.empty()) answers.pop_front();
        }
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, answer)));
    }

    static Icon IconOf(HWND box) {
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (ClassName(child) != L"Static") continue;
            const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
            if (!icon) continue;
            if (icon == LoadIconW(nullptr, IDI_EXCLAMATION)) return Icon::Exclamation;
            if (icon == LoadIconW(nullptr, IDI_HAND)) return Icon::Stop;
            return Icon::Other;
        }
        return Icon::None;
    }

    static inline Robot* s_robot = nullptr;
    HHOOK m_hook = nullptr;
    HWND m_handled = nullptr;
    HWND m_pending = nullptr;
};

// Ends a test that waits too long for a modal window of the system: once `limit` has
// passed, every dialog of the thread that made the guard is cancelled; if the thread is
// still held a while later, the process ends with a failure instead of hanging.
class Deadline {
public:
    explicit Deadline(std::chrono::seconds limit) : m_thread(GetCurrentThreadId()) {
        m_watch = std::thread([this, limit] {
            std::unique_lock lock(m_mutex);
            if (m_done.wait_for(lock, limit, [this] { return m_over; })) return;
            std::fprintf(stderr, "a window was still open after %lld s: cancelled\n",
                         static_cast<long long>(limit.count()));
            expired = true;
            EnumThreadWindows(m_thread, &Deadline::Cancel, 0);
            if (m_done.wait_for(lock, std::chrono::seconds(20), [this] { return m_over; })) return;
            std::fprintf(stderr, "the test's thread is held: the test ends\n");
            std::fflush(stderr);
            std::_Exit(1);
        });
    }
    ~Deadline() {
        {
            const std::lock_guard lock(m_mutex);
            m_over = true;
        }
        m_done.notify_all();
        m_watch.join();
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    std::atomic<bool> expired{false};

private:
    static BOOL CALLBACK Cancel(HWND window, LPARAM) {
        if (ClassName(window) == L"#32770")
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(frame::IDCANCEL, BN_CLICKED), 0);
        return TRUE;
    }

    DWORD m_thread;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_over = false;
    std::thread m_watch;
};

// Makes a plain window first, waiting for it (bounded, 30 s), before a test makes its
// dialogs: under load, Wine has been seen to fail the first dialog of a program when it is
// the program's first window (ERROR_INVALID_WINDOW_HANDLE), and a plain window made first
// has kept that from happening.
inline bool DesktopReady() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        if (HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                         GetModuleHandleW(nullptr), nullptr)) {
            DestroyWindow(probe);
            return true;
        }
        if (std::chrono::steady_clock::now() > end) return false;
        std::fprintf(stderr, "no window could be made (error %lu): tried again\n", GetLastError());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

// The application object of the tests: the title, no commands of its own.
class TestApp : public frame::AppFrame {
public:
    const std::string& Title() const override { return m_title; }
    bool OnCmdMsg(int /*id*/) override { return false; }

private:
    std::string m_title = "Tessaron";
};

// Runs the thread's messages for a moment, so that posted answers and timers arrive.
inline void Settle(std::chrono::milliseconds span = std::chrono::milliseconds(50)) {
    const auto end = std::chrono::steady_clock::now() + span;
    MSG msg{};
    do {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
}

}  // namespace tessaron::test
