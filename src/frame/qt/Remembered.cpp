/*
 * Keeps the user's checksum choice between runs in the per-user native settings; each call opens
 * its own short-lived settings object, and a choice not yet stored reads as false.
 */
#include "frame/Remembered.h"

#include <QSettings>
#include <QString>

#include "version/Version.h"

namespace tessaron::frame {

namespace {

constexpr const char* kChecksumsKey = "split/checksums";

QSettings UserSettings() {
    const QString name = QString::fromUtf8(version::kDesktopName);
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, name, name);
}

}  // namespace

bool RememberedChecksums() {
    return UserSettings().value(QString::fromLatin1(kChecksumsKey), false).toBool();
}

void RememberChecksums(bool on) {
    UserSettings().setValue(QString::fromLatin1(kChecksumsKey), on);
}

}  // namespace tessaron::frame
