#pragma once

namespace tessaron::frame::win32 {

// How many wait cursors are on now; while any is, the program's windows show it
// (WM_SETCURSOR).
int WaitCursorsOn();

}  // namespace tessaron::frame::win32
