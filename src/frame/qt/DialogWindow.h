#pragma once

#include <QDialog>
#include <QFont>
#include <cstdint>
#include <span>
#include <vector>

#include "frame/Dialog.h"
#include "frame/Window.h"
#include "frame/qt/DialogControl.h"
#include "frame/qt/DialogUnits.h"

class QAbstractButton;
class QButtonGroup;

namespace tessaron::frame::qt {

class WindowMenu;

// The Qt side's window of a frame::Dialog: one widget per template row, placed in dialog
// units of the template's font, the dialog's keyboard navigation, the accessibility of its
// controls, its window menu and its drops. A click of a push or radio button goes to the
// dialog's dispatch (Dialog::OnCommand); Enter presses the focused push button, or else
// issues IDOK; Esc issues IDCANCEL; the close box is the window menu's Close. Tab and the
// arrow keys move as DialogKeyboard.h says.
class DialogWindow : public QDialog, public Window {
    Q_OBJECT

public:
    DialogWindow(Dialog& dialog, QWidget* parent);
    ~DialogWindow() override;

    Dialog& Behaviour() const { return m_dialog; }
    // The window of `dialog`, made by this side.
    static DialogWindow& Of(const Dialog& dialog);

    // Window
    void CreateControls() override;
    void FocusFirstTabStop() override;
    void Place() override;
    int RunModal() override;
    void EndModal(int result) override;
    bool HasItem(int id) const override;
    std::string ItemText(int id) const override;
    void SetItemText(int id, const std::string& text) override;
    int CheckedRadio(int firstId) const override;
    void CheckRadio(int firstId, int position) override;
    bool IsItemEnabled(int id) const override;
    void EnableItem(int id, bool enabled) override;
    bool IsItemReadOnly(int id) const override;
    void SetItemReadOnly(int id, bool readOnly) override;
    void FocusItem(int id, bool selectAll) override;
    int FocusedItem() const override;
    void SetItemTransparent(int id) override;
    void SetIcon(int resourceId) override;
    bool TakesInput() const override;
    void TakeKeyboardBack(bool sayFocus) override;
    void AnnounceAtFocus(const std::string& text) override;
    void AcceptDroppedFiles() override;
    void AppendMenuSeparator() override;
    void AppendMenuEntry(unsigned id, const std::string& text, bool checkable) override;
    void CheckMenuEntry(unsigned id, bool checked) override;
    bool IsMenuEntryChecked(unsigned id) const override;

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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Tab and Shift+Tab, through the dialog's keyboard navigation.
    bool focusNextPrevChild(bool next) override;
    // The arrow keys on an automatic radio button, through the keyboard navigation, and
    // its access key (ChooseByAccessKey).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The access key of an automatic radio button: checks it, gives it the focus and runs
    // its command, in that order.
    void ChooseByAccessKey(QAbstractButton& button);
    // Gives the control its place, name, focus policy, radio group and command.
    void SetUpControl(const DialogControl& control, std::size_t index, QWidget*& previousTabStop,
                      QButtonGroup*& radioGroup);
    std::size_t IndexOf(int id) const;
    WindowMenu& Menu();

    Dialog& m_dialog;
    QFont m_font;
    DialogUnits m_units;
    std::vector<DialogControl> m_controls;  // template order
    QWidget* m_initialFocus = nullptr;
    WindowMenu* m_menu = nullptr;
};

// The font of a painted title (Canvas::DrawTitle), made anew for each paint: bold italic
// "Arial" (where Arial is missing, the desktop's font configuration substitutes a
// metric-compatible sans-serif face), with the largest pixel size whose character cell is
// at most `cellHeight` pixels high.
QFont TitleFont(int cellHeight);

// The widget of `dialog`'s window; nullptr for none.
QWidget* WidgetOf(const Dialog* dialog);

}  // namespace tessaron::frame::qt
