#pragma once

#include <string>
#include <string_view>

namespace tessaron {

// A name read from outside (a script, a checksum file, a folder) as it may be shown on a
// terminal or in a window: every byte that could move the cursor, change the colours or
// the direction of the text, or forge a line is written as an escape instead. C0 controls,
// DEL and stray bytes that are not UTF-8 become \xHH; the C1 controls, the direction
// marks, embeddings, overrides and isolates and the line and paragraph separators become
// \uHHHH; a backslash becomes \\, so that no name can pass for the escape of another,
// except where the system separates folders with it (Windows), whose names cannot hold one:
// there a path keeps one backslash between its folders.
std::string ShownName(std::string_view name);

}  // namespace tessaron
