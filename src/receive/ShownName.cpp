#include "receive/ShownName.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "split/Utf8.h"

namespace tessaron {

namespace {

// The C1 controls, the marks that change the direction in which text is shown, and the
// separators that some displays take for the end of a line.
bool IsHidden(std::uint32_t point) {
    return (point >= 0x80 && point <= 0x9F) || point == 0x061C || point == 0x200E ||
           point == 0x200F || (point >= 0x202A && point <= 0x202E) || point == 0x2028 ||
           point == 0x2029 || (point >= 0x2066 && point <= 0x2069);
}

std::string Escape(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Whether a backslash is the system's separator of folders, not a character of a name.
constexpr bool kBackslashSeparates = std::filesystem::path::preferred_separator == '\\';

}  // namespace

std::string ShownName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        const Utf8Char decoded = DecodeUtf8At(name, at);
        if (decoded.length == 0) {
            shown += Escape("\\x%02X", byte);
            ++at;
        } else if (decoded.point < 0x20 || decoded.point == 0x7F) {
            shown += Escape("\\x%02X", decoded.point);
            ++at;
        } else if (IsHidden(decoded.point)) {
            shown += Escape("\\u%04X", decoded.point);
            at += decoded.length;
        } else if (byte == '\\' && !kBackslashSeparates) {
            shown += "\\\\";
            ++at;
        } else {
            shown.append(name.substr(at, decoded.length));
            at += decoded.length;
        }
    }
    return shown;
}

}  // namespace tessaron
