// The folder of a path and the path of a name in a folder, by each system's rules: one
// separator style within a path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Path.h"

namespace tessaron {
namespace {

constexpr bool kWindows = std::filesystem::path::preferred_separator == '\\';

TEST(PathNames, ANameInAFolderKeepsTheFolderPathsSeparator) {
    struct Row {
        const char* folder;
        const char* name;
        const char* posix;
        const char* windows;
    } rows[] = {
        {".", "p.ab", "p.ab", "p.ab"},
        {"in", "p.ab", "in/p.ab", "in/p.ab"},
        {"/mnt/usb/", "p.ab", "/mnt/usb/p.ab", "/mnt/usb/p.ab"},
        {R"(C:\Users\Ann\in)", "p.ab", R"(C:\Users\Ann\in/p.ab)", R"(C:\Users\Ann\in\p.ab)"},
        {R"(C:\)", "p.ab", R"(C:\/p.ab)", R"(C:\p.ab)"},
        {R"(\\server\share\in)", "p.ab", R"(\\server\share\in/p.ab)", R"(\\server\share\in\p.ab)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        EXPECT_EQ(PathInFolder(row.folder, row.name), kWindows ? row.windows : row.posix);
    }
}

TEST(PathNames, AFolderAndItsNamesKeepTheFolderOfThePathGiven) {
    struct Row {
        const char* path;
        const char* posix;
        const char* windows;
    } rows[] = {
        {"p.bat", ".", "."},
        {"in/p.bat", "in", "in"},
        {R"(C:\Users\Ann\in\p.bat)", ".", R"(C:\Users\Ann\in)"},
        {"/mnt/usb/p.bat", "/mnt/usb", "/mnt/usb"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(FolderOf(row.path), kWindows ? row.windows : row.posix);
    }
}

}  // namespace
}  // namespace tessaron
