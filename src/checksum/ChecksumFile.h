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

// What reading a checksum file gave: its entries in file order, or the number (from 1) of
// the first line that is not a checksum line.
struct ChecksumFileRead {
    std::vector<ChecksumEntry> entries;
    std::size_t badLine = 0;
    bool ok() const { return badLine == 0; }
};

// Reads the lines of a checksum file: digest, a space, a space or an asterisk (the binary
// marker), the name; the escaped form of ChecksumLine; either case of hex digits. A CR
// before the LF is dropped (the file may have passed through a DOS editor), and empty
// lines and lines starting with '#' are skipped. A file without any entry is refused at
// its first line.
ChecksumFileRead ReadChecksumFile(std::string_view text);

}  // namespace tessaron
