// The dialog cases: one table over the behaviour of the main dialog, the same rows for every
// side of the dialog framework. A row says what the user does and what the dialog shows
// afterwards; each side's test gives a Driver that does it through that side (the fake
// side's records, the real widgets or windows driven as an assistive tool drives them) and
// reports what the side saw. The choosers are the scripted ones on every side.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScriptedChooser.h"
#include "TestSupport.h"
#include "dialogs/SplitterDialog.h"
#include "frame/Help.h"
#include "frame/MessageBox.h"
#include "messages/Catalogue.h"

namespace tessaron::test::cases {

// A message box as a side saw it. A real side sees an icon and a text; what it cannot
// observe it leaves unknown, and the cases check only what is known.
struct ShownBox {
    frame::BoxIcon icon = frame::BoxIcon::Exclamation;
    std::string text;
    std::optional<MessageId> id;             // known where the side records the message itself
    std::optional<int> ownerTemplate;        // the template number of the dialog that owns it
    std::optional<bool> underWaitCursor;     // the wait cursor showed over the program meanwhile
    std::optional<frame::HelpContext> help;  // what F1 would have asked about meanwhile
};

// An entry of the program's own in the main dialog's window menu (the system's are left out).
struct MenuEntry {
    unsigned id = 0;
    std::string text;
    bool checked = false;
    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

// A dialog run modally over the main one, while it shows.
class Modal {
public:
    virtual ~Modal() = default;
    virtual int Template() const = 0;
    virtual std::string Text(int id) const = 0;
    // Presses push button `id`; the dialog ends as its handler says.
    virtual void Click(int id) = 0;
};

// The main dialog as the program starts it, through one side, with its choosers scripted
// and the process-wide memories as at start. Made fresh for every case.
class Driver {
public:
    Driver();
    virtual ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // The behaviour and the choosers that it asks.
    virtual dialogs::SplitterDialog& Dialog() = 0;
    virtual ScriptedChooser& Chooser() = 0;

    // What the user does. A click of a push or radio button; typing `text` into edit `id`
    // over its whole text (a read-only edit takes none); a command of the window menu; a
    // file named to the program from outside its choosers (dropped on the dialog, or its
    // argument).
    virtual void Click(int id) = 0;
    virtual void Type(int id, const std::string& text) = 0;
    virtual void SysCommand(unsigned id) = 0;
    virtual void OpenFromOutside(const std::string& path) = 0;
    // The answers of the Yes/No boxes in turn; No once they are used up.
    virtual void QueueAnswer(MessageAnswer answer) = 0;
    // The user cancels the next run in its progress window once `reports` reports have
    // reached it (a real side: once the window shows, which is after that many at least).
    virtual void CancelRunAfterReports(int reports) = 0;
    // Runs whatever is left of what the user did (messages posted, timers); after `act`.
    virtual void Settle() {}

    // What the side shows. The text of control `id`; the control with the focus (0 when
    // none of the dialog's has it); whether edit `id` has its whole text selected; an
    // edit's read-only state; a radio button's check.
    virtual std::string Text(int id) const = 0;
    virtual int Focused() const = 0;
    virtual bool WholeTextSelected(int id) const = 0;
    virtual bool IsReadOnly(int id) const = 0;
    virtual bool IsChecked(int id) const = 0;
    // The window: the program's entries of its window menu in order, whether it shows the
    // icon of resource `resourceId`, whether it takes files dropped on it, whether the wait
    // cursor shows over it now.
    virtual std::vector<MenuEntry> MenuEntries() const = 0;
    virtual bool ShowsIcon(int resourceId) const = 0;
    virtual bool TakesDrops() const = 0;
    virtual bool WaitCursorShown() const = 0;
    // Every message box that showed, in order; what a screen reader was told at the focus,
    // in order; the template numbers of the dialogs run modally over the main one.
    virtual std::vector<ShownBox> Boxes() const = 0;
    virtual std::vector<std::string> Announced() const = 0;
    virtual std::vector<int> ModalsRun() const = 0;
    // Whether the checksums switch is kept in the user's settings.
    virtual bool ChecksumsRemembered() const = 0;

    // What one side alone can tell; unknown elsewhere. The times the dialog took the
    // keyboard back (the fake side counts them); whether it has the keyboard now, taking
    // input (a real side); whether the last run reported from a thread other than the
    // dialog's; what F1 would ask about now.
    virtual std::optional<int> KeyboardReturns() const { return std::nullopt; }
    virtual std::optional<bool> HasKeyboard() const { return std::nullopt; }
    virtual std::optional<bool> ReportedFromAnotherThread() const { return std::nullopt; }
    virtual std::optional<frame::HelpContext> HelpNow() const { return std::nullopt; }

    // How a dialog run modally over the main one is handled while it shows: none, or one
    // that presses none of its buttons, and the side closes it as Esc does.
    std::function<void(Modal&)> whileModal;

    // The case's folder, and the files it chooses.
    TempDir dir;
    // What a case saw of other windows (a modal dialog's fields).
    std::vector<std::string> seen;

    // A source of `size` bytes in the case's folder, chosen in the source chooser.
    std::string ChooseSource(std::uint64_t size);
    // A destination named `name` in the case's folder, chosen in the save chooser.
    std::string ChooseDest(const std::string& name = "part");
    // A source of `size` bytes cut into parts of `partBytes` bytes named "part", the size
    // typed in bytes.
    void PlanInBytes(std::uint64_t size, const std::string& partBytes);
    // The parts named "part" in the case's folder, counted from .aa on.
    int PartsWritten() const;
};

// A box as a case expects it: its kind and its message, with the message's values where it
// takes some: `values` as they are, then the paths of `files`, names in the case's folder.
// `systemReason`: a side may add the system's reason for a file failure after the text.
struct Box {
    frame::BoxIcon icon;
    MessageId id;
    std::vector<std::string> values = {};
    std::vector<std::string> files = {};
    bool systemReason = false;
};

// The read-only state of the sizing edits: part size, count, minutes, kbps.
using Arrangement = std::array<bool, 4>;
inline constexpr Arrangement kBySize{false, true, true, true};
inline constexpr Arrangement kByCount{true, false, true, true};
inline constexpr Arrangement kByTime{true, true, false, false};

struct Case {
    const char* name;
    std::function<void(Driver&)> act;
    std::vector<Box> boxes = {};             // every box that showed, in order
    std::map<int, std::string> fields = {};  // fields shown afterwards
    int focus = 0;                           // the control with the focus afterwards; 0: any
    std::optional<Arrangement> readOnly = std::nullopt;
    std::vector<int> modals = {};             // dialogs run over the main one, in order
    std::function<void(Driver&)> check = {};  // what else the case shows
};

// The table.
const std::vector<Case>& DialogCases();

// Runs `c` through `driver` (made for it), then checks what it shows.
void RunCase(const Case& c, Driver& driver);

// Runs every case, each through a driver of its own from `start`, under its name.
void RunEveryCase(const std::function<std::unique_ptr<Driver>()>& start);

}  // namespace tessaron::test::cases
