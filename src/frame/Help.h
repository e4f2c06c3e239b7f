#pragma once

namespace tessaron::frame {

// What shows when the user asks for help: the help number of the message box that shows
// (0 for none, or for a message without one), whether that box drops F1, and the
// template number of the dialog that has the keyboard (that of the main window when no
// dialog has it; 0 when none runs).
struct HelpContext {
    unsigned messageNumber = 0;
    bool dropsHelp = false;
    int dialogTemplate = 0;
};

// Made by the side that the build links: what shows now.
HelpContext CurrentHelpContext();

}  // namespace tessaron::frame
