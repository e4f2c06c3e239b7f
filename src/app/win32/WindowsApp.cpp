#include "WindowsApp.h"

#include "dialogs/HelpTopics.h"
#include "dialogs/JoinWindow.h"
#include "dialogs/OpenedFile.h"
#include "dialogs/SplitterDialog.h"
#include "frame/CommandIds.h"
#include "frame/Help.h"
#include "frame/MessageBox.h"
#include "frame/WaitCursor.h"
#include "frame/win32/Program.h"
#include "messages/Catalogue.h"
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
    const std::string folder = program.substr(0, program.find_last_of("\\/") + 1);
    bool started = false;
    {
        frame::WaitCursor wait;
        started = frame::win32::OpenPageAt(folder + "guide\\" + place.page, place.section);
    }
    if (!started) {
        frame::BoxOptions options;
        options.dropsHelp = true;
        frame::ShowMessageBox(frame::MessageOwner(), MessageOf(MessageId::HelpFailed),
                              frame::BoxIcon::Exclamation, frame::BoxButtons::Ok, options);
    }
}

}  // namespace tessaron::app
