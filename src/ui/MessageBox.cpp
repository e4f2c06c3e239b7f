/*
 * Builds a modal box for each call, blocks in exec() until it closes, and reduces the result to an
 * answer that fits the buttons offered. ShowMessageOfKind picks icon and buttons for a message
 * kind and goes through ShowMessageBox, so both share title and text handling.
 */
#include "ui/MessageBox.h"

#include <QMessageBox>

#include "ui/Accessibility.h"
#include "ui/AppFrame.h"

namespace tessaron::ui {

BoxAnswer ShowMessageBox(QWidget* owner, const std::string& text, BoxIcon icon, BoxButtons buttons,
                         const BoxOptions& options) {
    QMessageBox box(icon == BoxIcon::Stop ? QMessageBox::Critical : QMessageBox::Warning,
                    QString::fromStdString(AppTitle()), QString::fromStdString(text),
                    QMessageBox::NoButton, owner);
    // The default format guesses, and a text that looks like markup would be rendered instead of
    // shown literally.
    box.setTextFormat(Qt::PlainText);
    NameBoxIcon(box);
    if (buttons == BoxButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    box.setWindowModality(Qt::ApplicationModal);
    if (options.systemModal) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Set before exec(), since the properties are looked up while the box shows; number 0 leaves
    // this one absent.
    if (options.messageNumber != 0) box.setProperty(kMessageNumberProperty, options.messageNumber);
    if (options.dropsHelp) box.setProperty(kDropsHelpProperty, true);

    const int pressed = box.exec();
    if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
    // Escape or the title bar's close counts as No, although Enter starts on Yes.
    return pressed == QMessageBox::Yes ? BoxAnswer::Yes : BoxAnswer::No;
}

MessageAnswer ShowMessageOfKind(QWidget* owner, const std::string& text, MessageKind kind) {
    switch (kind) {
        case MessageKind::Error:
            ShowMessageBox(owner, text, BoxIcon::Stop, BoxButtons::Ok);
            return MessageAnswer::Ok;
        case MessageKind::WarningYesNo:
            return ShowMessageBox(owner, text, BoxIcon::Exclamation, BoxButtons::YesNo) ==
                           BoxAnswer::Yes
                       ? MessageAnswer::Yes
                       : MessageAnswer::No;
        case MessageKind::Warning:
        // A value outside the enumeration still shows its text, as a plain warning.
        default:
            ShowMessageBox(owner, text, BoxIcon::Exclamation, BoxButtons::Ok);
            return MessageAnswer::Ok;
    }
}

}  // namespace tessaron::ui
