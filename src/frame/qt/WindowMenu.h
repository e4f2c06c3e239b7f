#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class QAction;
class QMenu;

namespace tessaron::frame::qt {

class DialogWindow;

// The window menu of a dialog. On Linux the title bar's window menu belongs to the
// desktop and no program can add to it, so the dialog carries one of its own, reached the
// ways a user reaches a window's menu: a right click on the dialog's free area (controls
// with a context menu of their own, like the edits, keep theirs), Alt+Space where the
// desktop passes it through, and Shift+F10 or the Menu key (which open the focused
// control's own context menu instead, where it has one).
//
// It starts with the standard commands that the dialog honours: Close (Alt+F4). Every
// entry chosen goes to the dialog's system-command dispatch with its command identifier
// and 0. The menu is a child of the dialog and lives as long as it.
class WindowMenu : public QObject {
    Q_OBJECT

public:
    explicit WindowMenu(DialogWindow& dialog);

    // The window menu of `dialog`, nullptr when it has none.
    static WindowMenu* Of(const DialogWindow& dialog);

    void AppendSeparator();
    // Appends an entry with `text` ("&" marks the access key) and command identifier `id`.
    QAction* AppendEntry(unsigned id, const QString& text);
    // The entry with command identifier `id`, nullptr when there is none.
    QAction* Entry(unsigned id) const;

    // Opens the menu at `globalPos`, or at the dialog's top left corner when it is opened
    // from the keyboard.
    void Open(const QPoint& globalPos);
    void OpenFromKeyboard();

    QMenu* Menu() const { return m_menu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DialogWindow& m_dialog;
    QMenu* m_menu;
};

}  // namespace tessaron::frame::qt
