#pragma once

#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "UiTestSupport.h"
#include "frame/BackgroundRun.h"
#include "frame/MessageBox.h"

class QFileDialog;
class QMessageBox;

namespace tessaron::test {

// The main dialog over the real Qt side, shown and active on the offscreen platform, and a
// user's hands on it: every action is a real event (a mouse click, keys typed, the window
// menu opened from the keyboard and its entry clicked, a drag and a drop), and every window
// that shows over the dialog meanwhile (a message box, a file chooser, the progress window,
// a dialog of a template) is found as the active modal widget and answered as the user
// would. What the user saw is read from the widgets.
class QtCaseDriver {
public:
    // A message box as it showed.
    struct BoxRecord {
        MessageId id = MessageId::InternalError;
        std::string text;
        frame::BoxIcon icon = frame::BoxIcon::Exclamation;
        frame::BoxButtons buttons = frame::BoxButtons::Ok;
        int ownerTemplate = 0;  // the template number of the owner's dialog, 0 for none
        bool waitCursor = false;
    };
    // A file chooser as it showed.
    enum class ChooserKind { Open, Save, Set, Folder };
    struct ChooserRecord {
        ChooserKind kind;
        int ownerTemplate;
    };

    QtCaseDriver();
    ~QtCaseDriver();
    QtCaseDriver(const QtCaseDriver&) = delete;
    QtCaseDriver& operator=(const QtCaseDriver&) = delete;

    dialogs::SplitterDialog& Dialog() { return m_run->dialog; }
    frame::qt::DialogWindow& Window() { return WindowOf(m_run->dialog); }

    // A mouse click on a push or radio button of `dialog` (the main one when null).
    void Click(int id, frame::Dialog* dialog = nullptr);
    // Replaces the text of an edit by typing: a click into it, Ctrl+A, the text's keys. A
    // read-only or disabled edit takes nothing.
    void Type(int id, const std::string& text);
    // Opens the window menu with Alt+Space and clicks the entry of command `id`.
    void MenuCommand(unsigned id);
    // Drags one local file from a file manager over the dialog and drops it there.
    void DropFile(const std::string& path);
    // Whether a drag of one local file over the dialog would be taken.
    bool TakesDrops();

    // The answers of the next file choosers, in turn: a path typed into the chooser's name
    // field and Enter, or none for its Cancel; once they are used up, each is cancelled.
    std::deque<std::optional<std::string>> chooserAnswers;
    // The answers of Yes/No boxes in turn; No once they are used up.
    std::deque<MessageAnswer> answers;
    // The progress window's "Отмена" is clicked once the split has made this many reports;
    // never when negative.
    int cancelAfterReports = -1;
    // Runs with each dialog of a template that shows modally over the main one (it may
    // read its fields and click its buttons); a dialog that is still open afterwards is
    // closed with Esc.
    std::function<void(frame::Dialog&)> onModal;

    // What was seen.
    std::vector<BoxRecord> boxes;
    std::vector<ChooserRecord> choosers;
    std::vector<int> modalsRun;
    std::vector<std::string> announced;  // what a screen reader was told at the focus
    std::vector<frame::RunProgress> reports;
    bool reportsFromAnotherThread = false;
    // Times the main window became the active window again after it had been set up.
    int keyboardReturns = 0;

    // What the dialog shows: the text of an edit, a button or a label of `dialog` (the main
    // one when null); whether the focused edit's whole text is selected; the window menu's
    // entries that the dialog added (the desktop's standard commands left out); the window
    // icon as the icon resource `id`.
    std::string Text(int id, const frame::Dialog* dialog = nullptr);
    bool FocusedTextSelected();
    std::vector<unsigned> MenuEntries();
    bool MenuEntryChecked(unsigned id);
    bool ShowsIcon(int resourceId);
    bool WaitCursorShows() const;

private:
    class SplitWatch;
    class AnnouncementLog;
    class ActivationCounter;

    void Poll();
    // Waits until the main window has the keyboard back from any window that was over it.
    void Settle();
    // Waits until `window` is the active window, as it is when the user acts on it.
    void ActiveWindowIs(QWidget& window);
    void AnswerBox(QMessageBox& box);
    void AnswerChooser(QFileDialog& chooser);
    void RunModal(frame::Dialog& dialog);
    bool TryCancel(QWidget& progressWindow);

    std::unique_ptr<RunningMainDialog> m_run;
    std::unique_ptr<SplitWatch> m_splitWatch;
    std::unique_ptr<AnnouncementLog> m_announcements;
    std::unique_ptr<ActivationCounter> m_activations;
    QTimer m_poll;
    std::vector<QPointer<QWidget>> m_handled;
    std::thread::id m_dialogThread;
};

}  // namespace tessaron::test
