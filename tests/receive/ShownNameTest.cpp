// Names from outside as they are shown: nothing that a terminal acts on passes unescaped.
#include <gtest/gtest.h>

#include <filesystem>

#include "receive/ShownName.h"

namespace tessaron::test {
namespace {

TEST(ShownName, EscapesWhatATerminalWouldActOnAndNothingElse) {
    struct Row {
        const char* what;
        std::string name;
        std::string shown;
    } rows[] = {
        {"plain", "film.avi", "film.avi"},
        {"Cyrillic and a CJK character", "фильм 映画", "фильм 映画"},
        {"an escape sequence", "\x1b[2Jx", "\\x1B[2Jx"},
        {"a line end that forges a line", "a\nx.aa: OK", "a\\x0Ax.aa: OK"},
        {"a carriage return", "a\rb", "a\\x0Db"},
        {"DEL", "a\x7f", "a\\x7F"},
        {"C1 CSI as UTF-8",
         "a\xc2\x9b"
         "31m",
         "a\\u009B31m"},
        {"C1 CSI as a lone byte",
         "a\x9b"
         "31m",
         "a\\x9B31m"},
        {"right-to-left override",
         "txt.\xe2\x80\xae"
         "exe",
         "txt.\\u202Eexe"},
        {"an isolate", "\xe2\x81\xa6x", "\\u2066x"},
        {"a line separator",
         "a\xe2\x80\xa8"
         "b",
         "a\\u2028b"},
        // Where a backslash separates folders, a name cannot hold one: a path keeps its own.
        {"a backslash", "a\\x1B",
         std::filesystem::path::preferred_separator == '\\' ? "a\\x1B" : "a\\\\x1B"},
        {"an overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
        {"a cut sequence", "a\xe2\x80", "a\\xE2\\x80"},
        {"a surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ShownName(row.name), row.shown);
    }
}

}  // namespace
}  // namespace tessaron::test
