#pragma once

#include "frame/MessageBox.h"

class QWidget;

namespace tessaron::frame::qt {

// Dynamic properties by which the help command recognises a showing box: the help number
// of its message (absent for a message without one), and whether it drops F1.
inline constexpr const char* kMessageNumberProperty = "tessaronMessageNumber";
inline constexpr const char* kDropsHelpProperty = "tessaronDropsHelp";

// frame::ShowMessageBox over a widget: a modal message box owned by `owner` (none when
// null), captioned with the application title.
MessageAnswer ShowMessageBox(QWidget* owner, const Message& message, BoxIcon icon,
                             BoxButtons buttons, const BoxOptions& options = {});

}  // namespace tessaron::frame::qt
