/*
 * Builds the main icon from its two embedded sizes, 16 and 32 pixels; another id adds no image.
 */
#include "frame/qt/Resources.h"

namespace tessaron::frame::qt {

QIcon LoadIconResource(int id) {
    QIcon icon;
    if (id == IDR_MAINFRAME) {
        icon.addFile(QStringLiteral(":/tessaron/icon128-16.png"), QSize(16, 16));
        icon.addFile(QStringLiteral(":/tessaron/icon128-32.png"), QSize(32, 32));
    }
    return icon;
}

}  // namespace tessaron::frame::qt
