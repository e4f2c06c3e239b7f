#pragma once

#include <string>

namespace tessaron::frame {

// The application icon, resource 128, with its 16 x 16 and 32 x 32 images; each side
// loads it from its own resources.
inline constexpr int IDR_MAINFRAME = 128;

// Numbers of the string table.
inline constexpr int IDS_ABOUTBOX = 101;     // the window-menu entry of the About box
inline constexpr int IDS_VERSION = 102;      // the version text of the About box
inline constexpr int IDS_APP_TITLE = 57344;  // the application title

// The string with number `id` from the program's version data; an empty text when there
// is none.
std::string LoadStringResource(int id);

}  // namespace tessaron::frame
