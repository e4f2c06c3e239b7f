#pragma once

#include "messages/Catalogue.h"
#include "plan/MessageSink.h"

namespace tessaron::frame {

class Dialog;

enum class BoxIcon { Exclamation, Stop, Information, Question };
enum class BoxButtons { Ok, YesNo };

struct BoxOptions {
    // Kept above the windows of all programs.
    bool systemModal = false;
    // F1 requests nothing while this box shows.
    bool dropsHelp = false;
};

// Made by the side that the build links: shows `message` in a modal message box owned by
// the window of `owner` (none when null), captioned with the application title, and
// returns the button pressed. Closing a Yes/No box any other way answers No; a box with OK
// alone answers Ok. The box carries the help number of its message for F1.
MessageAnswer ShowMessageBox(Dialog* owner, const Message& message, BoxIcon icon,
                             BoxButtons buttons, const BoxOptions& options = {});

// The three kinds of the program's own messages: warning (exclamation, OK), error (stop,
// OK), warning with Yes and No.
MessageAnswer ShowMessageOfKind(Dialog* owner, const Message& message, MessageKind kind);

}  // namespace tessaron::frame
