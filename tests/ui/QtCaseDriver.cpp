#include "QtCaseDriver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDropEvent>
#include <QFileDialog>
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
#include <map>
#include <mutex>

#include "FileDialogAnswerer.h"
#include "TestSupport.h"
#include "frame/FileChooser.h"
#include "frame/Remembered.h"
#include "frame/Resources.h"
#include "frame/qt/MessageBox.h"
#include "frame/qt/ProgressWindow.h"
#include "frame/qt/Resources.h"
#include "frame/qt/WindowMenu.h"
#include "platform/Path.h"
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
    SplitWatch(QtCaseDriver& driver, std::thread::id dialogThread)
        : m_driver(driver), m_dialogThread(dialogThread) {}

    ProgressAnswer OnProgress(const SplitProgressReport& report) override {
        std::unique_lock lock(m_mutex);
        m_driver.reports.push_back({report.part, report.partCount, FileNameOf(report.partPath),
                                    report.bytesDone, report.bytesTotal});
        if (std::this_thread::get_id() != m_dialogThread) m_driver.reportsFromAnotherThread = true;
        const int holdAt = m_driver.cancelAfterReports;
        if (holdAt >= 0 && m_driver.reports.size() == static_cast<std::size_t>(holdAt) &&
            !m_released) {
            m_holding = true;
            m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_released; });
            m_holding = false;
        }
        return ProgressAnswer::Continue;
    }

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

private:
    QtCaseDriver& m_driver;
    std::thread::id m_dialogThread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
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

// Counts the times the main window becomes the active window again after a file chooser
// or a dialog over it closed (not after a message box, which the toolkit's own box returns).
class QtCaseDriver::ActivationCounter : public QObject {
public:
    ActivationCounter(QWidget& window, int& count) : m_window(window), m_count(count) {
        window.installEventFilter(this);
    }

    void WindowOverIt() { m_awaited = true; }
    bool Settled() const { return !m_awaited || !m_window.isVisible(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && m_awaited &&
            !QApplication::activeModalWidget()) {
            m_awaited = false;
            ++m_count;
        }
        return false;
    }

private:
    QWidget& m_window;
    int& m_count;
    bool m_awaited = false;
};

QtCaseDriver::QtCaseDriver() : m_dialogThread(std::this_thread::get_id()) {
    ResetProcessMemories();
    frame::RememberChecksums(false);
    m_run = std::make_unique<RunningMainDialog>();
    m_splitWatch = std::make_unique<SplitWatch>(*this, m_dialogThread);
    Dialog().SetSplitWatch(m_splitWatch.get());
    m_announcements = std::make_unique<AnnouncementLog>(Window(), announced);
    m_activations = std::make_unique<ActivationCounter>(Window(), keyboardReturns);
    m_poll.setInterval(5);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
    m_poll.start();
}

QtCaseDriver::~QtCaseDriver() {
    m_poll.stop();
    m_splitWatch->Release();
    Dialog().SetSplitWatch(nullptr);
    m_activations.reset();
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
    } else if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
        AnswerChooser(*chooser);
    } else if (auto* window = qobject_cast<frame::qt::DialogWindow*>(modal)) {
        RunModal(window->Behaviour());
    } else {
        ADD_FAILURE() << "a window that the cases do not expect: "
                      << modal->metaObject()->className();
        modal->close();
    }
}

void QtCaseDriver::AnswerBox(QMessageBox& box) {
    BoxRecord record;
    record.id = static_cast<MessageId>(box.property(frame::qt::kMessageIdProperty).toInt());
    record.text = box.text().toStdString();
    record.icon = BoxIconOf(box.icon());
    const bool yesNo = box.button(QMessageBox::Yes) != nullptr;
    record.buttons = yesNo ? frame::BoxButtons::YesNo : frame::BoxButtons::Ok;
    record.ownerTemplate = TemplateOf(box.parentWidget());
    record.waitCursor = WaitCursorShows();
    EXPECT_EQ(box.windowTitle().toStdString(), "Tessaron");
    boxes.push_back(record);
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    if (yesNo) {
        answer = QMessageBox::No;
        if (!answers.empty()) {
            answer = answers.front() == MessageAnswer::Yes ? QMessageBox::Yes : QMessageBox::No;
            answers.pop_front();
        }
    }
    QApplication::setActiveWindow(&box);
    (void)QTest::qWaitForWindowActive(&box);
    QTest::mouseClick(box.button(answer), Qt::LeftButton);
}

void QtCaseDriver::AnswerChooser(QFileDialog& chooser) {
    ChooserKind kind = ChooserKind::Open;
    if (chooser.fileMode() == QFileDialog::Directory) {
        kind = ChooserKind::Folder;
    } else if (chooser.acceptMode() == QFileDialog::AcceptSave) {
        kind = ChooserKind::Save;
    } else if (chooser.nameFilters().contains(QString::fromLatin1(frame::kSetFilesFilter))) {
        kind = ChooserKind::Set;
    }
    choosers.push_back({kind, TemplateOf(chooser.parentWidget())});
    if (chooser.parentWidget() == &Window()) m_activations->WindowOverIt();
    std::optional<std::string> answer;
    if (!chooserAnswers.empty()) {
        answer = chooserAnswers.front();
        chooserAnswers.pop_front();
    }
    if (answer) {
        bool refused = false;
        TypePathAndEnter(&chooser, QString::fromStdString(*answer), &refused);
        EXPECT_FALSE(refused) << *answer;
    } else {
        QTest::keyClick(&chooser, Qt::Key_Escape);
    }
}

void QtCaseDriver::RunModal(frame::Dialog& dialog) {
    modalsRun.push_back(dialog.TemplateId());
    if (WindowOf(dialog).parentWidget() == &Window()) m_activations->WindowOverIt();
    QPointer<frame::qt::DialogWindow> window(&WindowOf(dialog));
    QApplication::setActiveWindow(window);
    (void)QTest::qWaitForWindowActive(window);
    if (onModal) onModal(dialog);
    if (window && window->isVisible()) QTest::keyClick(window, Qt::Key_Escape);
}

bool QtCaseDriver::TryCancel(QWidget& progressWindow) {
    if (cancelAfterReports < 0 || !m_splitWatch->Holding()) return false;
    auto& window = static_cast<frame::qt::ProgressWindow&>(progressWindow);
    QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(window.CancelAsked());
    m_splitWatch->Release();
    return true;
}

void QtCaseDriver::Settle() {
    // The desktop gives the main window the keyboard back a moment after a window over it
    // has closed.
    EXPECT_TRUE(WaitFor([&] {
        return m_activations->Settled() && !QApplication::activeModalWidget() &&
               (!Window().isVisible() || QApplication::activeWindow() == &Window());
    }));
    // What the dialog tells a screen reader at the focus follows in a later pass of the
    // event loop.
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
    m_announcements->Look();
}

void QtCaseDriver::ActiveWindowIs(QWidget& window) {
    // The offscreen platform may leave no window active after a popup closed, where a
    // desktop gives the keyboard back to the window below it; Poll does that.
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &window; }));
}

void QtCaseDriver::Click(int id, frame::Dialog* dialog) {
    frame::qt::DialogWindow& window = WindowOf(dialog ? *dialog : Dialog());
    QWidget* button = window.GetDlgItem(id);
    ASSERT_NE(button, nullptr) << "control " << id;
    ActiveWindowIs(window);
    QTest::mouseClick(button, Qt::LeftButton);
    if (!dialog) Settle();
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

void QtCaseDriver::MenuCommand(unsigned id) {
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

void QtCaseDriver::DropFile(const std::string& path) {
    const std::unique_ptr<QMimeData> data = LinkTo(path);
    const QPoint at = Window().rect().center();
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Window(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), offered, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Window(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The file is taken once the drop has ended.
    QCoreApplication::processEvents();
    Settle();
}

bool QtCaseDriver::TakesDrops() {
    const std::unique_ptr<QMimeData> data = LinkTo(kProgramPath);
    QDragEnterEvent enter(Window().rect().center(), Qt::CopyAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    enter.ignore();
    QApplication::sendEvent(&Window(), &enter);
    QDragLeaveEvent leave;
    QApplication::sendEvent(&Window(), &leave);
    return Window().acceptDrops() && enter.isAccepted();
}

std::string QtCaseDriver::Text(int id, const frame::Dialog* dialog) {
    const QWidget* control = WindowOf(dialog ? *dialog : Dialog()).GetDlgItem(id);
    return control ? SeenText(control) : std::string();
}

bool QtCaseDriver::FocusedTextSelected() {
    const auto* edit = qobject_cast<const QLineEdit*>(QApplication::focusWidget());
    return edit && edit->hasSelectedText() && edit->selectedText() == edit->text();
}

std::vector<unsigned> QtCaseDriver::MenuEntries() {
    std::vector<unsigned> entries;
    const frame::qt::WindowMenu* windowMenu = frame::qt::WindowMenu::Of(Window());
    if (!windowMenu) return entries;
    for (const QAction* action : windowMenu->Menu()->actions()) {
        const unsigned id = action->data().toUInt();
        if (!action->isSeparator() && id < kFirstSystemCommand) entries.push_back(id);
    }
    return entries;
}

bool QtCaseDriver::MenuEntryChecked(unsigned id) {
    const frame::qt::WindowMenu* windowMenu = frame::qt::WindowMenu::Of(Window());
    const QAction* entry = windowMenu ? windowMenu->Entry(id) : nullptr;
    return entry && entry->isCheckable() && entry->isChecked();
}

bool QtCaseDriver::ShowsIcon(int resourceId) {
    const QIcon shown = Window().windowIcon();
    const QIcon expected = frame::qt::LoadIconResource(resourceId);
    if (shown.isNull() || expected.isNull()) return false;
    for (const int side : {16, 32}) {
        if (shown.pixmap(side).toImage() != expected.pixmap(side).toImage()) return false;
    }
    return true;
}

bool QtCaseDriver::WaitCursorShows() const {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

}  // namespace tessaron::test
