/*
 * Maps resource numbers to Qt resource images and UTF-8 version texts, with empty objects for
 * unknown numbers.
 */
#include "ui/Resources.h"

#include "version/Version.h"

namespace tessaron::ui {

QIcon LoadIconResource(int id) {
    QIcon icon;
    if (id == IDR_MAINFRAME) {
        // Both sizes share one QIcon, which picks the fitting image when drawn.
        icon.addFile(QStringLiteral(":/tessaron/icon128-16.png"), QSize(16, 16));
        icon.addFile(QStringLiteral(":/tessaron/icon128-32.png"), QSize(32, 32));
    }
    return icon;
}

QString LoadString(int id) {
    switch (id) {
        case IDS_ABOUTBOX:
            return QString::fromUtf8(version::kAboutMenuText);
        case IDS_VERSION:
            return QString::fromUtf8(version::kVersionText);
        case IDS_APP_TITLE:
            return QString::fromUtf8(version::kAppTitle);
        default:
            // A null QString also passes isEmpty(), so callers need one test.
            return QString();
    }
}

}  // namespace tessaron::ui
