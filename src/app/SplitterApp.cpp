#include "app/SplitterApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <optional>

#include "dialogs/HelpTopics.h"
#include "dialogs/SplitterDialog.h"
#include "dialogs/StartWindow.h"
#include "frame/BackgroundRun.h"
#include "frame/Help.h"
#include "frame/WaitCursor.h"
#include "frame/qt/DialogWindow.h"
#include "platform/CancelSignals.h"
#include "version/Version.h"

namespace tessaron::app {

namespace {

// F1 with Shift, Ctrl and Alt released, in any window of the program, sends the help
// command to the main window. Held-down repeats ask once.
class HelpKeyFilter : public QObject {
public:
    explicit HelpKeyFilter(SplitterApp& app) : m_app(app) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1) return false;
        const Qt::KeyboardModifiers held =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (held != Qt::NoModifier) return false;
        if (!key->isAutoRepeat()) {
            if (frame::Dialog* main = m_app.MainWnd()) {
                main->OnCommand(frame::ID_HELP, frame::CommandSource::NoControl);
            }
        }
        return true;
    }

private:
    SplitterApp& m_app;
};

}  // namespace

SplitterApp::SplitterApp()
    : m_pszAppName(version::kAppTitle), m_helpViewer(std::make_unique<DesktopHelpViewer>()) {}

SplitterApp::~SplitterApp() = default;

void SplitterApp::StartUp(const std::string& programPath, std::optional<std::string> fileToOpen) {
    m_pszAppName = version::kAppTitle;
    m_pszHelpFilePath = HelpFilePathFor(programPath);
    m_fileToOpen = std::move(fileToOpen);
    if (!m_helpKey && qApp) {
        m_helpKey = std::make_unique<HelpKeyFilter>(*this);
        qApp->installEventFilter(m_helpKey.get());
    }
}

bool SplitterApp::InitInstance() {
    // Hosting of embedded controls and the three-dimensional control look have no
    // counterpart here: the toolkit draws every control in the desktop's style.
    dialogs::RunStartWindow(
        *this, m_fileToOpen, [](dialogs::SplitterDialog& dialog, std::function<void()> work) {
            QTimer::singleShot(0, &frame::qt::DialogWindow::Of(dialog), std::move(work));
        });
    return false;
}

void SplitterApp::OnCancelSignal() {
    frame::CancelEveryRun();
    // Every event loop of the thread ends, the modal ones of the windows and boxes too, and
    // any begun later returns at once; a run under way goes on hearing its working thread
    // until that has ended.
    QCoreApplication::exit(ExitStatusOfSignal(CancelSignals::Received()));
}

bool SplitterApp::OnCmdMsg(int id) {
    if (id == frame::ID_HELP) {
        OnHelp();
        return true;
    }
    return false;
}

void SplitterApp::SetHelpViewer(std::unique_ptr<HelpViewer> viewer) {
    m_helpViewer = std::move(viewer);
}

unsigned SplitterApp::CurrentHelpTopic() const {
    return dialogs::HelpTopicOf(frame::CurrentHelpContext());
}

void SplitterApp::OnHelp() {
    const unsigned topic = CurrentHelpTopic();
    if (topic == 0) return;
    bool started = false;
    {
        frame::WaitCursor wait;
        started = m_helpViewer && m_helpViewer->ShowTopic(m_pszHelpFilePath, topic);
    }
    if (!started) dialogs::ReportHelpFailed();
}

}  // namespace tessaron::app
