/*
 * Decodes UTF-8 strictly: the lead byte sets the length and the least point allowed for it, and
 * the whole-text check steps by the decoded lengths.
 */
#include "split/Utf8.h"

namespace tessaron {

// `at` must be below text.size(): the lead byte is read before any length check.
Utf8Char DecodeUtf8At(std::string_view text, std::size_t at) {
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
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC.
        point = (point << 6) | (byte(at + i) & 0x3Fu);
    }
    // Overlong forms, surrogates and points past the last are not UTF-8.
    if (point < least || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return {};
    return {point, length};
}

bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = DecodeUtf8At(text, at).length;
        // Stopping here also keeps the loop finite, as a length of 0 would never advance `at`.
        if (length == 0) return false;
        at += length;
    }
    return true;
}

}  // namespace tessaron
