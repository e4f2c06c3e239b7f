#include <filesystem>

#include "platform/Path.h"

namespace tessaron {

namespace {

// The library's path from UTF-8, and back: a plain std::string is read and written in the
// ANSI code page on Windows.
std::filesystem::path FromUtf8(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string ToUtf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

std::string FileNameOf(const std::string& path) {
    return ToUtf8(FromUtf8(path).filename());
}

std::string FolderOf(const std::string& path) {
    const std::string folder = ToUtf8(FromUtf8(path).parent_path());
    return folder.empty() ? "." : folder;
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
    if (folder == ".") return name;
    const char last = folder.empty() ? '\0' : folder.back();
    const bool endsInSeparator =
        last == '/' || (std::filesystem::path::preferred_separator == '\\' && last == '\\');
    return endsInSeparator ? folder + name : folder + "/" + name;
}

}  // namespace tessaron
