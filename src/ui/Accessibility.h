#pragma once

#include <QMessageBox>
#include <QString>
#include <span>

#include "ui/DialogControl.h"

namespace tessaron::ui {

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

// The accessible name of a message box's kind: "Warning", "Error", "Question" or
// "Information"; empty for a box without an icon.
QString BoxKindName(QMessageBox::Icon icon);

// Names the icon of `box` by its kind, so that a warning, an error and a question do not
// sound the same. Done for every box as it shows once InstallAccessibility has run.
void NameBoxIcon(QMessageBox& box);

// The icon label of a message box, nullptr when the toolkit made none.
QWidget* BoxIconLabel(const QMessageBox& box);

}  // namespace tessaron::ui
