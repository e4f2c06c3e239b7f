#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame/AppFrame.h"
#include "frame/BackgroundRun.h"
#include "frame/Dialog.h"
#include "frame/Help.h"
#include "frame/MessageBox.h"
#include "frame/Window.h"

namespace tessaron::test {

// A side of the dialog framework without any toolkit or display: each window is a record of
// its controls (text, checked, enabled, read-only), its focus, its window menu and what a
// screen reader was told; message boxes are recorded and answered from a queue; a modal
// dialog runs the test's hook; a background run works on a thread of its own while the
// dialog's thread serves what it hands over. The behaviour cannot tell it from a real side.

// A message box as it showed.
struct FakeBox {
    MessageId id = MessageId::InternalError;
    std::string text;
    frame::BoxIcon icon = frame::BoxIcon::Exclamation;
    frame::BoxButtons buttons = frame::BoxButtons::Ok;
    int ownerTemplate = 0;  // the template number of the owner's dialog, 0 for none
    int waitCursors = 0;    // wait cursors on while it showed
};

// What the fake side does and saw; one for the process, reset by each test.
struct FakeSide {
    static FakeSide& Get();
    void Reset();

    std::vector<FakeBox> boxes;
    // The answers of Yes/No boxes in turn; No once they are used up.
    std::deque<MessageAnswer> answers;
    int waitCursors = 0;
    bool checksumsRemembered = false;
    // Runs a modal dialog (it may press its buttons, then end it); none: the dialog ends at
    // once with IDCANCEL. Every modal run is listed by template number.
    std::function<void(frame::Dialog&)> onModal;
    std::vector<int> modalsRun;
    // The user's cancel of a background run, after this many reports; never when negative.
    int cancelAfterReports = -1;
    std::vector<frame::RunProgress> reports;
    bool reportsFromAnotherThread = false;
    frame::HelpContext help;
};

// One control of a fake window.
struct FakeControl {
    const frame::ControlTemplate* row = nullptr;
    std::string text;
    bool checked = false;
    bool enabled = true;
    bool readOnly = false;
    std::size_t groupStart = 0;
};

struct FakeMenuEntry {
    unsigned id;
    std::string text;
    bool checkable;
    bool checked;
};

class FakeWindow : public frame::Window {
public:
    FakeWindow(frame::Dialog& dialog, frame::Dialog* owner);

    static FakeWindow& Of(const frame::Dialog& dialog);

    // What a user does: a click of a push or radio button (an automatic radio button checks
    // itself and clears its group first), and typing into an edit, which replaces its text.
    void Click(int id);
    void Type(int id, const std::string& text);

    const FakeControl* Control(int id) const;

    void CreateControls() override;
    void FocusFirstTabStop() override;
    void Place() override {}
    int RunModal() override;
    void EndModal(int result) override;
    bool HasItem(int id) const override { return Control(id) != nullptr; }
    std::string ItemText(int id) const override;
    void SetItemText(int id, const std::string& text) override;
    int CheckedRadio(int firstId) const override;
    void CheckRadio(int firstId, int position) override;
    bool IsItemEnabled(int id) const override;
    void EnableItem(int id, bool enabled) override;
    bool IsItemReadOnly(int id) const override;
    void SetItemReadOnly(int id, bool readOnly) override;
    void FocusItem(int id, bool selectAll) override;
    int FocusedItem() const override { return focus; }
    void SetItemTransparent(int /*id*/) override {}
    void SetIcon(int resourceId) override { icon = resourceId; }
    bool TakesInput() const override { return !held; }
    void TakeKeyboardBack(bool /*sayFocus*/) override { ++keyboardReturns; }
    void AnnounceAtFocus(const std::string& text) override { announced.push_back(text); }
    void AcceptDroppedFiles() override { takesDrops = true; }
    void AppendMenuSeparator() override {}
    void AppendMenuEntry(unsigned id, const std::string& text, bool checkable) override;
    void CheckMenuEntry(unsigned id, bool checked) override;
    bool IsMenuEntryChecked(unsigned id) const override;

    frame::Dialog* owner;
    std::vector<FakeControl> controls;
    std::vector<FakeMenuEntry> menu;
    std::vector<std::string> announced;
    int focus = 0;
    bool selected = false;  // the focused edit's whole text
    int icon = 0;
    bool takesDrops = false;
    bool held = false;
    int keyboardReturns = 0;
    int endResult = frame::IDCANCEL;

private:
    std::vector<FakeControl*> RadioGroup(int firstId);
    FakeControl* Find(int id);

    frame::Dialog& m_dialog;
};

// The application object of the tests: the title, no commands of its own, and the
// framework's report of a failure.
class FakeApp : public frame::AppFrame {
public:
    const std::string& Title() const override { return m_title; }
    bool OnCmdMsg(int /*id*/) override { return false; }

private:
    std::string m_title = "Tessaron";
};

}  // namespace tessaron::test
