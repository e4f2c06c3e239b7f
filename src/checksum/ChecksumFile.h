#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "checksum/Sha256.h"

namespace tessaron {

// One line of a checksum file: a file's digest and its name.
struct ChecksumEntry {
    Sha256Digest digest{};
    std::string name;
    friend bool operator==(const ChecksumEntry&, const ChecksumEntry&) = default;
};

// The line that the usual checksum tools write and check for one file: 64 lower-case hex
// digits, two spaces, the name, LF. A name holding a backslash, LF or CR is written in
// their escaped form (the line starts with a backslash, and those bytes become \\, \n and
// \r), so that every name stays on one line.
std::string ChecksumLine(const ChecksumEntry& entry);

// Why a line is not a checksum line.
enum class ChecksumLineProblem {
    None,
    NoDigest,     // it does not start with 64 hex digits
    NoSeparator,  // the digest is not followed by two spaces or by a space and '*'
    NoName,       // nothing follows them
    BadEscape,    // an escaped line's name holds a backslash that is not \\, \n or \r
    NoEntries,    // the file holds no checksum line at all (reported at line 1)
};

// What reading a checksum file gave: its entries in file order, or the number (from 1) of
// the first line that is not a checksum line and why.
struct ChecksumFileRead {
    std::vector<ChecksumEntry> entries;
    std::size_t badLine = 0;
    ChecksumLineProblem problem = ChecksumLineProblem::None;
    bool ok() const { return badLine == 0; }
};

// Reads the lines of a checksum file: digest, a space, a space or an asterisk (the binary
// marker), the name; the escaped form of ChecksumLine; either case of hex digits. A
// byte-order mark at the start and a CR before each LF are dropped (the file may have been
// saved again by a Windows editor), and empty lines and lines starting with '#' are
// skipped. A file without any entry is refused at its first line.
ChecksumFileRead ReadChecksumFile(std::string_view text);

}  // namespace tessaron
