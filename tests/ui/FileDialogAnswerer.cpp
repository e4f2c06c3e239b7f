#include "FileDialogAnswerer.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace tessaron::test {

void TypePathAndEnter(QFileDialog* dialog, const QString& path, bool* refused) {
    QPointer<QFileDialog> guard(dialog);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit) {
        ADD_FAILURE() << "the file dialog has no file-name field";
        dialog->reject();
        return;
    }
    // The dialog must be the active window with the focus in the field, as on a desktop:
    // without the focus, the dialog replaces the field's text with the name of the file
    // that the typed path selects in its list, dropping the folder.
    QApplication::setActiveWindow(dialog);
    (void)QTest::qWaitForWindowActive(dialog);
    edit->setFocus(Qt::OtherFocusReason);
    edit->clear();
    QTest::keyClicks(edit, path);
    QTest::keyClick(edit, Qt::Key_Return);
    if (guard && guard->isVisible()) {
        if (refused) *refused = true;
        guard->reject();
    }
}

}  // namespace tessaron::test
