#pragma once

#include "messages/Catalogue.h"
#include "plan/MessageSink.h"

class QWidget;

namespace tessaron::ui {

enum class BoxIcon { Exclamation, Stop, Information, Question };
enum class BoxButtons { Ok, YesNo };

struct BoxOptions {
    // Kept above the windows of all programs.
    bool systemModal = false;
    // F1 requests nothing while this box shows.
    bool dropsHelp = false;
};

// Dynamic properties by which the help command recognises a showing box: the help number
// of its message (absent for a message without one), and whether it drops F1.
inline constexpr const char* kMessageNumberProperty = "tessaronMessageNumber";
inline constexpr const char* kDropsHelpProperty = "tessaronDropsHelp";

// Shows `message` in a modal message box owned by `owner` (none when null), captioned with
// the application title, and returns the button pressed. Closing a Yes/No box any other
// way answers No; a box with OK alone answers Ok.
MessageAnswer ShowMessageBox(QWidget* owner, const Message& message, BoxIcon icon,
                             BoxButtons buttons, const BoxOptions& options = {});

// The three kinds of the program's own messages: warning (exclamation, OK), error (stop,
// OK), warning with Yes and No.
MessageAnswer ShowMessageOfKind(QWidget* owner, const Message& message, MessageKind kind);

}  // namespace tessaron::ui
