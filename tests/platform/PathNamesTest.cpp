#include <gtest/gtest.h>

#include <string>

#include "platform/Path.h"

// The pure text rules of paths: a name's folder, its last component, and a name put in a
// folder, as every module builds the paths of the files it shows and writes; one separator
// style within a path.
namespace tessaron {
namespace {

TEST(PathNames, AFolderAndANameGoApartAndTogetherByOneSeparator) {
    const struct {
        std::string path, folder, name;
    } split[] = {
        {"film.avi", ".", "film.avi"},
        {"parts/film.aa", "parts", "film.aa"},
        {"/film.bat", "/", "film.bat"},
#ifdef _WIN32
        {"C:\\Users\\Ann\\in\\film.bat", "C:\\Users\\Ann\\in", "film.bat"},
#endif
    };
    for (const auto& row : split) {
        EXPECT_EQ(FolderOf(row.path), row.folder) << row.path;
        EXPECT_EQ(FileNameOf(row.path), row.name) << row.path;
        EXPECT_EQ(PathInFolder(FolderOf(row.path), FileNameOf(row.path)), row.path) << row.path;
    }
    const struct {
        std::string folder, name, path;
    } joined[] = {
        {".", "film.avi", "film.avi"},
        {"parts", "film.aa", "parts/film.aa"},
        {"parts/", "film.aa", "parts/film.aa"},
        {"./", "film.aa", "./film.aa"},
#ifdef _WIN32
        {"C:\\parts\\", "film.aa", "C:\\parts\\film.aa"},
        {"C:\\parts", "film.aa", "C:\\parts\\film.aa"},
        {"\\\\server\\share\\in", "film.aa", "\\\\server\\share\\in\\film.aa"},
#else
        {"odd\\", "film.aa", "odd\\/film.aa"},
#endif
    };
    for (const auto& row : joined)
        EXPECT_EQ(PathInFolder(row.folder, row.name), row.path) << row.folder;
}

}  // namespace
}  // namespace tessaron
