// The dialog cases over the fake side of the framework: the driver does what the user does
// through the fake windows' records and reads back what they hold, with what the fake side
// alone can tell (the keyboard taken back, by count; reports from the working thread).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DialogCases.h"
#include "FakeSide.h"

namespace tessaron::test {
namespace {

using namespace dialogs;

// A dialog run over the main one, as the fake side runs it: at once, on the same thread.
class FakeModal : public cases::Modal {
public:
    // Holds only a reference, so it must not be kept after the dialog has ended.
    explicit FakeModal(frame::Dialog& dialog) : m_dialog(dialog) {}
    int Template() const override { return m_dialog.TemplateId(); }
    std::string Text(int id) const override { return m_dialog.GetItemText(id); }
    void Click(int id) override { FakeWindow::Of(m_dialog).Click(id); }

private:
    frame::Dialog& m_dialog;
};

// Leaves Settle, HasKeyboard and HelpNow at their defaults: there is nothing to wait for here, and
// the checks that need the other two are skipped.
class FakeDriver : public cases::Driver {
public:
    FakeDriver() {
        FakeSide& side = FakeSide::Get();
        // The fake side is one object shared by all drivers, so the records of the previous row
        // are cleared before this dialog is created and starts adding its own.
        side.Reset();
        // Looks at whileModal when a dialog runs, not now, because a row sets it only later in its
        // action. Without a handler the dialog is left to the fake side to end.
        side.onModal = [this](frame::Dialog& dialog) {
            if (!whileModal) return;
            FakeModal modal(dialog);
            whileModal(modal);
        };
        auto scripted = std::make_unique<ScriptedChooser>();
        // The pointer is taken before ownership moves to the dialog, and is good only while the
        // dialog keeps this chooser.
        m_chooser = scripted.get();
        m_dialog.SetFileChooser(std::move(scripted));
        m_app.SetMainWnd(&m_dialog);
        m_dialog.Create();
    }
    ~FakeDriver() override {
        // This runs before the members are destroyed, so neither the application nor the shared
        // fake side is left pointing at a dialog or a driver that is gone.
        m_app.SetMainWnd(nullptr);
        FakeSide::Get().onModal = nullptr;
    }

    SplitterDialog& Dialog() override { return m_dialog; }
    ScriptedChooser& Chooser() override { return *m_chooser; }

    void Click(int id) override { Window().Click(id); }
    void Type(int id, const std::string& text) override { Window().Type(id, text); }
    void SysCommand(unsigned id) override { m_dialog.SendSysCommand(id); }
    void OpenFromOutside(const std::string& path) override { m_dialog.OpenFile(path); }
    void QueueAnswer(MessageAnswer answer) override { FakeSide::Get().answers.push_back(answer); }
    void CancelRunAfterReports(int reports) override {
        FakeSide::Get().cancelAfterReports = reports;
    }

    std::string Text(int id) const override { return Window().ItemText(id); }
    int Focused() const override { return Window().focus; }
    bool WholeTextSelected(int id) const override {
        // The window has one selection flag, not one per edit, so it says something about this
        // edit only while the edit has the focus.
        return Window().focus == id && Window().selected;
    }
    bool IsReadOnly(int id) const override { return Window().IsItemReadOnly(id); }
    bool IsChecked(int id) const override {
        const FakeControl* control = Window().Control(id);
        // A control that does not exist reads as unchecked.
        return control && control->checked;
    }
    std::vector<cases::MenuEntry> MenuEntries() const override {
        std::vector<cases::MenuEntry> entries;
        for (const FakeMenuEntry& entry : Window().menu)
            entries.push_back({entry.id, entry.text, entry.checked});
        return entries;
    }
    bool ShowsIcon(int resourceId) const override { return Window().icon == resourceId; }
    bool TakesDrops() const override { return Window().takesDrops; }
    bool WaitCursorShown() const override { return FakeSide::Get().waitCursors > 0; }
    std::vector<cases::ShownBox> Boxes() const override {
        std::vector<cases::ShownBox> boxes;
        // The wait cursor count is the one recorded with the box, not the current one, which is
        // back to 0 once a run ends. The last value stays unknown, so the F1 row skips its check
        // of the box's topic.
        for (const FakeBox& box : FakeSide::Get().boxes)
            boxes.push_back(
                {box.icon, box.text, box.id, box.ownerTemplate, box.waitCursors > 0, std::nullopt});
        return boxes;
    }
    std::vector<std::string> Announced() const override { return Window().announced; }
    std::vector<int> ModalsRun() const override { return FakeSide::Get().modalsRun; }
    bool ChecksumsRemembered() const override { return FakeSide::Get().checksumsRemembered; }

    std::optional<int> KeyboardReturns() const override { return Window().keyboardReturns; }
    std::optional<bool> ReportedFromAnotherThread() const override {
        const FakeSide& side = FakeSide::Get();
        // Gives false, not unknown, when no report came, so a split that never reported fails the
        // row that expects reports from the working thread.
        return !side.reports.empty() && side.reportsFromAnotherThread;
    }

private:
    FakeWindow& Window() const { return FakeWindow::Of(m_dialog); }

    // Members are destroyed in reverse order, so the dialog goes before the application object.
    FakeApp m_app;
    ScriptedChooser* m_chooser = nullptr;
    SplitterDialog m_dialog;
};

TEST(DialogCases, TheMainDialogOverAFakeSide) {
    // One test covers the whole table; the trace set for each row tells which one failed.
    cases::RunEveryCase([] { return std::make_unique<FakeDriver>(); });
}

}  // namespace
}  // namespace tessaron::test
