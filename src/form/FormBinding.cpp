#include "form/FormBinding.h"

#include "form/TextForms.h"

namespace tessaron {

namespace {

// A control keeps its text, and with it the caret and the selection, when it already
// shows exactly the new text. A text longer than 256 characters is always replaced.
void ShowText(FormControls& controls, FormField field, const std::string& text) {
    constexpr std::size_t kLongText = 256;
    if (text.size() > kLongText || controls.GetText(field) != text) {
        controls.SetText(field, text);
    }
}

// Reads one numeric field; on a rejection the field is reported and keeps its value.
template <typename Value, typename Reader>
bool ReadNumber(FormControls& controls, FormField field, Reader read, Value& value,
                MessageId message) {
    if (read(controls.GetText(field), value) == ReadStatus::Ok) return true;
    controls.RejectField(field, MessageOf(message));
    return false;
}

}  // namespace

void WriteFormTo(FormControls& controls, const SplitSettings& s) {
    ShowText(controls, FormField::SourcePath, s.m_strSourcePath);
    ShowText(controls, FormField::DestPath, s.m_strDestPath);
    controls.SetCheckedPosition(FormField::Mode, s.m_nMode);
    controls.SetCheckedPosition(FormField::Unit, s.m_nUnit);
    ShowText(controls, FormField::Kbps, FormatReal(s.m_dKbps));
    ShowText(controls, FormField::PartCount, FormatSigned(s.m_nPartCount));
    ShowText(controls, FormField::PartSize, FormatReal(s.m_dPartSize));
    ShowText(controls, FormField::Minutes, FormatReal(s.m_dMinutes));
    ShowText(controls, FormField::FileSize, FormatUnsigned(s.m_qwSourceLength));
}

bool ReadFormFrom(FormControls& controls, SplitSettings& s) {
    // Paths and radio groups cannot fail. The enumerations have a fixed 32-bit underlying
    // type, so -1 (no button checked) is a value they can hold.
    s.m_strSourcePath = controls.GetText(FormField::SourcePath);
    s.m_strDestPath = controls.GetText(FormField::DestPath);
    s.m_nMode = static_cast<SplitMode>(controls.GetCheckedPosition(FormField::Mode));
    s.m_nUnit = static_cast<SizeUnit>(controls.GetCheckedPosition(FormField::Unit));

    if (!ReadNumber(controls, FormField::Kbps, ReadReal, s.m_dKbps, MessageId::EnterNumber)) {
        return false;
    }
    // The rate is stored before its range is tested, so it keeps an out-of-range value.
    if (!RateInRange(s.m_dKbps)) {
        controls.RejectField(FormField::Kbps, RateRangeMessage());
        return false;
    }
    return ReadNumber(controls, FormField::PartCount, ReadSigned, s.m_nPartCount,
                      MessageId::EnterInteger) &&
           ReadNumber(controls, FormField::PartSize, ReadReal, s.m_dPartSize,
                      MessageId::EnterNumber) &&
           ReadNumber(controls, FormField::Minutes, ReadReal, s.m_dMinutes,
                      MessageId::EnterNumber) &&
           ReadNumber(controls, FormField::FileSize, ReadUnsigned, s.m_qwSourceLength,
                      MessageId::EnterPositiveInteger);
}

}  // namespace tessaron
