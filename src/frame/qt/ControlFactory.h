#pragma once

#include "frame/DialogTemplate.h"
#include "frame/qt/DialogUnits.h"

class QWidget;

namespace tessaron::frame::qt {

// Makes the widget of one template row as a child of `parent`: its kind, text, frame,
// alignment and read-only state. Place, focus and commands are the dialog's business.
// `units` sizes the picture of an icon row.
QWidget* CreateControlWidget(const ControlTemplate& row, const DialogUnits& units, QWidget* parent);

}  // namespace tessaron::frame::qt
