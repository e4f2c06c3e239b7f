/*
 * Finds what help should be about from the program's live Qt windows: the marks that
 * ShowMessageBox leaves on a modal box, and the template of the dialog nearest the focus.
 */
#include "frame/Help.h"

#include <QApplication>
#include <QWidget>

#include "frame/AppFrame.h"
#include "frame/qt/DialogWindow.h"
#include "frame/qt/MessageBox.h"

namespace tessaron::frame {

HelpContext CurrentHelpContext() {
    HelpContext context;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // A property never set reads as an invalid QVariant, so an unmarked modal window gives
        // false and 0.
        context.dropsHelp = modal->property(qt::kDropsHelpProperty).toBool();
        context.messageNumber = modal->property(qt::kMessageNumberProperty).toUInt();
    }
    // The window with the focus, then its parents and owners, until a dialog answers.
    QWidget* widget = QApplication::focusWidget();
    if (!widget) widget = QApplication::activeWindow();
    for (; widget; widget = widget->parentWidget()) {
        if (auto* window = qobject_cast<qt::DialogWindow*>(widget)) {
            context.dialogTemplate = window->Behaviour().TemplateId();
            return context;
        }
    }
    // Without a main window either, dialogTemplate keeps its initial value.
    if (const AppFrame* app = AppFrame::Current(); app && app->MainWnd())
        context.dialogTemplate = app->MainWnd()->TemplateId();
    return context;
}

}  // namespace tessaron::frame
