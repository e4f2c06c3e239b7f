#pragma once

#include "frame/win32/SystemApi.h"

#include <functional>
#include <string>
#include <vector>

#include "frame/Dialog.h"
#include "frame/Window.h"

namespace tessaron::frame::win32 {

// The Win32 window of a frame::Dialog: a dialog of the system's dialog manager made from
// the in-memory form of the dialog's template (InMemoryTemplate.h), with one dialog
// procedure for every dialog, which finds the window object in the dialog's user data and
// hands the messages to the dialog's dispatch: clicks (BN_CLICKED) to OnCommand, system
// commands of the program's own to SendSysCommand, WM_PAINT to Paint, WM_DROPFILES to
// OnDropFile. The controls are the dialog manager's; the object reaches them by identifier.
class DialogWindow final : public Window {
public:
    DialogWindow(Dialog& dialog, Dialog* owner);
    ~DialogWindow() override;
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    // The window object of `dialog`, and the one behind a dialog window (nullptr for a
    // window of no dialog of ours).
    static DialogWindow& Of(const Dialog& dialog);
    static DialogWindow* FromHandle(HWND hwnd);

    // The dialog's window; nullptr before CreateControls.
    HWND Handle() const { return m_hwnd; }
    HWND Item(int id) const;
    Dialog& Behaviour() const { return m_dialog; }

    void CreateControls() override;
    void FocusFirstTabStop() override;
    void Place() override;
    int RunModal() override;
    void EndModal(int result) override;
    bool HasItem(int id) const override;
    std::string ItemText(int id) const override;
    void SetItemText(int id, const std::string& text) override;
    int CheckedRadio(int firstId) const override;
    void CheckRadio(int firstId, int position) override;
    bool IsItemEnabled(int id) const override;
    void EnableItem(int id, bool enabled) override;
    bool IsItemReadOnly(int id) const override;
    void SetItemReadOnly(int id, bool readOnly) override;
    void FocusItem(int id, bool selectAll) override;
    int FocusedItem() const override;
    void SetItemTransparent(int id) override;
    void SetIcon(int resourceId) override;
    bool TakesInput() const override;
    void TakeKeyboardBack(bool sayFocus) override;
    void AnnounceAtFocus(const std::string& text) override;
    void AcceptDroppedFiles() override;
    void AppendMenuSeparator() override;
    void AppendMenuEntry(unsigned id, const std::string& text, bool checkable) override;
    void CheckMenuEntry(unsigned id, bool checked) override;
    bool IsMenuEntryChecked(unsigned id) const override;

    // What a screen reader was last told at the focus (tests read it back).
    const std::wstring& Announced() const { return m_announced; }

private:
    static INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    static std::wstring ClassOf(HWND item);
    void PaintNow();
    void TakeDrop(HDROP drop);
    // Gives each control of the template's accessibility rows its name and description
    // for a screen reader, through the system's annotations of the control (the window
    // system would name an edit by the label before it in template order).
    void Annotate();
    // The automatic radio buttons of the group that holds control `firstId`, in order.
    std::vector<HWND> RadioGroup(int firstId) const;

    Dialog& m_dialog;
    Dialog* m_owner;
    HWND m_hwnd = nullptr;
    HICON m_shownIcon = nullptr;  // a shared resource icon: never destroyed
    HWND m_announcer = nullptr;
    std::wstring m_announced;
    std::vector<int> m_transparent;
    // The annotations' service, on a thread that the window initialised COM on.
    bool m_com = false;
    IAccPropServices* m_annotations = nullptr;
    std::vector<HWND> m_annotated;
};

// Where a minimised window draws its icon of `icon` pixels in a client area of `client`
// pixels: centred, the half rounded toward zero (30 and 32 give 0, not -1).
int IconOffset(int client, int icon);

// Runs the messages of the thread until `done` says so, giving the keyboard messages of
// `dialog` to the dialog manager and F1 to the help command. Returns false when the
// program was asked to quit (WM_QUIT, which is posted again for the outer loop).
bool PumpUntil(HWND dialog, const std::function<bool()>& done);

// Sends the help command to the main window when F1 is pressed with Shift, Ctrl and Alt
// released; true when the key was taken.
bool TakeHelpKey(const MSG& msg);

}  // namespace tessaron::frame::win32
