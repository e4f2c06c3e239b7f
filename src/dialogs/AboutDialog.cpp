#include "dialogs/AboutDialog.h"

#include "dialogs/AboutTemplate.h"
#include "frame/Resources.h"

namespace tessaron::dialogs {

AboutDialog::AboutDialog(frame::Dialog* owner)
    : Dialog(AboutTemplate(), owner ? owner : frame::MessageOwner()) {}

bool AboutDialog::OnInitDialog() {
    // The field shows its text on the box's own background, like a label, and hides none
    // of the painted title should a wider substitute face reach under it.
    GetWindow().SetItemTransparent(IDC_VERSION);
    Dialog::OnInitDialog();  // writes the still empty version into the field
    m_strVersion = frame::LoadStringResource(frame::IDS_VERSION);
    UpdateData(false);
    return true;  // the first tab stop, OK, takes the focus
}

bool AboutDialog::DoDataExchange(bool saveAndValidate) {
    if (!GetWindow().HasItem(IDC_VERSION)) return true;
    if (saveAndValidate) {
        m_strVersion = GetItemText(IDC_VERSION);
    } else {
        SetItemText(IDC_VERSION, m_strVersion);
    }
    return true;
}

void AboutDialog::OnPaint(frame::Canvas& canvas) {
    canvas.DrawTitle(frame::AppTitle(), kTitleTop, kTitleCellHeight);
}

}  // namespace tessaron::dialogs
