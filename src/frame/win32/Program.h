#pragma once

// What the Windows program needs of the system before and around its dialogs, without the
// system's headers: its arguments and its own path in UTF-8, and work that waits until
// the main window shows.

#include <functional>
#include <string>
#include <vector>

#include "frame/Dialog.h"

namespace tessaron::frame::win32 {

// The arguments of the program, the program itself left out, as the user gave them
// (UTF-16 from the system, whatever the code page).
std::vector<std::string> ProgramArguments();
// The full path of the program file.
std::string ProgramPath();
// Opens the HTML page `page` (a full path) at its section `section` (none when empty) in
// the user's browser, through the shell's handler of links; false when the page is not
// there or no handler could be started.
bool OpenPageAt(const std::string& page, const std::string& section);
// Runs `work` once `dialog`'s modal run has started and its window shows, so that the
// messages of the work show over it.
void WhenShown(Dialog& dialog, std::function<void()> work);

}  // namespace tessaron::frame::win32
