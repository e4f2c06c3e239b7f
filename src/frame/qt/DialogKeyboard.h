#pragma once

#include <cstddef>
#include <span>

#include "frame/qt/DialogControl.h"

class QKeyEvent;
class QWidget;

namespace tessaron::frame::qt {

// Keyboard navigation of a template dialog, over its controls in template order.
//
// Tab and Shift+Tab move among the tab stops in template order, every radio button with a
// tab stop included, and wrap around. From a control between tab stops (one reached with
// the mouse or an access key), Tab goes to the next tab stop after its place and
// Shift+Tab to the one before it.
//
// The arrow keys on an automatic radio button move within its template group, wrapping
// within the group and skipping controls that cannot take the focus; an automatic radio
// button reached this way is clicked, as when the user clicks it. The toolkit would move
// by places on screen and skip the edits between the buttons; the template decides here.

// Moves the focus from `focus` (a control of `controls`, or any other widget or none) to
// the next (`forward`) or previous tab stop that is visible and enabled. False when there
// is none.
bool MoveToTabStop(std::span<const DialogControl> controls, const QWidget* focus, bool forward);

// Whether `key` moves within a group when pressed on an automatic radio button: an arrow
// key without modifiers. Sets `forward` for Down and Right.
bool IsGroupMoveKey(const QKeyEvent& key, bool& forward);

// Moves the focus from control `from` within its group, as the arrow keys do.
void MoveWithinGroup(std::span<const DialogControl> controls, std::size_t from, bool forward);

// Index of `widget` in `controls`; controls.size() when it is none of them.
std::size_t IndexOfWidget(std::span<const DialogControl> controls, const QWidget* widget);

}  // namespace tessaron::frame::qt
