// What the in-process tests of the Win32 side share: the windows that the system activates
// on the test's thread, seen and answered by a hook as an assistive tool or a test robot
// would, and a moment of the thread's messages.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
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

// The windows that the system activates on this thread, seen by a CBT hook: message boxes
// are recorded and answered, dialogs of ours handed to `onDialog`, the progress window to
// `onProgress`. Each answer is posted, so that it arrives once the window's own loop runs.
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
    std::vector<int> dialogsSeen;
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
