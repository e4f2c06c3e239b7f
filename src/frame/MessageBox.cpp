/*
 * Picks the icon and buttons for a message by its kind, then returns the answer of ShowMessageBox
 * unchanged.
 */
#include "frame/MessageBox.h"

namespace tessaron::frame {

MessageAnswer ShowMessageOfKind(Dialog* owner, const Message& message, MessageKind kind) {
    switch (kind) {
        case MessageKind::Error:
            return ShowMessageBox(owner, message, BoxIcon::Stop, BoxButtons::Ok);
        case MessageKind::WarningYesNo:
            return ShowMessageBox(owner, message, BoxIcon::Exclamation, BoxButtons::YesNo);
        // A kind without a case of its own also shows as a warning with OK.
        case MessageKind::Warning:
        default:
            return ShowMessageBox(owner, message, BoxIcon::Exclamation, BoxButtons::Ok);
    }
}

}  // namespace tessaron::frame
