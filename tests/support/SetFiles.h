#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// For targets that link tessaron_test_sets: a received set written by hand.
namespace tessaron::test {

// A split of `bytes` into parts of `partBytes` bytes as the split leaves it in `folder`:
// DEST.aa onward (at least two, as every split has; a part past the end of `bytes` is
// empty), the join script DEST.bat that rebuilds `source`, and the checksum file
// DEST.sha256 when `checksums`.
void WriteSet(const std::string& folder, const std::string& bytes, std::size_t partBytes,
              bool checksums, const std::string& source = "src.bin", const std::string& dest = "p");

// The folder of the small disks that tests/ui/on_small_disks.sh mounts and
// TESSARON_TEST_DISKS names: a (4300 KiB: three parts of 1.44 MB with the script and the
// checksum file), small (1000 KiB: not one part), b (1500 KiB: one part), c (2000 KiB);
// none outside that script.
std::optional<std::string> SmallDisks();

// What is wrong with the small disks under `disks` (joined with `separator`) after a split
// of a five-part "film" with checksums over a, small, b and c: each disk holds its parts
// and, where it holds any, the script and the checksum file, each byte for byte the file
// of the same name in `oneFolder`, a split of the same plan into one folder. Empty: nothing.
std::vector<std::string> SmallDisksAgainstOneFolder(const std::string& disks,
                                                    const std::string& separator,
                                                    const std::string& oneFolder);

}  // namespace tessaron::test
