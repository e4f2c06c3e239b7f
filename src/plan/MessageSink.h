#pragma once

#include "messages/Catalogue.h"

namespace tessaron {

enum class MessageKind {
    Warning,       // exclamation icon, OK
    Error,         // stop icon, OK
    WarningYesNo,  // exclamation icon, Yes and No
};

// The button that closed a message: OK for the boxes with one button.
enum class MessageAnswer { Ok, Yes, No };

// A message box owned by the main window, captioned with the application title. The
// message carries its identifier, so that the box knows its help topic.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MessageAnswer ShowMessage(const Message& message, MessageKind kind) = 0;
};

}  // namespace tessaron
