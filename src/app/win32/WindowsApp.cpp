#include "WindowsApp.h"

#include "dialogs/JoinWindow.h"
#include "dialogs/OpenedFile.h"
#include "dialogs/SplitterDialog.h"
#include "frame/win32/Program.h"
#include "version/Version.h"

namespace tessaron::app {

WindowsApp::WindowsApp() : m_pszAppName(version::kAppTitle) {}

bool WindowsApp::InitInstance(std::optional<std::string> fileToOpen) {
    // What a file named on the command line opens is decided once: a set of parts opens
    // the join window instead of the main dialog.
    std::optional<dialogs::FileFromOutside> opened;
    if (fileToOpen) opened = dialogs::WhatOpens(*fileToOpen);
    if (opened && opened->opens == dialogs::FileFromOutside::Opens::JoinWindow) {
        dialogs::JoinWindow window(std::move(*opened->set));
        SetMainWnd(&window);
        window.DoModal();
        SetMainWnd(nullptr);
        return false;
    }
    dialogs::SplitterDialog dialog;
    SetMainWnd(&dialog);
    if (opened && dialog.Create()) {
        frame::win32::WhenShown(dialog, [&dialog, &opened] { dialog.Open(std::move(*opened)); });
    }
    dialog.DoModal();  // the result is not examined
    SetMainWnd(nullptr);
    return false;
}

bool WindowsApp::OnCmdMsg(int /*id*/) {
    return false;
}

}  // namespace tessaron::app
