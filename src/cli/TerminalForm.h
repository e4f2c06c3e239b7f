#pragma once

#include <array>
#include <iosfwd>
#include <string>

#include "form/FormBinding.h"
#include "plan/Dialog.h"
#include "plan/SplitSettings.h"

namespace tessaron::cli {

// The dialog's form without a window: the field texts that the command line fills in,
// exchanged with one SplitSettings by the form's own text forms and read rules. A field
// that the read rules reject is reported on `err` as the dialog words it, after the name
// of the option that gave the value ("--kbps: Please enter a number.").
class TerminalForm : public FormExchange, public FormControls {
public:
    TerminalForm(SplitSettings& settings, std::ostream& err);

    bool ReadForm() override;
    void WriteForm() override;

    // Puts the text that the user gave for a field in place of what the form shows.
    void SetFieldText(FormField field, const std::string& text);
    void CheckButton(FormField group, int position) { SetCheckedPosition(group, position); }

    std::string GetText(FormField field) const override;
    void SetText(FormField field, const std::string& text) override;
    int GetCheckedPosition(FormField group) const override;
    void SetCheckedPosition(FormField group, int position) override;
    void RejectField(FormField field, const std::string& message) override;

private:
    SplitSettings& m_settings;
    std::ostream& m_err;
    std::array<std::string, kFormFieldCount> m_texts;
    int m_mode = -1;
    int m_unit = -1;
};

}  // namespace tessaron::cli
