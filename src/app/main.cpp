#include <QApplication>
#include <QSocketNotifier>
#include <QTranslator>

#include <csignal>
#include <optional>
#include <string>

#include "app/SplitterApp.h"
#include "frame/qt/Translations.h"
#include "platform/CancelSignals.h"
#include "platform/StandardStreams.h"
#include "version/Version.h"

// The one application object, created before start-up and alive until the process ends.
tessaron::app::SplitterApp theApp;

int main(int argc, char* argv[]) {
    // No file of a split, and no connection of the toolkit, may take the number of a
    // standard stream that the program was started without.
    if (!tessaron::OpenMissingStandardStreams()) return 1;
    // A write past the file-size limit fails as a file too large, reported as such, instead of
    // ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGINT, SIGTERM and SIGHUP (a logout, kill) cancel the run under way, which then
    // removes what it wrote, and end the program with the status that the command line
    // gives them; the event loop hears them through the descriptor.
    const tessaron::CancelSignals cancelSignals;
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
    std::optional<QSocketNotifier> cancelled;
    if (const int wake = tessaron::CancelSignals::WakeDescriptor(); wake >= 0) {
        cancelled.emplace(wake, QSocketNotifier::Read);
        QObject::connect(&*cancelled, &QSocketNotifier::activated, [&cancelled] {
            cancelled->setEnabled(false);  // once is enough; the byte stays unread
            theApp.OnCancelSignal();
        });
    }
    theApp.InitInstance();
    const int signal = tessaron::CancelSignals::Received();
    return signal != 0 ? tessaron::ExitStatusOfSignal(signal) : 0;
}
