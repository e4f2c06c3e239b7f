/*
 * Turns checksum entries into text lines and text back into entries. Writing escapes a name only
 * when it holds a byte that would upset the line format. Reading splits the text into lines,
 * parses each strictly and undoes the escaping, and the first bad line discards everything read
 * before it.
 */
#include "checksum/ChecksumFile.h"

#include <optional>

namespace tessaron {

namespace {

// A bare LF would split the line, a final CR would be dropped by the reader, and a backslash is
// the escape sign itself.
bool NeedsEscape(const std::string& name) {
    return name.find_first_of("\\\n\r") != std::string::npos;
}

// Undoes the escaped form's \\, \n and \r; any other backslash is not that form.
std::optional<std::string> Unescaped(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') {
            out += name[i];
            continue;
        }
        // A backslash at the very end has nothing to escape, so the name is refused.
        if (++i == name.size()) return std::nullopt;
        switch (name[i]) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

std::optional<ChecksumEntry> ReadLine(std::string_view line) {
    const bool escaped = !line.empty() && line.front() == '\\';
    if (escaped) line.remove_prefix(1);
    constexpr std::size_t kHexDigits = 64;
    // The shortest line is 67 characters: 64 digits, a space, the marker and a name of at least
    // one character. Checking the size first keeps the indexing in range.
    if (line.size() < kHexDigits + 3 || line[kHexDigits] != ' ' ||
        (line[kHexDigits + 1] != ' ' && line[kHexDigits + 1] != '*')) {
        return std::nullopt;
    }
    const auto digest = DigestFromHex(line.substr(0, kHexDigits));
    if (!digest) return std::nullopt;
    const std::string_view name = line.substr(kHexDigits + 2);
    ChecksumEntry entry{*digest, std::string(name)};
    if (escaped) {
        auto plain = Unescaped(name);
        if (!plain) return std::nullopt;
        entry.name = std::move(*plain);
    }
    return entry;
}

}  // namespace

// A leading backslash tells the reader to unescape: the name a\b is written as a\\b on a line that
// starts with one.
std::string ChecksumLine(const ChecksumEntry& entry) {
    if (!NeedsEscape(entry.name)) return ToHex(entry.digest) + "  " + entry.name + "\n";
    std::string name;
    for (const char c : entry.name) {
        if (c == '\\') {
            name += "\\\\";
        } else if (c == '\n') {
            name += "\\n";
        } else if (c == '\r') {
            name += "\\r";
        } else {
            name += c;
        }
    }
    return "\\" + ToHex(entry.digest) + "  " + name + "\n";
}

ChecksumFileRead ReadChecksumFile(std::string_view text) {
    ChecksumFileRead read;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without LF takes the rest of the text, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        auto entry = ReadLine(line);
        if (!entry) {
            // A caller gets either all entries or none, never the part before the bad line.
            read.entries.clear();
            read.badLine = number;
            return read;
        }
        read.entries.push_back(std::move(*entry));
    }
    // Reached with empty text or only skipped lines; a nonzero number makes ok() false.
    if (read.entries.empty()) read.badLine = 1;
    return read;
}

}  // namespace tessaron
