/*
 * Starts the program's window with the file to open and answers the help command. A command goes
 * from OnCmdMsg to OnHelp, which turns the current help context into a topic, the topic into a
 * page and section, and opens that page.
 */
#include "WindowsApp.h"

#include "dialogs/HelpTopics.h"
#include "dialogs/SplitterDialog.h"
#include "dialogs/StartWindow.h"
#include "frame/CommandIds.h"
#include "frame/Help.h"
#include "frame/WaitCursor.h"
#include "frame/win32/Program.h"
#include "version/Version.h"

namespace tessaron::app {

WindowsApp::WindowsApp() : m_pszAppName(version::kAppTitle) {}

bool WindowsApp::InitInstance(std::optional<std::string> fileToOpen) {
    dialogs::RunStartWindow(*this, fileToOpen,
                            [](dialogs::SplitterDialog& dialog, std::function<void()> work) {
                                if (dialog.Create())
                                    frame::win32::WhenShown(dialog, std::move(work));
                            });
    return false;
}

bool WindowsApp::OnCmdMsg(int id) {
    if (id != frame::ID_HELP) return false;
    OnHelp();
    return true;
}

void WindowsApp::OnHelp() {
    const unsigned topic = dialogs::HelpTopicOf(frame::CurrentHelpContext());
    if (topic == 0) return;
    const dialogs::GuidePlace place = dialogs::GuidePlaceFor(topic);
    const std::string program = frame::win32::ProgramPath();
    // Keeps the last separator: C:\Apps\t.exe gives C:\Apps\, and a path without one gives an
    // empty folder, because npos + 1 wraps to 0.
    const std::string folder = program.substr(0, program.find_last_of("\\/") + 1);
    bool started = false;
    {
        frame::WaitCursor wait;
        started = frame::win32::OpenPageAt(folder + "guide\\" + place.page, place.section);
    }
    if (!started) dialogs::ReportHelpFailed();
}

}  // namespace tessaron::app
