#pragma once

#include <memory>
#include <optional>
#include <string>

namespace tessaron::frame {

class Dialog;

// What a dialog paints on its own background, besides its controls.
class Canvas {
public:
    virtual ~Canvas() = default;
    // `text` centred across the window, the top of its character cell `top` pixels from the
    // top of the client area, in bold italic type whose cell is at most `cellHeight` pixels.
    virtual void DrawTitle(const std::string& text, int top, int cellHeight) = 0;
};

// The window of one dialog, as a side of the framework (Qt on Linux, Win32 on Windows)
// makes it from the dialog's template. The dialog reaches its controls only through this,
// by identifier; the side calls the dialog's hooks and its dispatch (Dialog::OnCommand,
// Dialog::SendSysCommand, Dialog::Paint, Dialog::OnDropFile) when the user acts.
class Window {
public:
    virtual ~Window() = default;

    // Makes the controls of the dialog's template. Called once, before OnInitDialog.
    virtual void CreateControls() = 0;
    // Gives the focus to the first tab stop in template order, and places the window
    // (centred on the screen). Called once after OnInitDialog.
    virtual void FocusFirstTabStop() = 0;
    virtual void Place() = 0;
    // Shows the window modally until EndModal; returns the end result.
    virtual int RunModal() = 0;
    // Ends the modal run (or hides a window shown without one) with `result`.
    virtual void EndModal(int result) = 0;

    // The controls, by identifier; a missing identifier does nothing (reads give empty
    // text and -1).
    virtual bool HasItem(int id) const = 0;
    virtual std::string ItemText(int id) const = 0;
    // Replaces the text; an edit shows it from its start.
    virtual void SetItemText(int id, const std::string& text) = 0;
    // The automatic radio buttons of the group that holds control `firstId`, counted from 0:
    // the position of the checked one (-1 for none), and checking one (a position outside
    // the group clears them all).
    virtual int CheckedRadio(int firstId) const = 0;
    virtual void CheckRadio(int firstId, int position) = 0;
    virtual bool IsItemEnabled(int id) const = 0;
    virtual void EnableItem(int id, bool enabled) = 0;
    virtual bool IsItemReadOnly(int id) const = 0;
    virtual void SetItemReadOnly(int id, bool readOnly) = 0;
    // Gives control `id` the focus; `selectAll` selects its whole text (an edit).
    virtual void FocusItem(int id, bool selectAll) = 0;
    // The identifier of the control with the focus; 0 when none of the dialog's has it.
    virtual int FocusedItem() const = 0;
    // An edit shows its text on the window's background, as a label does.
    virtual void SetItemTransparent(int id) = 0;

    // The window: its icon (a resource number), whether it takes the user's input now (no
    // run holds it and no other modal window blocks it), and the keyboard back after a
    // window over it closed: `sayFocus` makes a screen reader say the focused control even
    // where the desktop would not.
    virtual void SetIcon(int resourceId) = 0;
    virtual bool TakesInput() const = 0;
    virtual void TakeKeyboardBack(bool sayFocus) = 0;
    // Tells a screen reader `text` at the focus, without showing anything.
    virtual void AnnounceAtFocus(const std::string& text) = 0;
    // Files dropped on the window reach Dialog::OnDropFile from now on.
    virtual void AcceptDroppedFiles() = 0;

    // The window menu: a separator, an entry with its command (sent to OnSysCommand), and
    // the check mark of a checkable entry.
    virtual void AppendMenuSeparator() = 0;
    virtual void AppendMenuEntry(unsigned id, const std::string& text, bool checkable) = 0;
    virtual void CheckMenuEntry(unsigned id, bool checked) = 0;
    virtual bool IsMenuEntryChecked(unsigned id) const = 0;
};

// Made by the side that the build links: the window of `dialog`, owned by `owner` (none:
// the running main window, or no owner at all).
std::unique_ptr<Window> MakeWindow(Dialog& dialog, Dialog* owner);

}  // namespace tessaron::frame
