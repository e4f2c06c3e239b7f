/*
 * Maps a form message back to its number by comparing the whole text; any difference in wording
 * gives 0.
 */
#include "ui/MessageNumbers.h"

#include "form/TextForms.h"

namespace tessaron::ui {

unsigned ExchangeMessageNumber(const std::string& text) {
    if (text == msg::kEnterInteger) return kMsgEnterInteger;
    if (text == msg::kEnterNumber) return kMsgEnterNumber;
    if (text == msg::kEnterPositiveInteger) return kMsgEnterPositiveInteger;
    if (text == msg::RateRangeMessage()) return kMsgRateRange;
    return 0;
}

}  // namespace tessaron::ui
