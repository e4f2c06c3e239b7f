/*
 * Writes and reads the text lines that tie a file name to its SHA-256 digest. ReadChecksumFile
 * cuts the text into lines and gives them to ReadLine, which checks digest, separator and name in
 * that order and undoes the escaping that ChecksumLine applies. Reading is all or nothing: the
 * first bad line ends it, and its number and cause replace the entries.
 */
#include "checksum/ChecksumFile.h"

#include <cctype>
#include <optional>

namespace tessaron {

namespace {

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
        // A backslash that ends the name has nothing to escape, so the name is refused; otherwise
        // the increment has moved i onto the character after it.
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

// The entry of one line, or why the line is none.
struct LineRead {
    std::optional<ChecksumEntry> entry;
    ChecksumLineProblem problem = ChecksumLineProblem::None;
};

LineRead ReadLine(std::string_view line) {
    const bool escaped = !line.empty() && line.front() == '\\';
    if (escaped) line.remove_prefix(1);
    constexpr std::size_t kHexDigits = 64;
    const auto digest =
        line.size() < kHexDigits ? std::nullopt : DigestFromHex(line.substr(0, kHexDigits));
    // A 65th hex digit means a longer digest, such as the 128 digits of SHA-512, whose first 64
    // must not pass as a SHA-256.
    if (!digest || (line.size() > kHexDigits &&
                    std::isxdigit(static_cast<unsigned char>(line[kHexDigits])) != 0)) {
        return {std::nullopt, ChecksumLineProblem::NoDigest};
    }
    // The length test comes first, so that both separator positions, 64 and 65, exist before they
    // are read.
    if (line.size() < kHexDigits + 2 || line[kHexDigits] != ' ' ||
        (line[kHexDigits + 1] != ' ' && line[kHexDigits + 1] != '*')) {
        return {std::nullopt, ChecksumLineProblem::NoSeparator};
    }
    const std::string_view name = line.substr(kHexDigits + 2);
    if (name.empty()) return {std::nullopt, ChecksumLineProblem::NoName};
    ChecksumEntry entry{*digest, std::string(name)};
    // Without the leading backslash the name is taken as it stands, so a plain line naming a\b
    // keeps its backslash.
    if (escaped) {
        auto plain = Unescaped(name);
        if (!plain) return {std::nullopt, ChecksumLineProblem::BadEscape};
        entry.name = std::move(*plain);
    }
    return {std::move(entry), ChecksumLineProblem::None};
}

}  // namespace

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
    // The byte-order mark that Windows editors put before UTF-8 text.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::size_t number = 0;
    while (!text.empty()) {
        // Skipped lines are counted too, so that badLine is the line's place in the whole text.
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without LF takes the rest of the text; end + 1 would wrap to 0 there and the
        // loop would not end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        LineRead entry = ReadLine(line);
        if (!entry.entry) {
            read.entries.clear();
            read.badLine = number;
            read.problem = entry.problem;
            return read;
        }
        read.entries.push_back(std::move(*entry.entry));
    }
    if (read.entries.empty()) {
        read.badLine = 1;
        read.problem = ChecksumLineProblem::NoEntries;
    }
    return read;
}

}  // namespace tessaron
