#pragma once

namespace tessaron::ui {

// The wait cursor over every window of the program for the object's lifetime. Nests: the
// cursor returns when the last one ends.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace tessaron::ui
