#include "frame/qt/WindowMenu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>

#include "frame/qt/DialogWindow.h"

namespace tessaron::frame::qt {

namespace {

// Shift+F10 and the Menu key ask the focused control for its context menu.
bool IsContextMenuKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier) ||
           (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier);
}

}  // namespace

WindowMenu::WindowMenu(DialogWindow& dialog)
    : QObject(&dialog), m_dialog(dialog), m_menu(new QMenu(&dialog)) {
    m_menu->setObjectName(QStringLiteral("windowMenu"));
    setObjectName(QStringLiteral("windowMenuHandler"));

    QAction* close = AppendEntry(SC_CLOSE, QStringLiteral("&Close"));
    close->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    // Where the desktop passes Alt+F4 through, the dialog takes it itself.
    dialog.addAction(close);

    auto* altSpace = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), &dialog);
    connect(altSpace, &QShortcut::activated, this, &WindowMenu::OpenFromKeyboard);

    dialog.installEventFilter(this);
}

WindowMenu* WindowMenu::Of(const DialogWindow& dialog) {
    return dialog.findChild<WindowMenu*>(QString(), Qt::FindDirectChildrenOnly);
}

void WindowMenu::AppendSeparator() {
    m_menu->addSeparator();
}

QAction* WindowMenu::AppendEntry(unsigned id, const QString& text) {
    QAction* action = m_menu->addAction(text);
    action->setData(id);
    Dialog* dialog = &m_dialog.Behaviour();
    connect(action, &QAction::triggered, this, [dialog, id] { dialog->SendSysCommand(id, 0); });
    return action;
}

QAction* WindowMenu::Entry(unsigned id) const {
    for (QAction* action : m_menu->actions()) {
        if (!action->isSeparator() && action->data().toUInt() == id) return action;
    }
    return nullptr;
}

void WindowMenu::Open(const QPoint& globalPos) {
    m_menu->popup(globalPos);
}

void WindowMenu::OpenFromKeyboard() {
    // Where the title bar's menu would open: at the window's top left corner.
    Open(m_dialog.mapToGlobal(QPoint(0, 0)));
}

bool WindowMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_dialog) return false;
    if (event->type() == QEvent::ContextMenu) {
        // A context menu request that no control of the dialog took.
        auto* request = static_cast<QContextMenuEvent*>(event);
        if (request->reason() == QContextMenuEvent::Mouse) {
            Open(request->globalPos());
        } else {
            OpenFromKeyboard();
        }
        return true;
    }
    if (event->type() == QEvent::KeyPress && IsContextMenuKey(*static_cast<QKeyEvent*>(event))) {
        // The key reaches the dialog when the focused control ignored it: it asks that
        // control for its context menu, and the request comes up to the dialog when the
        // control has none. (Where the platform itself turns the Menu key into a request,
        // the menu opens first and takes the key.)
        QWidget* target = m_dialog.focusWidget();
        if (!target) target = &m_dialog;
        const QPoint local =
            target == &m_dialog ? QPoint(0, 0)
                                : target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, local, target->mapToGlobal(local),
                                  static_cast<QKeyEvent*>(event)->modifiers());
        QApplication::sendEvent(target, &request);
        return true;
    }
    return false;
}

}  // namespace tessaron::frame::qt
