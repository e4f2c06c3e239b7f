#pragma once

#include <cstddef>
#include <string>

// For targets that link tessaron_test_sets: a received set written by hand.
namespace tessaron::test {

// A split of `bytes` into parts of `partBytes` bytes as the split leaves it in `folder`:
// DEST.aa onward (at least two, as every split has; a part past the end of `bytes` is
// empty), the join script DEST.bat that rebuilds `source`, and the checksum file
// DEST.sha256 when `checksums`.
void WriteSet(const std::string& folder, const std::string& bytes, std::size_t partBytes,
              bool checksums, const std::string& source = "src.bin", const std::string& dest = "p");

}  // namespace tessaron::test
