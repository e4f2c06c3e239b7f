#pragma once

#include <QLocale>
#include <QMessageBox>
#include <QString>
#include <span>

#include "frame/qt/DialogControl.h"

namespace tessaron::frame::qt {

// What assistive tools (screen readers, through the desktop's accessibility bus) learn of
// the program's controls.
//
// The automatic radio buttons of a template exclude each other through the dialog's own
// groups, not the toolkit's, so the toolkit would report them as check boxes whose action
// only flips the check mark. They are reported instead as radio buttons with their
// checked state, and their action is the click itself: the button is checked and the
// dialog's command runs, with the same effects and messages as a mouse click. Like a
// mouse click, the action does nothing while the button's window takes no input
// (TakesInput); it runs once the call from the assistive
// tool has returned, so that a message box that the command shows never holds that call
// open.

// Holds back, or lets through again, the input of `window` as a run does while it goes on:
// the actions that assistive tools invoke on its controls then do nothing, as the mouse
// and the keyboard do nothing.
void HoldInput(QWidget& window, bool held);
bool InputHeld(const QWidget& window);

// Whether `window` takes the user's input now: no run holds it and no other modal window
// blocks it. The actions of assistive tools on its controls do nothing otherwise.
bool TakesInput(const QWidget& window);

// Makes the program's own accessible interfaces known to the toolkit, and names the icon
// of every message box that shows from then on. Idempotent; needs the application object;
// called before the first template dialog creates its controls, the first message box
// and the first file chooser.
void InstallAccessibility();

// Gives the controls of `dialogControls` the names, label relations and descriptions of
// `access`. Rows whose control or label is missing are passed over.
void DescribeControls(std::span<const DialogControl> dialogControls,
                      std::span<const ControlAccess> access);

// The name of a message box's kind in the language of `locale`: "Warning", "Error",
// "Question" or "Information", in Russian "Предупреждение", "Ошибка", "Вопрос" or
// "Информация"; empty for a box without an icon.
QString BoxKindName(QMessageBox::Icon icon, const QLocale& locale);

// Tells a screen reader the kind of `box`, in the desktop's language, so that a warning, an
// error and a question do not sound the same: its icon is named by the kind, and the box
// by the kind and its caption ("Предупреждение — Tessaron"); what the box shows is left as
// it is. Done for every box as it shows once InstallAccessibility has run.
void NameBoxIcon(QMessageBox& box);

// Makes `window` the active window again once a window over it (a file chooser, the
// progress window) has closed, so that a screen reader says its focused control: some
// desktops leave no window active when a chooser closes on Return in its name field.
void ReturnKeyboardTo(QWidget& window);

// Says `text` to a screen reader in `window` without showing anything: once the focus is
// in the window (at once when it is there already), the focused control is described by
// `text`, which a screen reader speaks as a change at the focus; the control gets its own
// description back when the focus leaves it, or at the window's next announcement.
void AnnounceAtFocus(QWidget& window, const QString& text);

// The icon label of a message box, nullptr when the toolkit made none.
QWidget* BoxIconLabel(const QMessageBox& box);

}  // namespace tessaron::frame::qt
