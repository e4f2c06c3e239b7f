#include "receive/ShownName.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace tessaron {

namespace {

// The code point of the UTF-8 sequence that starts at `at` and its length in bytes, or a
// length of 0 when the bytes there are not a well-formed sequence.
struct Decoded {
    std::uint32_t point = 0;
    std::size_t length = 0;
};

Decoded DecodeAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    std::uint32_t point = 0;
    std::uint32_t least = 0;
    if (lead < 0x80) return {lead, 1};
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, point = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, point = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, point = lead & 0x07u, least = 0x10000;
    } else {
        return {};
    }
    if (at + length > text.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80) return {};
        point = (point << 6) | (byte(at + i) & 0x3Fu);
    }
    // Overlong forms, surrogates and points past the last are not UTF-8.
    if (point < least || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return {};
    return {point, length};
}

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
        const Decoded decoded = DecodeAt(name, at);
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
