#pragma once

#include <functional>
#include <optional>
#include <string>

#include "frame/AppFrame.h"

namespace tessaron::dialogs {

class SplitterDialog;

// Runs the window that the program starts with as the application's main window, until it
// ends: the join window when `fileToOpen` is a set of parts, else the main dialog, which
// takes the file as its source (or says why it cannot) once it shows. `whenShown` is the
// side's way to run work once the dialog's window is on screen, so that the work's messages
// show over it.
void RunStartWindow(frame::AppFrame& app, const std::optional<std::string>& fileToOpen,
                    const std::function<void(SplitterDialog&, std::function<void()>)>& whenShown);

// The box that says F1 found no guide or nothing to show it with.
void ReportHelpFailed();

}  // namespace tessaron::dialogs
