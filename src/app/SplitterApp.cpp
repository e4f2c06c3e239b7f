#include "app/SplitterApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <optional>

#include "dialogs/HelpTopics.h"
#include "dialogs/JoinWindow.h"
#include "dialogs/OpenedFile.h"
#include "dialogs/SplitterDialog.h"
#include "frame/BackgroundRun.h"
#include "frame/Help.h"
#include "frame/MessageBox.h"
#include "frame/WaitCursor.h"
#include "frame/qt/DialogWindow.h"
#include "messages/Catalogue.h"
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
    {
        // What a file named on the command line opens is decided once: a set of parts
        // opens the join window instead of the main dialog.
        std::optional<dialogs::FileFromOutside> opened;
        if (m_fileToOpen) opened = dialogs::WhatOpens(*m_fileToOpen);
        if (opened && opened->opens == dialogs::FileFromOutside::Opens::JoinWindow) {
            dialogs::JoinWindow window(std::move(*opened->set));
            SetMainWnd(&window);
            window.DoModal();
            SetMainWnd(nullptr);
            return false;
        }
        dialogs::SplitterDialog dialog;
        SetMainWnd(&dialog);
        if (opened) {
            // Once the dialog shows, so that its messages show over it.
            QTimer::singleShot(0, &frame::qt::DialogWindow::Of(dialog),
                               [&dialog, &opened] { dialog.Open(std::move(*opened)); });
        }
        dialog.DoModal();  // the result is not examined
        SetMainWnd(nullptr);
    }  // the dialog and its files end here; nothing is saved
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
    if (!started) {
        frame::BoxOptions options;
        options.dropsHelp = true;
        frame::ShowMessageBox(frame::MessageOwner(), MessageOf(MessageId::HelpFailed),
                              frame::BoxIcon::Exclamation, frame::BoxButtons::Ok, options);
    }
}

}  // namespace tessaron::app
