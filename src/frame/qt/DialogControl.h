#pragma once

#include <cstddef>

#include "frame/DialogTemplate.h"

class QWidget;

namespace tessaron::frame::qt {

// One control of a running dialog: its template row, the widget made from it, and the
// index (in template order) of the control that starts its group.
struct DialogControl {
    const ControlTemplate* row = nullptr;
    QWidget* widget = nullptr;  // owned by the dialog as a child
    std::size_t groupStart = 0;

    bool Has(ControlStyles styles) const { return (row->styles & styles) == styles; }
    bool IsTabStop() const { return Has(style::kTabStop); }
    // An automatic radio button: it checks itself when clicked and clears the others of
    // its group.
    bool IsAutoRadio() const {
        return row->kind == ControlKind::RadioButton && Has(style::kAutoRadio);
    }
    // A button whose click is a command of the dialog.
    bool IsCommandButton() const {
        return row->kind == ControlKind::PushButton || row->kind == ControlKind::RadioButton;
    }
};

}  // namespace tessaron::frame::qt
