#pragma once

#include <string>

namespace tessaron {

// The two operations through which the planning code reaches the form: ReadForm copies
// the form into the settings, validating as it goes and stopping at the first field it
// cannot accept (after reporting it); WriteForm shows the settings.
class FormExchange {
public:
    virtual ~FormExchange() = default;
    virtual bool ReadForm() = 0;
    virtual void WriteForm() = 0;
};

enum class MessageKind {
    Warning,       // exclamation icon, OK
    Error,         // stop icon, OK
    WarningYesNo,  // exclamation icon, Yes and No
};

enum class MessageAnswer { Ok, Yes, No };

// A message box owned by the main window, captioned with the application title.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MessageAnswer ShowMessage(const std::string& text, MessageKind kind) = 0;
};

// The words of the report of a failure that leaves a command, shared by every front end.
namespace msg {
inline constexpr const char* kOutOfMemory = "Out of memory.";
inline constexpr const char* kCommandFailed = "Command failed.";
inline constexpr const char* kInternalError = "Internal application error.";
}  // namespace msg

}  // namespace tessaron
