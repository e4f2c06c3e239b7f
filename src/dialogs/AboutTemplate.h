#pragma once

#include "frame/DialogTemplate.h"

namespace tessaron::dialogs {

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDC_VERSION = 1001;  // edit, the version text

// The window-menu command that opens the About box. The low four bits are the system's
// own, so the whole range 16 to 31 means this command.
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;

// Template 100: 202 x 100 dialog units, 5 controls.
const frame::DialogTemplate& AboutTemplate();

}  // namespace tessaron::dialogs
