#pragma once

#include <string>

#include "platform/FileException.h"

namespace tessaron::ui {

// String numbers of the numbered messages. F1 while one of them shows asks for help
// topic 0x30000 + its number. The program's own messages (missing paths, part counts,
// "Out of memory.", "Failed to launch help.") have no number.
//
//   61840  "Please enter an integer."
//   61841  "Please enter a number."
//   61842  "Please enter a positive integer."
//   61843  "Please enter a number between 1 and 1000000."
//   61856 + cause (0 to 14)  the report of a file failure
inline constexpr unsigned kMsgEnterInteger = 61840;
inline constexpr unsigned kMsgEnterNumber = 61841;
inline constexpr unsigned kMsgEnterPositiveInteger = 61842;
inline constexpr unsigned kMsgRateRange = 61843;
inline constexpr unsigned kMsgFileFailureBase = 61856;

inline constexpr unsigned kHelpTopicMessageBase = 0x30000;
inline constexpr unsigned kHelpTopicDialogBase = 0x20000;

// The number of a message of the form exchange, 0 when `text` is none of them.
unsigned ExchangeMessageNumber(const std::string& text);

inline unsigned FileFailureMessageNumber(FileCause cause) {
    return kMsgFileFailureBase + static_cast<unsigned>(cause);
}

}  // namespace tessaron::ui
