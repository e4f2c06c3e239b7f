#pragma once

#include <QPointer>
#include <QTimer>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DialogCases.h"
#include "UiTestSupport.h"

class QMessageBox;

namespace tessaron::test {

// The dialog cases' driver over the real Qt side: the main dialog as the program starts it,
// shown and active on the offscreen platform, and a user's hands on it. Every action is a
// real event: a mouse click, keys typed, the window menu opened with Alt+Space and its entry
// clicked, a file manager's drag dropped on the dialog. Every window that shows over the
// dialog meanwhile (a message box, the progress window, a dialog of a template) is found as
// the active modal widget and answered as the user would; what the user saw is read from
// the widgets. The choosers are the scripted ones, as on every side.
class QtCaseDriver : public cases::Driver {
public:
    QtCaseDriver();
    ~QtCaseDriver() override;

    dialogs::SplitterDialog& Dialog() override { return m_run->dialog; }
    ScriptedChooser& Chooser() override { return *m_chooser; }

    void Click(int id) override;
    void Type(int id, const std::string& text) override;
    void SysCommand(unsigned id) override;
    void OpenFromOutside(const std::string& path) override;
    void QueueAnswer(MessageAnswer answer) override { m_answers.push_back(answer); }
    // The run is held at that report until the progress window shows, and its "Отмена" is
    // clicked then.
    void CancelRunAfterReports(int reports) override;
    void Settle() override;

    std::string Text(int id) const override;
    int Focused() const override { return Window().FocusedItem(); }
    bool WholeTextSelected(int id) const override;
    bool IsReadOnly(int id) const override { return Window().IsItemReadOnly(id); }
    bool IsChecked(int id) const override;
    std::vector<cases::MenuEntry> MenuEntries() const override;
    bool ShowsIcon(int resourceId) const override;
    bool TakesDrops() const override;
    bool WaitCursorShown() const override;
    std::vector<cases::ShownBox> Boxes() const override { return m_boxes; }
    std::vector<std::string> Announced() const override { return m_announced; }
    std::vector<int> ModalsRun() const override { return m_modalsRun; }
    bool ChecksumsRemembered() const override;

    std::optional<bool> HasKeyboard() const override;
    std::optional<bool> ReportedFromAnotherThread() const override;
    std::optional<frame::HelpContext> HelpNow() const override;

private:
    class SplitWatch;
    class AnnouncementLog;
    class QtModal;

    frame::qt::DialogWindow& Window() const { return WindowOf(m_run->dialog); }

    // Looks at what shows, every few milliseconds while the case runs, also inside the
    // modal loops of the windows over the dialog.
    void Poll();
    void AnswerBox(QMessageBox& box);
    void RunModal(frame::Dialog& dialog);
    bool TryCancel(QWidget& progressWindow);
    // Waits until `window` is the active window, as it is when the user acts on it.
    void ActiveWindowIs(QWidget& window);
    // A mouse click on button `id` of `window`.
    void ClickIn(frame::qt::DialogWindow& window, int id);

    std::unique_ptr<RunningMainDialog> m_run;
    ScriptedChooser* m_chooser = nullptr;
    std::unique_ptr<SplitWatch> m_splitWatch;
    std::unique_ptr<AnnouncementLog> m_announcements;
    std::deque<MessageAnswer> m_answers;
    std::vector<cases::ShownBox> m_boxes;
    std::vector<std::string> m_announced;
    std::vector<int> m_modalsRun;
    QTimer m_poll;
    std::vector<QPointer<QWidget>> m_handled;
};

}  // namespace tessaron::test
