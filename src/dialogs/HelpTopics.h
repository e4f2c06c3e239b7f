#pragma once

#include <string>

#include "frame/Help.h"

namespace tessaron::dialogs {

// F1 asks for help topic 0x30000 + the help number of the numbered message that shows
// (the message catalogue holds the numbers), else for 0x20000 + the template number of
// the dialog that has the keyboard.
inline constexpr unsigned kHelpTopicMessageBase = 0x30000;
inline constexpr unsigned kHelpTopicDialogBase = 0x20000;

// The topic that F1 asks for in `context`; 0 when it asks for nothing (a box that drops
// F1, or no dialog at all).
unsigned HelpTopicOf(const frame::HelpContext& context);

// A place in the user's guide: a page, and the section of it (empty: the page's top).
struct GuidePlace {
    std::string page;
    std::string section;
    friend bool operator==(const GuidePlace&, const GuidePlace&) = default;
};

// The place in the guide that answers a help topic: the main dialog and the About box
// have their sections, and every numbered message has one named after its help number.
// Any other topic opens the guide's contents.
GuidePlace GuidePlaceFor(unsigned topic);

}  // namespace tessaron::dialogs
