/*
 * Shows the wait cursor for an object's lifetime; nested objects stack, each destructor undoing
 * one override.
 */
#include "frame/WaitCursor.h"

#include <QApplication>
#include <QCursor>

namespace tessaron::frame {

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}
WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

}  // namespace tessaron::frame
