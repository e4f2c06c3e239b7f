#pragma once

// A dialog built from a template, with a handler table and one dispatch point, free of any
// toolkit: the window itself is made by the side of the framework that the build links
// (Window.h), and the dialog reaches its controls through it by identifier.
//
// How to build a dialog:
//  1. Describe it as data: a `DialogTemplate` (id, caption, size in dialog units, font,
//     window styles) over an array of `ControlTemplate` rows (identifier, kind, text,
//     position and size in dialog units, styles) in template order; see
//     dialogs/SplitterTemplate.cpp. Template order is the stacking order, the Tab order
//     among the `style::kTabStop` controls, and the order that forms the groups: a
//     `style::kGroup` control starts a group that runs to the next one, and the
//     `style::kAutoRadio` buttons of one group exclude each other.
//  2. Derive from `Dialog`, pass the template (and the owner, if any) to its constructor,
//     and override the hooks you need: `OnInitDialog` (call the base first: it runs the
//     first `DoDataExchange` in the write direction; return true to put the focus on the
//     first tab stop), `DoDataExchange(saveAndValidate)` (return false when a read stops),
//     `OnOK` (base: read the form, end with IDOK), `OnCancel` (base: end with IDCANCEL),
//     `OnSysCommand(nID, lParam)` (base: the close box ends the dialog through IDCANCEL),
//     `OnPaint(canvas)` (base: nothing), `OnDropFile(path)` (base: nothing).
//  3. Bind handlers in the constructor:
//         static const CommandEntry<MyDialog> kTable[] = {{1005, &MyDialog::OnBrowse}};
//         BindCommands<MyDialog>(kTable);
//     One handler may serve several identifiers. A click of any push or radio button
//     goes through `OnCommand(id, CommandSource::Control)`: the bound handler runs, IDOK
//     and IDCANCEL fall back to `OnOK` and `OnCancel`, any other command goes to the
//     application (`AppFrame::OnCmdMsg`). A failure that escapes a handler is handed to
//     `AppFrame::ReportCommandFailure`; the dialog stays open.
//  4. Run it with `DoModal()`, or `Create()` where a test drives it. Reach a control by
//     its identifier: `GetItemText`, `SetItemText`, `GetCheckedRadio`, `EnableItem`, ...
// While an exchange (`UpdateData`) runs, clicks of the dialog's controls reach no handler.
// Enter presses the focused push button, or else issues IDOK; Esc issues IDCANCEL; the
// side's keyboard navigation moves Tab and the arrow keys in template order.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frame/AppFrame.h"
#include "frame/DialogTemplate.h"
#include "frame/MessageBox.h"
#include "frame/Window.h"

namespace tessaron::frame {

// Runs `handler` for `message`; a failure that escapes it goes to the application's
// report, whose result is returned. Without a failure the result is 1 for a command and 0
// otherwise. The one place where handlers run.
int DispatchToHandler(const DispatchMessage& message, const std::function<void()>& handler);

class Dialog {
public:
    // One row of a handler table: a control or command identifier and its handler.
    template <class D>
    struct CommandEntry {
        int id;
        void (D::*handler)();
    };

    // `owner` is the dialog whose window owns this one's; none for a window of its own.
    explicit Dialog(const DialogTemplate& dialogTemplate, Dialog* owner = nullptr);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Creates the controls, runs OnInitDialog, puts the focus on the first tab stop when
    // it asks for that, and centres the window on the screen. Does not show it. False when
    // the initialisation ended the dialog.
    bool Create();

    // Create, then run modally until the dialog ends. Returns the end result: IDOK,
    // IDCANCEL, or -1 when the initialisation failed.
    int DoModal();

    // Ends the dialog with `result`; a modal run returns it.
    void EndDialog(int result);
    bool IsEnded() const { return m_ended; }
    int EndResult() const { return m_endResult; }

    // Runs the exchange; while it runs no control notification reaches a handler. The
    // exchange's silent stop and exhausted memory (reported with "Out of memory.") end it
    // with false.
    bool UpdateData(bool saveAndValidate);
    bool IsExchanging() const { return m_exchangeDepth > 0; }

    // The dispatch point of commands: see the notes at the top of this file. Returns the
    // dispatch result (1 for a handled command).
    int OnCommand(int id, CommandSource source);

    // A command of the title bar menu or the close box. The base handles SC_CLOSE (end
    // with IDCANCEL); every other command belongs to the desktop.
    virtual void OnSysCommand(unsigned nID, std::intptr_t lParam);
    // Dispatches a system command through the dispatch point.
    int SendSysCommand(unsigned nID, std::intptr_t lParam = 0);
    // Paints through the dispatch point (a failure counts as painted).
    void Paint(Canvas& canvas);
    // A file dropped on the window, once the drop has ended.
    virtual void OnDropFile(const std::string& path);

    int TemplateId() const { return m_template.id; }
    const DialogTemplate& Template() const { return m_template; }
    Dialog* Owner() const { return m_owner; }
    // The window that the side made; created with the dialog.
    Window& GetWindow() const { return *m_window; }

    // The controls, by identifier (see Window).
    std::string GetItemText(int id) const { return m_window->ItemText(id); }
    void SetItemText(int id, const std::string& text) { m_window->SetItemText(id, text); }
    int GetCheckedRadio(int firstId) const { return m_window->CheckedRadio(firstId); }
    void CheckRadio(int firstId, int position) { m_window->CheckRadio(firstId, position); }

    // A message box owned by this dialog.
    MessageAnswer ShowBox(const Message& message, BoxIcon icon, BoxButtons buttons,
                          const BoxOptions& options = {});

protected:
    // Adds the rows of `table` to the handler table; `this` must be a D.
    template <class D>
    void BindCommands(std::span<const CommandEntry<D>> table) {
        D* self = static_cast<D*>(this);
        for (const CommandEntry<D>& entry : table) {
            m_commands.push_back({entry.id, [self, h = entry.handler] { (self->*h)(); }});
        }
    }

    virtual bool OnInitDialog();
    virtual bool DoDataExchange(bool saveAndValidate);
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnPaint(Canvas& canvas);

private:
    struct Binding {
        int id;
        std::function<void()> handler;
    };

    void RunCommand(int id);

    const DialogTemplate& m_template;
    Dialog* m_owner;
    std::unique_ptr<Window> m_window;
    std::vector<Binding> m_commands;
    bool m_created = false;
    bool m_ended = false;
    int m_endResult = 0;
    int m_exchangeDepth = 0;
};

}  // namespace tessaron::frame
