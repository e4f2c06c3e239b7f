#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessaron {

// The code point of the UTF-8 sequence that starts at `at` in `text` and its length in
// bytes; a length of 0 when the bytes there are not a well-formed sequence (a stray or cut
// byte, an overlong form, a surrogate, a point past U+10FFFF).
struct Utf8Char {
    std::uint32_t point = 0;
    std::size_t length = 0;
};
Utf8Char DecodeUtf8At(std::string_view text, std::size_t at);

// Whether all of `text` is well-formed UTF-8.
bool IsUtf8(std::string_view text);

}  // namespace tessaron
