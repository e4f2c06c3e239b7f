#pragma once

// The system's API for the Win32 side, included through this header alone. The framework
// names the standard command identifiers itself (frame/CommandIds.h) with the system's
// values, and its dispatch has a DispatchMessage; the system's macros of the same names
// would replace those names, so they go (the W functions are called by their own names).
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <oleacc.h>
#include <shellapi.h>
#include <shobjidl.h>

#undef IDOK
#undef IDCANCEL
#undef SC_CLOSE
#undef DispatchMessage

#include "frame/CommandIds.h"

static_assert(tessaron::frame::IDOK == 1 && tessaron::frame::IDCANCEL == 2 &&
              tessaron::frame::SC_CLOSE == 0xF060);
