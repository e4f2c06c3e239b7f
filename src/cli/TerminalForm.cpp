#include "cli/TerminalForm.h"

#include <ostream>

namespace tessaron::cli {

namespace {

// The option through which the user gives a field's value.
const char* OptionOf(FormField field) {
    switch (field) {
        case FormField::Kbps:
            return "--kbps";
        case FormField::PartCount:
            return "--count";
        case FormField::PartSize:
            return "--size";
        case FormField::Minutes:
            return "--minutes";
        case FormField::FileSize:
            return "--file-size";
        default:
            return nullptr;
    }
}

}  // namespace

TerminalForm::TerminalForm(SplitSettings& settings, std::ostream& err)
    : m_settings(settings), m_err(err) {}

bool TerminalForm::ReadForm() {
    return ReadFormFrom(*this, m_settings);
}

void TerminalForm::WriteForm() {
    WriteFormTo(*this, m_settings);
}

void TerminalForm::SetFieldText(FormField field, const std::string& text) {
    SetText(field, text);
}

std::string TerminalForm::GetText(FormField field) const {
    return m_texts[static_cast<std::size_t>(field)];
}

void TerminalForm::SetText(FormField field, const std::string& text) {
    m_texts[static_cast<std::size_t>(field)] = text;
}

int TerminalForm::GetCheckedPosition(FormField group) const {
    return group == FormField::Mode ? m_mode : m_unit;
}

void TerminalForm::SetCheckedPosition(FormField group, int position) {
    // A position outside the three buttons leaves every button cleared, which reads as -1.
    const int checked = position >= 0 && position <= 2 ? position : -1;
    (group == FormField::Mode ? m_mode : m_unit) = checked;
}

void TerminalForm::RejectField(FormField field, const std::string& message) {
    if (const char* option = OptionOf(field)) m_err << option << ": ";
    m_err << message << '\n';
}

}  // namespace tessaron::cli
