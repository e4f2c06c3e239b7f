#include "app/SplitterApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <new>
#include <optional>

#include "messages/Catalogue.h"
#include "platform/CancelSignals.h"
#include "platform/FileException.h"
#include "ui/BackgroundRun.h"
#include "ui/Exceptions.h"
#include "ui/HelpTopics.h"
#include "ui/JoinWindow.h"
#include "ui/MessageBox.h"
#include "ui/SplitterDialog.h"
#include "ui/WaitCursor.h"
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
            if (ui::TemplateDialog* main = m_app.MainWnd()) {
                main->OnCommand(ui::ID_HELP, ui::CommandSource::NoControl);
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
        // A set of parts named on the command line opens the join window instead.
        if (m_fileToOpen) {
            if (const auto file = ui::FileNamedFromOutside(*m_fileToOpen)) {
                ui::OpenedFile opened = ui::LookAtOpenedFile(file->path);
                if (opened.kind == ui::OpenedFile::Kind::Set) {
                    ui::JoinWindow window(std::move(*opened.set));
                    SetMainWnd(&window);
                    window.DoModal();
                    SetMainWnd(nullptr);
                    return false;
                }
            }
        }
        ui::SplitterDialog dialog;
        SetMainWnd(&dialog);
        if (m_fileToOpen) {
            QTimer::singleShot(0, &dialog,
                               [&dialog, file = *m_fileToOpen] { dialog.OpenFile(file); });
        }
        dialog.DoModal();  // the result is not examined
        SetMainWnd(nullptr);
    }  // the dialog and its files end here; nothing is saved
    return false;
}

void SplitterApp::OnCancelSignal() {
    ui::CancelEveryRun();
    // Every event loop of the thread ends, the modal ones of the windows and boxes too, and
    // any begun later returns at once; a run under way goes on hearing its working thread
    // until that has ended.
    QCoreApplication::exit(ExitStatusOfSignal(CancelSignals::Received()));
}

bool SplitterApp::OnCmdMsg(int id) {
    if (id == ui::ID_HELP) {
        OnHelp();
        return true;
    }
    return false;
}

void SplitterApp::SetHelpViewer(std::unique_ptr<HelpViewer> viewer) {
    m_helpViewer = std::move(viewer);
}

unsigned SplitterApp::CurrentHelpTopic() const {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal->property(ui::kDropsHelpProperty).toBool()) return 0;
        const unsigned number = modal->property(ui::kMessageNumberProperty).toUInt();
        if (number != 0) return ui::kHelpTopicMessageBase + number;
    }
    // The window with the focus, then its parents and owners, until a dialog answers.
    QWidget* widget = QApplication::focusWidget();
    if (!widget) widget = QApplication::activeWindow();
    for (; widget; widget = widget->parentWidget()) {
        if (auto* dialog = qobject_cast<ui::TemplateDialog*>(widget)) {
            return ui::kHelpTopicDialogBase + static_cast<unsigned>(dialog->TemplateId());
        }
    }
    if (const ui::TemplateDialog* main = MainWnd())
        return ui::kHelpTopicDialogBase + static_cast<unsigned>(main->TemplateId());
    return 0;
}

void SplitterApp::OnHelp() {
    const unsigned topic = CurrentHelpTopic();
    if (topic == 0) return;
    bool started = false;
    {
        ui::WaitCursor wait;
        started = m_helpViewer && m_helpViewer->ShowTopic(m_pszHelpFilePath, topic);
    }
    if (!started) {
        ui::BoxOptions options;
        options.dropsHelp = true;
        ui::ShowMessageBox(ui::MessageOwner(), MessageOf(MessageId::HelpFailed),
                           ui::BoxIcon::Exclamation, ui::BoxButtons::Ok, options);
    }
}

int SplitterApp::ReportCommandFailure(std::exception_ptr failure,
                                      const ui::DispatchMessage& message) noexcept {
    // A failed creation fails the window; a failed paint counts as painted. Nothing shows.
    if (message.type == ui::MessageType::Create) return -1;
    if (message.type == ui::MessageType::Paint) return 0;

    const bool isCommand = message.type == ui::MessageType::Command;
    const int result = isCommand ? 1 : 0;
    try {
        const MessageId fallback = isCommand && message.source == ui::CommandSource::NoControl
                                       ? MessageId::CommandFailed
                                       : MessageId::InternalError;
        std::optional<Message> report;
        ui::BoxIcon icon = ui::BoxIcon::Stop;
        ui::BoxOptions options;
        try {
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc&) {
            report = MessageOf(MessageId::OutOfMemory);
            icon = ui::BoxIcon::Exclamation;
            options.systemModal = true;
        } catch (const ui::ExchangeStopped&) {
            return result;  // the exchange has told the user already
        } catch (const FileException& e) {
            report = Message{e.messageId(), e.Message(), e.osError()};
        } catch (const std::exception& e) {
            report = FailureDescriptionMessage(e.what());
        } catch (...) {
        }
        if (!report || report->text.empty()) report = MessageOf(fallback);
        // The failure is discarded: the dialog stays open for the next command.
        ui::ShowMessageBox(ui::MessageOwner(), *report, icon, ui::BoxButtons::Ok, options);
    } catch (...) {
        // Not even the report could be shown (memory); the command still counts as handled.
    }
    return result;
}

}  // namespace tessaron::app
