/*
 * Keeps a form's texts and radio positions in memory and exchanges them with one SplitSettings.
 * ReadForm and WriteForm pass this object to the shared exchange functions, which call back into
 * its GetText, SetText and the other control methods. The settings and the message sink are held
 * by reference, so both must outlive the form.
 */
#include "form/TableForm.h"

#include <stdexcept>

namespace tessaron {

namespace {

bool IsGroup(FormField field) {
    return field == FormField::Mode || field == FormField::Unit;
}

// The enumerator's value is the slot in m_texts; the slots of Mode and Unit exist but stay empty.
std::size_t Index(FormField field) {
    return static_cast<std::size_t>(field);
}

}  // namespace

TableForm::TableForm(SplitSettings& settings, MessageSink& messages)
    : m_settings(settings), m_messages(messages) {}

bool TableForm::ReadForm() {
    return ReadFormFrom(*this, m_settings);
}

void TableForm::WriteForm() {
    WriteFormTo(*this, m_settings);
}

std::string& TableForm::Text(FormField field) {
    if (IsGroup(field)) throw std::invalid_argument("a radio group has no text");
    return m_texts[Index(field)];
}

int& TableForm::Checked(FormField group) {
    if (group == FormField::Mode) return m_mode;
    if (group == FormField::Unit) return m_unit;
    throw std::invalid_argument("not a radio group");
}

// The pointer leads to the member itself, so a later rejection changes the field it shows.
const FormField* TableForm::focusedField() const {
    return m_hasFocus ? &m_focus : nullptr;
}

std::string TableForm::GetText(FormField field) const {
    return IsGroup(field) ? std::string() : m_texts[Index(field)];
}

void TableForm::SetText(FormField field, const std::string& text) {
    Text(field) = text;
}

int TableForm::GetCheckedPosition(FormField group) const {
    if (group == FormField::Mode) return m_mode;
    if (group == FormField::Unit) return m_unit;
    throw std::invalid_argument("not a radio group");
}

void TableForm::SetCheckedPosition(FormField group, int position) {
    // A position outside the three buttons leaves every button cleared, which reads as -1.
    Checked(group) = position >= 0 && position <= 2 ? position : -1;
}

void TableForm::RejectField(FormField field, const Message& message) {
    // The message comes before the focus moves, so the focus stays as it was if showing it throws.
    m_messages.ShowMessage(message, MessageKind::Warning);
    m_focus = field;
    m_hasFocus = true;
}

}  // namespace tessaron
