/*
 * Converts text between UTF-8 and the system's UTF-16, and turns paths into the form that wide
 * file calls accept. A path goes through SystemPath to FullPath to Wide, so a failure at any of
 * these steps reaches the caller as a FileException. Narrow reports nothing: text it cannot
 * convert comes back empty. No state is kept between calls.
 */
#include "platform/win32/Utf16.h"

#include <windows.h>

#include <climits>

#include "platform/FileException.h"

namespace tessaron::win32 {

std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    if (utf8.size() > static_cast<std::size_t>(INT_MAX))
        throw FileException(FileCause::BadPath, ERROR_FILENAME_EXCED_RANGE, std::string(utf8));
    const int size = static_cast<int>(utf8.size());
    // The first call only measures. With an explicit size no terminating null is counted, so the
    // string gets exactly the converted characters.
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0) {
        const DWORD error = GetLastError();
        throw FileException(ClassifyWin32Error(error), static_cast<int>(error), std::string(utf8));
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty() || utf16.size() > static_cast<std::size_t>(INT_MAX)) return {};
    const int size = static_cast<int>(utf16.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::size_t CompleteUtf8Length(std::string_view utf8) {
    const std::size_t end = utf8.size();
    // Back over at most three continuation bytes to the lead byte of the last character.
    for (std::size_t lead = end; lead > 0 && end - lead < 4;) {
        const auto byte = static_cast<unsigned char>(utf8[--lead]);
        if ((byte & 0xC0) == 0x80) continue;
        // For "a" followed by E2 82, the lead E2 asks for 3 bytes and only 2 are there, so the
        // result is 1; once AC follows, it is 4.
        const std::size_t length = (byte & 0xE0) == 0xC0   ? 2
                                   : (byte & 0xF0) == 0xE0 ? 3
                                   : (byte & 0xF8) == 0xF0 ? 4
                                                           : 1;
        return end - lead >= length ? end : lead;
    }
    return end;
}

std::wstring FullPath(const std::string& path) {
    const std::wstring wide = Wide(path);
    if (wide.empty()) return wide;
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            const DWORD error = GetLastError();
            throw FileException(ClassifyWin32Error(error), static_cast<int>(error), path);
        }
        // The size asked for counts the terminating null; the length done does not.
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        // A 300-character result first returns 301, which becomes the new size; the next call
        // returns 300 and fits. It loops because another thread may change the current folder
        // between calls.
        full.resize(length);
    }
}

std::wstring SystemPath(const std::string& path) {
    std::wstring full = FullPath(path);
    // Already in the system's own form (\\?\ or \\.\): given as it is.
    if (full.starts_with(LR"(\\?\)") || full.starts_with(LR"(\\.\)")) return full;
    // A folder's path must leave room for an 8.3 name within the classic limit.
    if (full.size() < MAX_PATH - 12) return full;
    // \\server\share\x becomes \\?\UNC\server\share\x. Prefixed paths also begin with two
    // backslashes, so they must have been returned before this test.
    if (full.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + full.substr(2);
    return LR"(\\?\)" + full;
}

}  // namespace tessaron::win32
