#pragma once

#include <QLocale>
#include <memory>

class QTranslator;

namespace tessaron::frame::qt {

// Loads the toolkit's own translations for `locale` (those the system installs beside the
// toolkit) and installs them in the application, so that the file choosers and the buttons
// of message boxes speak the desktop's language, as the system's own dialogs do. The
// program's labels and messages are its own and stay as they are. The translations stay
// installed while the result lives; null when there are none for that language (English
// needs none).
std::unique_ptr<QTranslator> LoadToolkitTranslations(const QLocale& locale);

}  // namespace tessaron::frame::qt
