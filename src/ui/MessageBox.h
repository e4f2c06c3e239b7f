#pragma once

#include <string>

#include "plan/Dialog.h"

class QWidget;

namespace tessaron::ui {

enum class BoxIcon { Exclamation, Stop };
enum class BoxButtons { Ok, YesNo };
enum class BoxAnswer { Ok, Yes, No };

struct BoxOptions {
    // The string number of a numbered message, 0 for none: F1 asks for its help topic.
    unsigned messageNumber = 0;
    // Kept above the windows of all programs.
    bool systemModal = false;
    // F1 requests nothing while this box shows.
    bool dropsHelp = false;
};

// Dynamic properties by which the help command recognises a showing box.
inline constexpr const char* kMessageNumberProperty = "tessaronMessageNumber";
inline constexpr const char* kDropsHelpProperty = "tessaronDropsHelp";

// Shows a modal message box owned by `owner` (none when null), captioned with the
// application title, and returns the button pressed. Closing a Yes/No box any other way
// answers No.
BoxAnswer ShowMessageBox(QWidget* owner, const std::string& text, BoxIcon icon, BoxButtons buttons,
                         const BoxOptions& options = {});

// The three kinds of the program's own messages: warning (exclamation, OK), error (stop,
// OK), warning with Yes and No.
MessageAnswer ShowMessageOfKind(QWidget* owner, const std::string& text, MessageKind kind);

}  // namespace tessaron::ui
