/*
 * Shows a Message in an application-modal box and turns the button pressed into a MessageAnswer.
 * The overload for a Dialog finds the owner's widget and passes the rest on to the Qt one, which
 * blocks until the box closes. Meanwhile the box carries its help number and drops-help mark as
 * dynamic properties, where CurrentHelpContext reads them.
 */
#include "frame/qt/MessageBox.h"

#include <QMessageBox>

#include "frame/AppFrame.h"
#include "frame/qt/Accessibility.h"
#include "frame/qt/DialogWindow.h"
#include "platform/FileException.h"

namespace tessaron::frame::qt {

namespace {

QMessageBox::Icon BoxIconOf(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Stop:
            return QMessageBox::Critical;
        case BoxIcon::Information:
            return QMessageBox::Information;
        case BoxIcon::Question:
            return QMessageBox::Question;
        case BoxIcon::Exclamation:
            break;
    }
    return QMessageBox::Warning;
}

}  // namespace

MessageAnswer ShowMessageBox(QWidget* owner, const Message& message, BoxIcon icon,
                             BoxButtons buttons, const BoxOptions& options) {
    InstallAccessibility();  // names the box's icon as it shows
    // A failure of the system says the system's reason, as the command line does.
    QMessageBox box(BoxIconOf(icon), QString::fromStdString(AppTitle()),
                    QString::fromStdString(TextWithSystemReason(message)), QMessageBox::NoButton,
                    owner);
    // Qt's default, AutoText, would render text that looks like HTML as markup, for instance a
    // file name with tags in it.
    box.setTextFormat(Qt::PlainText);
    if (buttons == BoxButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    box.setWindowModality(Qt::ApplicationModal);
    if (options.systemModal) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Must be set before exec(), which returns only after the box has closed. Number 0 is left
    // out, as an unset property reads as 0 anyway.
    if (const unsigned number = MessageHelpNumber(message.id); number != 0)
        box.setProperty(kMessageNumberProperty, number);
    if (options.dropsHelp) box.setProperty(kDropsHelpProperty, true);

    const int pressed = box.exec();
    if (buttons == BoxButtons::Ok) return MessageAnswer::Ok;
    // Esc gives No here: Qt takes the one button with the No role as the escape button.
    return pressed == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

}  // namespace tessaron::frame::qt

namespace tessaron::frame {

MessageAnswer ShowMessageBox(Dialog* owner, const Message& message, BoxIcon icon,
                             BoxButtons buttons, const BoxOptions& options) {
    return qt::ShowMessageBox(qt::WidgetOf(owner), message, icon, buttons, options);
}

}  // namespace tessaron::frame
