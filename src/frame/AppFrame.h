#pragma once

#include <exception>
#include <string>

#include "frame/CommandIds.h"

namespace tessaron::frame {

class Dialog;

// What the dispatch was handling when a handler let a failure escape.
enum class MessageType {
    Create,      // creating a window
    Paint,       // painting a window
    Command,     // a command: a control's notification, a menu entry, a key command
    SysCommand,  // a command of the title bar menu or the close box
    Other,
};

// Where a command came from: a control of a dialog, or no control (a menu entry or a
// key such as F1).
enum class CommandSource { Control, NoControl };

struct DispatchMessage {
    MessageType type = MessageType::Other;
    int id = 0;  // the command or system command identifier
    CommandSource source = CommandSource::NoControl;
};

// The application object as the dialogs see it: exactly one exists while the program
// runs. It owns the title, the main window, the commands that no window handles, and the
// report of a failure that escapes a handler.
class AppFrame {
public:
    AppFrame();
    virtual ~AppFrame();
    AppFrame(const AppFrame&) = delete;
    AppFrame& operator=(const AppFrame&) = delete;

    // The one application object, or nullptr when none exists.
    static AppFrame* Current();

    // The application title, the caption of every message box.
    virtual const std::string& Title() const = 0;

    // Handles a command that no window handled. Returns false when it is not one of the
    // application's commands.
    virtual bool OnCmdMsg(int id) = 0;

    // Reports `failure`, which escaped the handler of `message`, and returns the result
    // that the dispatch gives back for that message. Never throws. A failed creation fails
    // the window and a failed paint counts as painted, with nothing shown; any other
    // failure shows its message over the main window (exhausted memory as a warning kept
    // above every window, a failure of a file with its cause, anything else with its
    // description or a general text), and the command counts as handled. The exchange's
    // silent stop shows nothing.
    virtual int ReportCommandFailure(std::exception_ptr failure,
                                     const DispatchMessage& message) noexcept;

    // The running main dialog, which owns the message boxes; nullptr before and after.
    Dialog* MainWnd() const { return m_pMainWnd; }
    void SetMainWnd(Dialog* dialog) { m_pMainWnd = dialog; }

private:
    Dialog* m_pMainWnd = nullptr;
};

// The application title, or "Tessaron" when no application object exists (tests of a
// single widget).
std::string AppTitle();

// The owner of the program's message boxes: the main window when one runs.
Dialog* MessageOwner();

}  // namespace tessaron::frame
