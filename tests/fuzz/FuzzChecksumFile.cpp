// Feeds arbitrary bytes to the checksum file reader. A refused file names a line that it
// has; an accepted one holds at least one entry, and every entry it gives reads back
// unchanged from the line that the split writes for it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "checksum/ChecksumFile.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessaron;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ChecksumFileRead read = ReadChecksumFile(bytes);
    std::size_t lines = 0;
    for (const char c : bytes) lines += c == '\n';
    if (!read.ok()) {
        Check(read.entries.empty());
        Check(read.badLine >= 1 && read.badLine <= lines + 1);
        return 0;
    }
    Check(!read.entries.empty());
    for (const ChecksumEntry& entry : read.entries) {
        const std::string line = ChecksumLine(entry);
        const ChecksumFileRead back = ReadChecksumFile(line);
        Check(back.ok() && back.entries.size() == 1 && back.entries[0] == entry);
    }
    return 0;
}
