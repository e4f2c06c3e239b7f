#pragma once

#include <array>
#include <string>

#include "form/FormBinding.h"
#include "plan/FormExchange.h"
#include "plan/MessageSink.h"

namespace tessaron {

// A form with no window: the nine field texts in exchange order (radio groups as their
// position), exchanged with one SplitSettings by the form's rules. Used by the terminal
// front end and by the tests of the planning code. It starts like a fresh dialog before its
// first WriteForm: every text empty and no radio button checked (-1).
class TableForm : public FormExchange, public FormControls {
public:
    TableForm(SplitSettings& settings, MessageSink& messages);

    bool ReadForm() override;
    void WriteForm() override;

    // Direct access to a field's text, as a user typing would change it, and to the
    // checked position of a radio group, as a click would change it. Text of a radio
    // group and Checked of an edit field throw std::invalid_argument.
    std::string& Text(FormField field);
    int& Checked(FormField group);

    // The field that the last rejection focused, or null before any rejection.
    const FormField* focusedField() const;

    std::string GetText(FormField field) const override;
    void SetText(FormField field, const std::string& text) override;
    int GetCheckedPosition(FormField group) const override;
    void SetCheckedPosition(FormField group, int position) override;
    void RejectField(FormField field, const Message& message) override;

private:
    SplitSettings& m_settings;
    MessageSink& m_messages;
    std::array<std::string, kFormFieldCount> m_texts;
    int m_mode = -1;
    int m_unit = -1;
    bool m_hasFocus = false;
    FormField m_focus = FormField::SourcePath;
};

}  // namespace tessaron
