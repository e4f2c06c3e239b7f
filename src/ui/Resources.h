#pragma once

#include <QIcon>
#include <QString>

namespace tessaron::ui {

// The application icon, resource 128, with its 16 x 16 and 32 x 32 images.
inline constexpr int IDR_MAINFRAME = 128;

// The icon resource with number `id`; an empty icon when there is none.
QIcon LoadIconResource(int id);

// Numbers of the string table.
inline constexpr int IDS_ABOUTBOX = 101;     // the window-menu entry of the About box
inline constexpr int IDS_VERSION = 102;      // the version text of the About box
inline constexpr int IDS_APP_TITLE = 57344;  // the application title

// The string with number `id` from the program's version data; an empty text when there
// is none.
QString LoadString(int id);

}  // namespace tessaron::ui
