#include "frame/WaitCursor.h"

#include "frame/win32/SystemApi.h"

#include "frame/win32/WaitCursorState.h"

namespace tessaron::frame {

namespace {
int g_waits = 0;  // on the dialogs' thread only
}  // namespace

WaitCursor::WaitCursor() {
    ++g_waits;
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

WaitCursor::~WaitCursor() {
    if (--g_waits == 0) {
        // The cursor of the window under the pointer again.
        POINT where{};
        GetCursorPos(&where);
        SetCursorPos(where.x, where.y);
    }
}

namespace win32 {

int WaitCursorsOn() {
    return g_waits;
}

}  // namespace win32

}  // namespace tessaron::frame
