#pragma once

namespace tessaron::frame {

// The wait cursor over every window of the program for the object's lifetime, made by the
// side that the build links. Nests: the cursor returns when the last one ends.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace tessaron::frame
