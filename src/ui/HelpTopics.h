#pragma once

namespace tessaron::ui {

// F1 asks for help topic 0x30000 + the help number of the numbered message that shows
// (the message catalogue holds the numbers), else for 0x20000 + the template number of
// the dialog that has the keyboard.
inline constexpr unsigned kHelpTopicMessageBase = 0x30000;
inline constexpr unsigned kHelpTopicDialogBase = 0x20000;

}  // namespace tessaron::ui
