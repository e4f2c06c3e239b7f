#pragma once

// A dialog built from a template, with a handler table and one dispatch point.
//
// How to build a dialog:
//  1. Describe it as data: a `DialogTemplate` (id, caption, size in dialog units, font,
//     window styles) over an array of `ControlTemplate` rows (identifier, kind, text,
//     position and size in dialog units, styles) in template order; see
//     SplitterTemplate.cpp. Template order is the stacking order, the Tab order among the
//     `style::kTabStop` controls, and the order that forms the groups: a `style::kGroup`
//     control starts a group that runs to the next one, and the `style::kAutoRadio`
//     buttons of one group exclude each other.
//  2. Derive from `TemplateDialog`, pass the template to its constructor, and override
//     the hooks you need: `OnInitDialog` (call the base first: it runs the first
//     `DoDataExchange` in the write direction; return true to put the focus on the first
//     tab stop), `DoDataExchange(saveAndValidate)` (return false when a read stops),
//     `OnOK` (base: read the form, end with IDOK), `OnCancel` (base: end with IDCANCEL),
//     `OnSysCommand(nID, lParam)` (base: the close box ends the dialog through IDCANCEL).
//  3. Bind handlers in the constructor:
//         static const CommandEntry<MyDialog> kTable[] = {{1005, &MyDialog::OnBrowse}};
//         BindCommands<MyDialog>(kTable);
//     One handler may serve several identifiers. A click of any push or radio button
//     goes through `OnCommand(id, CommandSource::Control)`: the bound handler runs, IDOK
//     and IDCANCEL fall back to `OnOK` and `OnCancel`, any other command goes to the
//     application (`AppFrame::OnCmdMsg`). A failure that escapes a handler is handed to
//     `AppFrame::ReportCommandFailure`; the dialog stays open.
//  4. Run it with `DoModal()`, or `Create()` and `show()` where a test drives it. Reach a
//     control with `GetDlgItem<QLineEdit>(id)`.
// While an exchange (`UpdateData`) runs, clicks of the dialog's controls reach no handler.
// Enter presses the focused push button, or else issues IDOK; Esc issues IDCANCEL. Tab and
// the arrow keys move as DialogKeyboard.h says.

#include <QDialog>
#include <QFont>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "ui/AppFrame.h"
#include "ui/DialogControl.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogUnits.h"

class QAbstractButton;
class QButtonGroup;

namespace tessaron::ui {

// Runs `handler` for `message`; a failure that escapes it goes to the application's
// report, whose result is returned. Without a failure the result is 1 for a command and 0
// otherwise. The one place where handlers run.
int DispatchToHandler(const DispatchMessage& message, const std::function<void()>& handler);

class TemplateDialog : public QDialog {
    Q_OBJECT

public:
    // One row of a handler table: a control or command identifier and its handler.
    template <class D>
    struct CommandEntry {
        int id;
        void (D::*handler)();
    };

    explicit TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);
    ~TemplateDialog() override;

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
    // with IDCANCEL); every other command belongs to the desktop here.
    virtual void OnSysCommand(unsigned nID, std::intptr_t lParam);
    // Dispatches a system command through the dispatch point.
    int SendSysCommand(unsigned nID, std::intptr_t lParam = 0);

    int TemplateId() const { return m_template.id; }
    const DialogTemplate& Template() const { return m_template; }
    const DialogUnits& Units() const { return m_units; }

    // The control with identifier `id`, nullptr when there is none.
    QWidget* GetDlgItem(int id) const;
    template <class W>
    W* GetDlgItem(int id) const {
        return qobject_cast<W*>(GetDlgItem(id));
    }
    // The control of template row `index`, in template order.
    QWidget* ControlAt(std::size_t index) const { return m_controls.at(index).widget; }
    std::size_t ControlCount() const { return m_controls.size(); }
    // Every control with its template row and group, in template order.
    std::span<const DialogControl> Controls() const { return m_controls; }

    // The automatic radio buttons of the group that holds control `firstId`, in template
    // order; positions count from 0.
    std::vector<QAbstractButton*> RadioGroup(int firstId) const;
    // Position of the checked button of that group, -1 when none is checked.
    int GetCheckedRadio(int firstId) const;
    // Checks the button at `position` and clears the others; outside the group clears all.
    void CheckRadio(int firstId, int position);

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

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Tab and Shift+Tab, through the dialog's keyboard navigation.
    bool focusNextPrevChild(bool next) override;
    // The arrow keys on an automatic radio button, through the keyboard navigation, and
    // its access key (ChooseByAccessKey).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        int id;
        std::function<void()> handler;
    };

    void CreateControls();
    // The access key of an automatic radio button: checks it, gives it the focus and runs
    // its command, in that order.
    void ChooseByAccessKey(QAbstractButton& button);
    // Gives the control its place, name, focus policy, radio group and command.
    void SetUpControl(const DialogControl& control, std::size_t index, QWidget*& previousTabStop,
                      QButtonGroup*& radioGroup);
    void RunCommand(int id);
    std::size_t IndexOf(int id) const;

    const DialogTemplate& m_template;
    QFont m_font;
    DialogUnits m_units;
    std::vector<DialogControl> m_controls;  // template order
    std::vector<Binding> m_commands;
    bool m_created = false;
    bool m_ended = false;
    int m_endResult = 0;
    int m_exchangeDepth = 0;
    QWidget* m_initialFocus = nullptr;
};

}  // namespace tessaron::ui
