#include "dialogs/StartWindow.h"

#include <utility>

#include "dialogs/JoinWindow.h"
#include "dialogs/OpenedFile.h"
#include "dialogs/SplitterDialog.h"
#include "frame/MessageBox.h"
#include "messages/Catalogue.h"

namespace tessaron::dialogs {

void RunStartWindow(frame::AppFrame& app, const std::optional<std::string>& fileToOpen,
                    const std::function<void(SplitterDialog&, std::function<void()>)>& whenShown) {
    // What a file named on the command line opens is decided once: a set of parts opens
    // the join window instead of the main dialog.
    std::optional<FileFromOutside> opened;
    if (fileToOpen) opened = WhatOpens(*fileToOpen);
    if (opened && opened->opens == FileFromOutside::Opens::JoinWindow) {
        JoinWindow window(std::move(*opened->set));
        app.SetMainWnd(&window);
        window.DoModal();
        app.SetMainWnd(nullptr);
        return;
    }
    SplitterDialog dialog;
    app.SetMainWnd(&dialog);
    if (opened) whenShown(dialog, [&dialog, &opened] { dialog.Open(std::move(*opened)); });
    dialog.DoModal();  // the result is not examined
    app.SetMainWnd(nullptr);
}  // the dialog and its files end here; nothing is saved

void ReportHelpFailed() {
    frame::BoxOptions options;
    options.dropsHelp = true;
    frame::ShowMessageBox(frame::MessageOwner(), MessageOf(MessageId::HelpFailed),
                          frame::BoxIcon::Exclamation, frame::BoxButtons::Ok, options);
}

}  // namespace tessaron::dialogs
