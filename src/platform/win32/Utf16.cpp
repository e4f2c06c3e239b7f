/*
 * Converts text between UTF-8 and UTF-16, finds where a byte run can be cut without splitting a
 * character, and turns paths into the form that Windows calls take. A path goes through Wide, is
 * resolved by FullPath, and gets its long-path prefix in SystemPath last, since Windows does not
 * resolve "." or forward slashes behind that prefix. Failures leave as FileException carrying the
 * Windows error code. No state is kept between calls.
 */
#include "platform/win32/Utf16.h"

#include <windows.h>

#include <climits>

#include "platform/FileException.h"

namespace tessaron::win32 {

std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    // The system call counts bytes in an int, so a longer input must stop before the cast below.
    if (utf8.size() > static_cast<std::size_t>(INT_MAX))
        throw FileException(FileCause::BadPath, ERROR_FILENAME_EXCED_RANGE, std::string(utf8));
    const int size = static_cast<int>(utf8.size());
    // With no buffer the call only returns the length needed; as the size is passed explicitly, no
    // terminating null is counted.
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0) {
        // Read first, before building the exception's string can change the thread's last error.
        const DWORD error = GetLastError();
        throw FileException(ClassifyWin32Error(error), static_cast<int>(error), std::string(utf8));
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Narrow(std::wstring_view utf16) {
    std::string narrow;
    narrow.reserve(utf16.size());
    const auto put = [&narrow](unsigned value) { narrow += static_cast<char>(value); };
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        unsigned point = static_cast<unsigned>(utf16[i]);
        const bool pair = point >= 0xD800 && point <= 0xDBFF && i + 1 < utf16.size() &&
                          utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF;
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; ++i consumes the second half.
        if (pair) point = 0x10000 + ((point - 0xD800) << 10) + (utf16[++i] - 0xDC00u);
        if (point < 0x80) {
            put(point);
        } else if (point < 0x800) {
            put(0xC0 | (point >> 6)), put(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            put(0xE0 | (point >> 12)), put(0x80 | ((point >> 6) & 0x3F)),
                put(0x80 | (point & 0x3F));
        } else {
            put(0xF0 | (point >> 18)), put(0x80 | ((point >> 12) & 0x3F));
            put(0x80 | ((point >> 6) & 0x3F)), put(0x80 | (point & 0x3F));
        }
    }
    return narrow;
}

std::size_t CompleteUtf8Length(std::string_view utf8) {
    const std::size_t end = utf8.size();
    // Back over at most three continuation bytes to the lead byte of the last character.
    for (std::size_t lead = end; lead > 0 && end - lead < 4;) {
        const auto byte = static_cast<unsigned char>(utf8[--lead]);
        if ((byte & 0xC0) == 0x80) continue;
        const std::size_t length = (byte & 0xE0) == 0xC0   ? 2
                                   : (byte & 0xF0) == 0xE0 ? 3
                                   : (byte & 0xF8) == 0xF0 ? 4
                                                           : 1;
        // For "a" E2 82 the lead E2 wants 3 bytes and has 2, so the result is 1.
        return end - lead >= length ? end : lead;
    }
    // Reached when the input is empty or no lead byte is among its last four bytes.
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
        // Too small: grow to the size asked for and retry, in a loop because the current folder
        // may change between calls.
        full.resize(length);
    }
}

std::wstring SystemPath(const std::string& path) {
    std::wstring full = FullPath(path);
    // Already in the system's own form (\\?\ or \\.\): given as it is.
    if (full.starts_with(LR"(\\?\)") || full.starts_with(LR"(\\.\)")) return full;
    // A folder's path must leave room for an 8.3 name within the classic limit.
    if (full.size() < MAX_PATH - 12) return full;
    // \\server\share becomes \\?\UNC\server\share, its own two backslashes dropped.
    if (full.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + full.substr(2);
    return LR"(\\?\)" + full;
}

}  // namespace tessaron::win32
