#pragma once

#include <string>

#include "messages/Catalogue.h"
#include "plan/SplitSettings.h"

namespace tessaron {

// The nine bound fields of the main form, in exchange order.
enum class FormField {
    SourcePath,  // edit 1003, text
    DestPath,    // edit 1004, text
    Mode,        // radio group from 2000, position
    Unit,        // radio group from 1017, position
    Kbps,        // edit 1021, real, range 1 to 1,000,000
    PartCount,   // edit 1014, signed integer
    PartSize,    // edit 1016, real
    Minutes,     // edit 1015, real
    FileSize,    // edit 1023, unsigned integer
};
inline constexpr int kFormFieldCount = 9;

// What the exchange needs of the controls of a form, so that the same exchange serves a
// window, a terminal front end and the tests.
class FormControls {
public:
    virtual ~FormControls() = default;
    // Text of an edit field.
    virtual std::string GetText(FormField field) const = 0;
    // Replaces the text of an edit field; the exchange calls it only when the text
    // differs from what the control shows (or is longer than 256 characters).
    virtual void SetText(FormField field, const std::string& text) = 0;
    // Position of the checked button of a radio group (Mode or Unit), -1 when none.
    virtual int GetCheckedPosition(FormField group) const = 0;
    // Checks the button at `position` and clears the others; outside 0 to 2 clears all.
    virtual void SetCheckedPosition(FormField group, int position) = 0;
    // A field was rejected: show `message` as a warning, then move the focus to the field
    // and select its whole text.
    virtual void RejectField(FormField field, const Message& message) = 0;
};

// Shows every bound field of `s` on the controls, in exchange order. No checks.
void WriteFormTo(FormControls& controls, const SplitSettings& s);

// Reads the controls into `s` in exchange order with the read rules. On the first field
// that fails it calls RejectField and returns false: earlier fields hold what was read,
// later ones keep their values, the failing one keeps its value except the rate after a
// failed range test, which holds the value read.
bool ReadFormFrom(FormControls& controls, SplitSettings& s);

}  // namespace tessaron
