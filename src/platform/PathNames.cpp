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

// A path with a drive but no root folder ("q:p.bat") is relative to that drive's own
// current folder; its full path is the system's (GetFullPathNameW on Windows). POSIX paths
// have no drive.
std::filesystem::path Anchored(const std::filesystem::path& path) {
    if (!path.has_root_name() || path.has_root_directory()) return path;
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full;
}

}  // namespace

std::string FileNameOf(const std::string& path) {
    return ToUtf8(FromUtf8(path).filename());
}

std::string FolderOf(const std::string& path) {
    const std::string folder = ToUtf8(Anchored(FromUtf8(path)).parent_path());
    return folder.empty() ? "." : folder;
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
    if (folder == ".") return name;
    const std::string anchored = ToUtf8(Anchored(FromUtf8(folder)));
    if (anchored.empty()) return "/" + name;
    const char last = anchored.back();
    const char separator = std::filesystem::path::preferred_separator == '\\' &&
                                   anchored.find('\\') != std::string::npos
                               ? '\\'
                               : '/';
    if (last == '/' || (std::filesystem::path::preferred_separator == '\\' && last == '\\'))
        return anchored + name;
    return anchored + separator + name;
}

}  // namespace tessaron
