/*
 * Shows messages in the system's modal message box and works out what a request for help is about.
 * ShowMessageBox keeps an entry on a shared list for as long as its box is up, nested boxes
 * included. CurrentHelpContext takes the message from the last entry of that list and the dialog
 * from the active window or its owners.
 */
#include "frame/MessageBox.h"

#include "frame/win32/SystemApi.h"

#include <vector>

#include "frame/AppFrame.h"
#include "frame/Dialog.h"
#include "frame/Help.h"
#include "frame/win32/DialogWindow.h"
#include "frame/win32/Text.h"
#include "messages/Catalogue.h"

namespace tessaron::frame {

namespace {

// The boxes that show now, the innermost last: what F1 asks about.
struct ShownBox {
    unsigned number;
    bool dropsHelp;
};
std::vector<ShownBox>& ShownBoxes() {
    static std::vector<ShownBox> boxes;
    return boxes;
}

// The destructor drops whatever entry is last, so scopes have to end in the reverse order of their
// start; a copy would drop a second entry.
class BoxScope {
public:
    explicit BoxScope(ShownBox box) { ShownBoxes().push_back(box); }
    ~BoxScope() { ShownBoxes().pop_back(); }
    BoxScope(const BoxScope&) = delete;
    BoxScope& operator=(const BoxScope&) = delete;
};

UINT IconStyleOf(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Stop:
            return MB_ICONHAND;
        case BoxIcon::Information:
            return MB_ICONASTERISK;
        case BoxIcon::Question:
            return MB_ICONQUESTION;
        case BoxIcon::Exclamation:
            break;
    }
    return MB_ICONEXCLAMATION;
}

}  // namespace

MessageAnswer ShowMessageBox(Dialog* owner, const Message& message, BoxIcon icon,
                             BoxButtons buttons, const BoxOptions& options) {
    HWND ownerWindow = owner ? win32::DialogWindow::Of(*owner).Handle() : nullptr;
    UINT style = IconStyleOf(icon) | (buttons == BoxButtons::YesNo ? MB_YESNO : MB_OK);
    // Kept above the windows of all programs: exhausted memory is everyone's business.
    if (options.systemModal) style |= MB_SYSTEMMODAL;
    const std::wstring text = win32::Wide(message.text);
    const std::wstring caption = win32::Wide(AppTitle());
    // A named object, made before the call: a temporary would be off the list again before the box
    // shows.
    const BoxScope scope({MessageHelpNumber(message.id), options.dropsHelp});
    const int pressed = MessageBoxW(ownerWindow, text.c_str(), caption.c_str(), style);
    if (buttons == BoxButtons::Ok) return MessageAnswer::Ok;
    // MessageBoxW returns 0 when it fails, so a question that could not be shown counts as No.
    return pressed == IDYES ? MessageAnswer::Yes : MessageAnswer::No;
}

HelpContext CurrentHelpContext() {
    HelpContext context;
    if (!ShownBoxes().empty()) {
        context.messageNumber = ShownBoxes().back().number;
        context.dropsHelp = ShownBoxes().back().dropsHelp;
    }
    // The window with the keyboard, then its owners, until a dialog of ours answers.
    HWND window = GetActiveWindow();
    for (; window; window = GetWindow(window, GW_OWNER)) {
        if (const win32::DialogWindow* dialog = win32::DialogWindow::FromHandle(window)) {
            context.dialogTemplate = dialog->Behaviour().TemplateId();
            return context;
        }
    }
    // Reached when no window in the owner chain is a dialog of ours.
    if (const AppFrame* app = AppFrame::Current(); app && app->MainWnd())
        context.dialogTemplate = app->MainWnd()->TemplateId();
    return context;
}

}  // namespace tessaron::frame
