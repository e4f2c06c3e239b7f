#include "frame/qt/DialogKeyboard.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <vector>

namespace tessaron::frame::qt {

namespace {

// Moves the focus to `widget` as Tab does. An edit reached so shows its whole text selected;
// the selection is made once the edit has the focus rather than as it takes it, so that a
// screen reader hears the field with its selected value once, instead of first the
// selection and then the field.
void FocusAsTabDoes(QWidget& widget, bool forward) {
    auto* edit = qobject_cast<QLineEdit*>(&widget);
    if (!edit) {
        widget.setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
    widget.window()->setAttribute(Qt::WA_KeyboardFocusChange);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

}  // namespace

std::size_t IndexOfWidget(std::span<const DialogControl> controls, const QWidget* widget) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].widget == widget) return i;
    }
    return controls.size();
}

bool MoveToTabStop(std::span<const DialogControl> controls, const QWidget* focus, bool forward) {
    // The indexes of the tab stops that can take the focus now.
    std::vector<std::size_t> stops;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QWidget* w = controls[i].widget;
        if (controls[i].IsTabStop() && w->isVisible() && w->isEnabled()) stops.push_back(i);
    }
    if (stops.empty()) return false;

    // The tab stop at or before the focused control in template order; none when the
    // focus is on none of the controls or before the first tab stop.
    const std::size_t current = focus ? IndexOfWidget(controls, focus) : controls.size();
    std::size_t at = stops.size();
    if (current < controls.size()) {
        for (std::size_t k = 0; k < stops.size() && stops[k] <= current; ++k) at = k;
    }

    std::size_t target;
    if (at == stops.size()) {
        target = forward ? 0 : stops.size() - 1;
    } else if (forward) {
        target = (at + 1) % stops.size();
    } else if (stops[at] != current) {
        target = at;  // the focus is between tab stops: back to the one before it
    } else {
        target = (at + stops.size() - 1) % stops.size();
    }
    FocusAsTabDoes(*controls[stops[target]].widget, forward);
    return true;
}

bool IsGroupMoveKey(const QKeyEvent& key, bool& forward) {
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    switch (key.key()) {
        case Qt::Key_Down:
        case Qt::Key_Right:
            forward = true;
            return true;
        case Qt::Key_Up:
        case Qt::Key_Left:
            forward = false;
            return true;
        default:
            return false;
    }
}

void MoveWithinGroup(std::span<const DialogControl> controls, std::size_t from, bool forward) {
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].groupStart == controls[from].groupStart) members.push_back(i);
    }
    std::size_t pos = 0;
    while (members[pos] != from) ++pos;
    for (std::size_t step = 1; step < members.size(); ++step) {
        const DialogControl& control =
            controls[members[(pos + (forward ? step : members.size() - step)) % members.size()]];
        QWidget* w = control.widget;
        if (!w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus) continue;
        FocusAsTabDoes(*w, forward);
        if (control.IsAutoRadio()) static_cast<QAbstractButton*>(w)->click();
        return;
    }
}

}  // namespace tessaron::frame::qt
