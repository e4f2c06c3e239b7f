#pragma once

#include <string>
#include <string_view>

namespace tessaron::win32 {

// UTF-8 to UTF-16, as every call of the system's wide interface takes its text. Bytes that
// are not UTF-8 throw FileException (BadPath) naming `utf8`, for a path is what they are.
std::wstring Wide(std::string_view utf8);
// UTF-16 to UTF-8. A lone surrogate (Windows names may hold one) is never replaced: it
// becomes the three bytes that it would have as a character, which are not UTF-8, so that
// a name that holds one is refused wherever a name must be text, shown escaped, and never
// taken for the name with U+FFFD in its place.
std::string Narrow(std::wstring_view utf16);

// The length of the longest prefix of `utf8` that does not end inside a character: the
// bytes of a character cut between two writes wait for the rest of it. Bytes that cannot
// begin a character count as whole, so that they are shown (as U+FFFD) instead of waited on.
std::size_t CompleteUtf8Length(std::string_view utf8);

// The full form of the UTF-8 path `path`, as the system resolves it against the current
// folder (forward slashes become backslashes, "." and ".." are resolved).
std::wstring FullPath(const std::string& path);
// `path` as the system's calls take it: the full form, and one with the prefix \\?\ (or
// \\?\UNC\) where that is longer than the system's classic limit of 260 characters, so
// that deep folders and long names work without the system-wide long-path switch.
std::wstring SystemPath(const std::string& path);

}  // namespace tessaron::win32
