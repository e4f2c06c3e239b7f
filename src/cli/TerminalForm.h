#pragma once

#include <string>

#include "cli/TextStreams.h"
#include "form/TableForm.h"
#include "plan/SplitSettings.h"

namespace tessaron::cli {

// The dialog's form without a window: the field texts that the command line fills in,
// exchanged with one SplitSettings by the form's own text forms and read rules. A field
// that the read rules reject is reported on `err` as the dialog words it, after the name
// of the option that gave the value ("--kbps: Please enter a number.").
class TerminalForm : public TableForm {
public:
    TerminalForm(SplitSettings& settings, TextOut& err);

    // Puts the text that the user gave for a field in place of what the form shows.
    void SetFieldText(FormField field, const std::string& text) { Text(field) = text; }

    void RejectField(FormField field, const Message& message) override;

private:
    TextOut& m_err;
};

}  // namespace tessaron::cli
