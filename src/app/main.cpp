#include <QApplication>
#include <QTranslator>

#include <csignal>

#include "app/SplitterApp.h"
#include "ui/Translations.h"
#include "version/Version.h"

// The one application object, created before start-up and alive until the process ends.
tessaron::app::SplitterApp theApp;

int main(int argc, char* argv[]) {
    // A write past the file-size limit fails as a full disk, reported like one, instead of
    // ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(tessaron::version::kDesktopName));
    QApplication::setApplicationVersion(QString::fromUtf8(tessaron::version::kVersion));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(tessaron::version::kAppId));
    // The choosers and the buttons of message boxes in the desktop's language.
    const auto toolkitWords = tessaron::ui::LoadToolkitTranslations(QLocale::system());

    theApp.StartUp(QApplication::applicationFilePath().toStdString());
    theApp.InitInstance();
    return 0;
}
