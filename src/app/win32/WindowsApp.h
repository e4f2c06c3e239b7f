#pragma once

#include <optional>
#include <string>

#include "frame/AppFrame.h"

namespace tessaron::app {

// The application object of tessaron.exe: exactly one for the whole process. `InitInstance`
// runs the main dialog (or, for a set of parts named on the command line, the join window)
// until it ends; the framework's application object reports every failure that escapes a
// command handler.
class WindowsApp : public frame::AppFrame {
public:
    WindowsApp();

    // Runs the program's one window until it ends; `fileToOpen` is the file named on the
    // command line, if any, opened once the window shows so that its messages show over it.
    // Returns false: there is no message loop of the application's own to run afterwards.
    bool InitInstance(std::optional<std::string> fileToOpen);

    const std::string& Title() const override { return m_pszAppName; }
    bool OnCmdMsg(int id) override;

    // The help command: the guide that ships beside the program (its folder "guide"),
    // opened in the user's browser at the section of the numbered message that shows or of
    // the window with the keyboard; "Failed to launch help." when it cannot be.
    void OnHelp();

private:
    std::string m_pszAppName;
};

}  // namespace tessaron::app
