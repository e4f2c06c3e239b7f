/*
 * Pushes and pops one entry on Qt's application-wide stack of override cursors.
 */
#include "ui/WaitCursor.h"

#include <QApplication>
#include <QCursor>

namespace tessaron::ui {

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}
WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

}  // namespace tessaron::ui
