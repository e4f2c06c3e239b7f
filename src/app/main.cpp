#include <QApplication>
#include <QTranslator>

#include <csignal>
#include <optional>
#include <string>

#include "app/SplitterApp.h"
#include "frame/qt/Translations.h"
#include "platform/StandardStreams.h"
#include "version/Version.h"

// The one application object, created before start-up and alive until the process ends.
tessaron::app::SplitterApp theApp;

int main(int argc, char* argv[]) {
    // No file of a split, and no connection of the toolkit, may take the number of a
    // standard stream that the program was started without.
    if (!tessaron::OpenMissingStandardStreams()) return 1;
    // A write past the file-size limit fails as a full disk, reported like one, instead of
    // ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(tessaron::version::kDesktopName));
    QApplication::setApplicationVersion(QString::fromUtf8(tessaron::version::kVersion));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(tessaron::version::kAppId));
    // The choosers and the buttons of message boxes in the desktop's language.
    const auto toolkitWords = tessaron::frame::qt::LoadToolkitTranslations(QLocale::system());

    // The toolkit has taken its own options out of argv; the first argument left names a
    // file to open (the desktop's "Open with"), as the bytes of its path.
    std::optional<std::string> fileToOpen;
    if (argc > 1) fileToOpen = argv[1];
    theApp.StartUp(QApplication::applicationFilePath().toStdString(), fileToOpen);
    theApp.InitInstance();
    return 0;
}
