#pragma once

#include <string>
#include <string_view>

namespace tessaron::frame::win32 {

// The program keeps its texts in UTF-8; the window system's W functions take UTF-16.
std::wstring Wide(std::string_view text);
std::string Utf8(std::wstring_view text);

}  // namespace tessaron::frame::win32
