// The main dialog through the Win32 side of the framework, in this process, as the dialog
// cases drive it: the real windows of the system's dialog manager, driven as an assistive
// tool drives them, by window messages (a click is BM_CLICK, typing is WM_CHAR into the
// focused edit, a menu command is WM_SYSCOMMAND, a file from outside is WM_DROPFILES), the
// message boxes, the About box, the join window and the progress window answered by the
// Robot as the system activates each, and what a screen reader is told heard through the
// system's accessibility events.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DialogCases.h"
#include "Win32Robot.h"
#include "dialogs/SplitterDialog.h"
#include "frame/win32/DialogWindow.h"
#include "frame/win32/SystemApi.h"
#include "split/SplitProgress.h"

namespace tessaron::test {

class Win32Driver : public cases::Driver {
public:
    // The main dialog as the program starts it, shown, its choosers scripted.
    Win32Driver();
    ~Win32Driver() override;

    HWND Window() const;
    HWND Item(int id) const;
    LONG_PTR Style(int id) const;

    dialogs::SplitterDialog& Dialog() override { return *m_dialog; }
    ScriptedChooser& Chooser() override { return *m_chooser; }

    void Click(int id) override;
    // Gives edit `id` the focus, selects its text, and sends each character as WM_CHAR.
    void Type(int id, const std::string& text) override;
    void SysCommand(unsigned id) override;
    // Drops the file on the dialog: WM_DROPFILES with the shell's record of one file.
    void OpenFromOutside(const std::string& path) override;
    void QueueAnswer(MessageAnswer answer) override;
    // The split's reports wait, from the `reports`th on, until the robot has pressed the
    // progress window's cancel: the window shows half a second into a run.
    void CancelRunAfterReports(int reports) override;
    void Settle() override;

    std::string Text(int id) const override;
    int Focused() const override;
    // EM_GETSEL: the selection runs from 0 to the text's end.
    bool WholeTextSelected(int id) const override;
    bool IsReadOnly(int id) const override;
    bool IsChecked(int id) const override;
    std::vector<cases::MenuEntry> MenuEntries() const override;
    bool ShowsIcon(int resourceId) const override;
    bool TakesDrops() const override;
    // The cursor that the dialog sets when the pointer is over it (WM_SETCURSOR).
    bool WaitCursorShown() const override;
    std::vector<cases::ShownBox> Boxes() const override { return m_boxes; }
    std::vector<std::string> Announced() const override { return m_announced; }
    std::vector<int> ModalsRun() const override { return robot.dialogsSeen; }
    bool ChecksumsRemembered() const override;

    // The dialog is enabled and active, a control of it focused.
    std::optional<bool> HasKeyboard() const override;
    std::optional<bool> ReportedFromAnotherThread() const override;
    std::optional<frame::HelpContext> HelpNow() const override;

    Robot robot;
    std::map<int, std::string> fieldsSeen;  // what a Win32 case saw of another window

private:
    // Hears every report of a split on the copying thread; holds one back while a cancel
    // is due and has not been pressed.
    class RunWatch : public SplitProgress {
    public:
        ProgressAnswer OnProgress(const SplitProgressReport& report) override;

        DWORD dialogThread = GetCurrentThreadId();
        std::atomic<int> reports{0};
        std::atomic<bool> fromAnotherThread{false};
        int cancelAfter = -1;
        std::atomic<bool> cancelPressed{false};
    };

    static void CALLBACK Heard(HWINEVENTHOOK hook, DWORD event, HWND hwnd, LONG object, LONG child,
                               DWORD thread, DWORD time);
    void BoxShown(HWND box);
    void DialogShown(frame::win32::DialogWindow& dialog);
    void ProgressShown(HWND progress);

    TestApp m_app;
    ScriptedChooser* m_chooser = nullptr;
    RunWatch m_watch;
    std::vector<cases::ShownBox> m_boxes;
    std::vector<std::string> m_announced;
    HWINEVENTHOOK m_listener = nullptr;
    std::optional<dialogs::SplitterDialog> m_dialog;
};

}  // namespace tessaron::test
