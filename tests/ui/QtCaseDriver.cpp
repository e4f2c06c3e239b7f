#include "QtCaseDriver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDropEvent>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "frame/Help.h"
#include "frame/Remembered.h"
#include "frame/qt/ProgressWindow.h"
#include "frame/qt/Resources.h"
#include "frame/qt/WindowMenu.h"
#include "split/SplitProgress.h"

namespace tessaron::test {

namespace {

// The commands of the window menu from here on belong to the desktop (Close among them).
constexpr unsigned kFirstSystemCommand = 0xF000;

frame::BoxIcon BoxIconOf(QMessageBox::Icon icon) {
    switch (icon) {
        case QMessageBox::Critical:
            return frame::BoxIcon::Stop;
        case QMessageBox::Information:
            return frame::BoxIcon::Information;
        case QMessageBox::Question:
            return frame::BoxIcon::Question;
        default:
            return frame::BoxIcon::Exclamation;
    }
}

int TemplateOf(const QWidget* widget) {
    const auto* window = qobject_cast<const frame::qt::DialogWindow*>(widget);
    return window ? window->Behaviour().TemplateId() : 0;
}

// The text that the user sees in a control.
std::string SeenText(const QWidget* widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().toStdString();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text().toStdString();
    return std::string();
}

// A file manager's drag of one local file.
std::unique_ptr<QMimeData> LinkTo(const std::string& path) {
    auto data = std::make_unique<QMimeData>();
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
    data->setUrls({url});
    data->setText(url.toString());
    return data;
}

}  // namespace

// Hears every report of the split on the thread that copies; holds the run at the report
// after which the user cancels, until the progress window has shown and its "Отмена" was
// clicked.
class QtCaseDriver::SplitWatch : public SplitProgress {
public:
    explicit SplitWatch(std::thread::id dialogThread) : m_dialogThread(dialogThread) {}

    // The user cancels once the run has made `reports` reports; never when negative.
    void CancelAfter(int reports) {
        const std::lock_guard lock(m_mutex);
        m_cancelAfter = reports;
    }

    ProgressAnswer OnProgress(const SplitProgressReport&) override {
        std::unique_lock lock(m_mutex);
        ++m_reports;
        if (std::this_thread::get_id() != m_dialogThread) m_fromAnotherThread = true;
        if (m_cancelAfter >= 0 && m_reports == m_cancelAfter && !m_released) {
            m_holding = true;
            m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_released; });
            m_holding = false;
        }
        return ProgressAnswer::Continue;
    }

    // Whether the run is held for the user's cancel.
    bool Holding() {
        const std::lock_guard lock(m_mutex);
        return m_holding;
    }
    void Release() {
        {
            const std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
    }
    bool FromAnotherThread() {
        const std::lock_guard lock(m_mutex);
        return m_reports > 0 && m_fromAnotherThread;
    }

private:
    std::thread::id m_dialogThread;
    std::mutex m_mutex;
    int m_cancelAfter = -1;
    std::condition_variable m_changed;
    int m_reports = 0;
    bool m_fromAnotherThread = false;
    bool m_holding = false;
    bool m_released = false;
};

// What a screen reader is told at the focus of the main window: each description that a
// control of the window takes other than its own, seen as the driver polls. (The toolkit
// tells no change of a description to a handler in a process without a screen reader.)
class QtCaseDriver::AnnouncementLog {
public:
    AnnouncementLog(frame::qt::DialogWindow& window, std::vector<std::string>& said)
        : m_said(said) {
        for (const frame::qt::DialogControl& control : window.Controls()) {
            const QString own = control.widget->accessibleDescription();
            m_controls.push_back({control.widget, own, own});
        }
    }

    void Look() {
        for (Control& control : m_controls) {
            if (!control.widget) continue;
            const QString now = control.widget->accessibleDescription();
            if (now == control.last) continue;
            control.last = now;
            if (now != control.own && !now.isEmpty()) m_said.push_back(now.toStdString());
        }
    }

private:
    struct Control {
        QPointer<QWidget> widget;
        QString own;
        QString last;
    };
    std::vector<std::string>& m_said;
    std::vector<Control> m_controls;
};

// A dialog of a template while it shows modally over the main one.
class QtCaseDriver::QtModal : public cases::Modal {
public:
    QtModal(QtCaseDriver& driver, frame::Dialog& dialog) : m_driver(driver), m_dialog(dialog) {}
    int Template() const override { return m_dialog.TemplateId(); }
    std::string Text(int id) const override {
        const QWidget* control = WindowOf(m_dialog).GetDlgItem(id);
        return control ? SeenText(control) : std::string();
    }
    void Click(int id) override { m_driver.ClickIn(WindowOf(m_dialog), id); }

private:
    QtCaseDriver& m_driver;
    frame::Dialog& m_dialog;
};

QtCaseDriver::QtCaseDriver() {
    // The user's settings of an earlier case are not this one's.
    frame::RememberChecksums(false);
    m_run = std::make_unique<RunningMainDialog>();
    auto scripted = std::make_unique<ScriptedChooser>();
    m_chooser = scripted.get();
    Dialog().SetFileChooser(std::move(scripted));
    m_splitWatch = std::make_unique<SplitWatch>(std::this_thread::get_id());
    Dialog().SetSplitWatch(m_splitWatch.get());
    m_announcements = std::make_unique<AnnouncementLog>(Window(), m_announced);
    m_poll.setInterval(5);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
    m_poll.start();
}

QtCaseDriver::~QtCaseDriver() {
    m_poll.stop();
    m_splitWatch->Release();
    Dialog().SetSplitWatch(nullptr);
    m_announcements.reset();
    m_run.reset();
    frame::RememberChecksums(false);
}

void QtCaseDriver::Poll() {
    m_announcements->Look();
    QWidget* modal = QApplication::activeModalWidget();
    // The desktop's part: once a window has closed, the one below it (the topmost modal
    // window, or else the main window) is the active window again. The offscreen platform
    // leaves no window active after some windows close, or a hidden popup menu.
    if (const QWidget* active = QApplication::activeWindow(); !active || !active->isVisible()) {
        QWidget* below = modal && modal->isVisible() ? modal : &Window();
        if (below->isVisible()) QApplication::setActiveWindow(below);
    }
    if (!modal || !modal->isVisible()) return;
    if (std::find(m_handled.begin(), m_handled.end(), modal) != m_handled.end()) return;
    if (qobject_cast<frame::qt::ProgressWindow*>(modal)) {
        if (TryCancel(*modal)) m_handled.emplace_back(modal);
        return;
    }
    m_handled.emplace_back(modal);
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        AnswerBox(*box);
    } else if (auto* window = qobject_cast<frame::qt::DialogWindow*>(modal)) {
        RunModal(window->Behaviour());
    } else {
        ADD_FAILURE() << "a window that the cases do not expect: "
                      << modal->metaObject()->className();
        modal->close();
    }
}

void QtCaseDriver::AnswerBox(QMessageBox& box) {
    // A desktop shows a box as the active window, with the keyboard in it.
    QApplication::setActiveWindow(&box);
    (void)QTest::qWaitForWindowActive(&box);
    const BoxSeen read = SeenBox(box);
    EXPECT_EQ(read.title, "Tessaron");
    cases::ShownBox shown;
    shown.icon = BoxIconOf(read.icon);
    shown.text = read.text;
    shown.ownerTemplate = TemplateOf(box.parentWidget());
    shown.underWaitCursor = WaitCursorShown();
    shown.help = frame::CurrentHelpContext();
    m_boxes.push_back(shown);
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    if (box.button(QMessageBox::Yes)) {
        answer = QMessageBox::No;
        if (!m_answers.empty()) {
            if (m_answers.front() == MessageAnswer::Yes) answer = QMessageBox::Yes;
            m_answers.pop_front();
        }
    }
    QAbstractButton* button = box.button(answer);
    if (!button) {
        ADD_FAILURE() << "the box has no button " << answer << ": " << shown.text;
        box.done(0);
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

void QtCaseDriver::RunModal(frame::Dialog& dialog) {
    m_modalsRun.push_back(dialog.TemplateId());
    QPointer<frame::qt::DialogWindow> window(&WindowOf(dialog));
    QApplication::setActiveWindow(window);
    (void)QTest::qWaitForWindowActive(window);
    if (whileModal) {
        QtModal modal(*this, dialog);
        whileModal(modal);
    }
    if (window && window->isVisible()) QTest::keyClick(window, Qt::Key_Escape);
}

bool QtCaseDriver::TryCancel(QWidget& progressWindow) {
    if (!m_splitWatch->Holding()) return false;
    auto& window = static_cast<frame::qt::ProgressWindow&>(progressWindow);
    QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(window.CancelAsked());
    m_splitWatch->Release();
    return true;
}

void QtCaseDriver::CancelRunAfterReports(int reports) {
    m_splitWatch->CancelAfter(reports);
}

void QtCaseDriver::Settle() {
    // The desktop gives the main window the keyboard back a moment after a window over it
    // has closed (Poll does it here).
    EXPECT_TRUE(WaitFor([&] {
        return !QApplication::activeModalWidget() && !QApplication::activePopupWidget() &&
               QApplication::activeWindow() == &Window();
    }));
    // What the dialog tells a screen reader at the focus follows in a later pass of the
    // event loop.
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
    m_announcements->Look();
}

void QtCaseDriver::ActiveWindowIs(QWidget& window) {
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &window; }));
}

void QtCaseDriver::ClickIn(frame::qt::DialogWindow& window, int id) {
    QWidget* button = window.GetDlgItem(id);
    ASSERT_NE(button, nullptr) << "control " << id;
    ActiveWindowIs(window);
    QTest::mouseClick(button, Qt::LeftButton);
}

void QtCaseDriver::Click(int id) {
    ClickIn(Window(), id);
    Settle();
}

void QtCaseDriver::Type(int id, const std::string& text) {
    auto* edit = Window().GetDlgItem<QLineEdit>(id);
    ASSERT_NE(edit, nullptr) << "control " << id;
    ActiveWindowIs(Window());
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromStdString(text));
}

void QtCaseDriver::SysCommand(unsigned id) {
    frame::qt::WindowMenu* windowMenu = frame::qt::WindowMenu::Of(Window());
    ASSERT_NE(windowMenu, nullptr);
    QMenu* menu = windowMenu->Menu();
    QAction* entry = windowMenu->Entry(id);
    ASSERT_NE(entry, nullptr) << "command " << id;
    ActiveWindowIs(Window());
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &Window(), Qt::Key_Space, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    EXPECT_TRUE(WaitFor([&] { return !menu->isVisible(); }));
    Settle();
}

void QtCaseDriver::OpenFromOutside(const std::string& path) {
    const std::unique_ptr<QMimeData> data = LinkTo(path);
    const QPoint at = Window().rect().center();
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Window(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), offered, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Window(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The file is taken once the drop has ended, in the next pass of the event loop.
    QCoreApplication::processEvents();
    Settle();
}

std::string QtCaseDriver::Text(int id) const {
    const QWidget* control = Window().GetDlgItem(id);
    return control ? SeenText(control) : std::string();
}

bool QtCaseDriver::WholeTextSelected(int id) const {
    const auto* edit = Window().GetDlgItem<QLineEdit>(id);
    return edit && edit->hasSelectedText() && edit->selectedText() == edit->text();
}

bool QtCaseDriver::IsChecked(int id) const {
    const auto* button = Window().GetDlgItem<QAbstractButton>(id);
    return button && button->isChecked();
}

std::vector<cases::MenuEntry> QtCaseDriver::MenuEntries() const {
    std::vector<cases::MenuEntry> entries;
    const frame::qt::WindowMenu* windowMenu = frame::qt::WindowMenu::Of(Window());
    if (!windowMenu) return entries;
    for (const QAction* action : windowMenu->Menu()->actions()) {
        const unsigned id = action->data().toUInt();
        if (action->isSeparator() || id >= kFirstSystemCommand) continue;
        entries.push_back({id, action->text().toStdString(), action->isChecked()});
    }
    return entries;
}

bool QtCaseDriver::ShowsIcon(int resourceId) const {
    const QIcon shown = Window().windowIcon();
    const QIcon expected = frame::qt::LoadIconResource(resourceId);
    if (shown.isNull() || expected.isNull()) return false;
    for (const int side : {16, 32}) {
        if (shown.pixmap(side).toImage() != expected.pixmap(side).toImage()) return false;
    }
    return true;
}

bool QtCaseDriver::TakesDrops() const {
    // A file manager's drag of a file over the dialog, which leaves again.
    const std::unique_ptr<QMimeData> data = LinkTo(kProgramPath);
    QDragEnterEvent enter(Window().rect().center(), Qt::CopyAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    enter.ignore();
    QApplication::sendEvent(&Window(), &enter);
    QDragLeaveEvent leave;
    QApplication::sendEvent(&Window(), &leave);
    return Window().acceptDrops() && enter.isAccepted();
}

bool QtCaseDriver::WaitCursorShown() const {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

bool QtCaseDriver::ChecksumsRemembered() const {
    return frame::RememberedChecksums();
}

std::optional<bool> QtCaseDriver::HasKeyboard() const {
    const QWidget* focus = QApplication::focusWidget();
    return QApplication::activeWindow() == &Window() && Window().TakesInput() && focus &&
           focus->window() == &Window();
}

std::optional<bool> QtCaseDriver::ReportedFromAnotherThread() const {
    return m_splitWatch->FromAnotherThread();
}

std::optional<frame::HelpContext> QtCaseDriver::HelpNow() const {
    return frame::CurrentHelpContext();
}

}  // namespace tessaron::test
