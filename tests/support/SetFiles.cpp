/*
 * Builds a split set on disk for the tests and checks one that was spread over several disks. The
 * writer cuts the given bytes into parts and adds the join script and, on request, the checksum
 * list. The checker compares each disk's folder with a fixed layout and with the same set in one
 * folder, and returns a line for each difference, so an empty result means a match.
 */
#include "SetFiles.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "TestSupport.h"
#include "checksum/ChecksumFile.h"
#include "checksum/Sha256.h"
#include "split/JoinScript.h"

namespace tessaron::test {

void WriteSet(const std::string& folder, const std::string& bytes, std::size_t partBytes,
              bool checksums, const std::string& source, const std::string& dest) {
    // Rounds up, with at least two parts: 10 bytes in parts of 4 give 3. partBytes must not be
    // zero.
    const std::size_t parts = std::max<std::size_t>(2, (bytes.size() + partBytes - 1) / partBytes);
    std::string list;
    for (std::size_t i = 0; i < parts; ++i) {
        // Named with the tests' own suffixes, so that a fault of the split's names shows.
        const std::string name = dest + Suffix(static_cast<int>(i));
        // The start is clamped because substr throws past the end: 3 bytes in parts of 4 leave the
        // second part empty.
        const std::string part = bytes.substr(std::min(bytes.size(), i * partBytes), partBytes);
        WriteFileBytes(folder + "/" + name, part);
        list += ChecksumLine({Sha256Of(part), name});
    }
    WriteFileBytes(folder + "/" + dest + ".bat",
                   JoinScriptText(source, dest, static_cast<int>(parts)));
    // The parts' lines come first, then the whole source's.
    if (checksums)
        WriteFileBytes(folder + "/" + dest + ".sha256",
                       list + ChecksumLine({Sha256Of(bytes), source}));
}

std::optional<std::string> SmallDisks() {
    const char* disks = std::getenv("TESSARON_TEST_DISKS");
    if (disks == nullptr) return std::nullopt;
    return std::string(disks);
}

std::vector<std::string> SmallDisksAgainstOneFolder(const std::string& disks,
                                                    const std::string& separator,
                                                    const std::string& oneFolder) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> held = {
        {"a", {"film.aa", "film.ab", "film.ac"}},
        {"small", {}},
        {"b", {"film.ad"}},
        {"c", {"film.ae"}}};
    std::vector<std::string> wrong;
    for (const auto& [disk, parts] : held) {
        std::vector<std::string> names = parts;
        // A disk without parts must hold neither script nor checksums.
        if (!parts.empty()) names.insert(names.end(), {"film.bat", "film.sha256"});
        const std::string folder = disks + separator + disk;
        const std::vector<std::string> found = FolderNames(folder);
        // The order of names counts too.
        if (found != names) {
            std::string line = disk + " holds:";
            for (const std::string& name : found) line += " " + name;
            wrong.push_back(line);
        }
        for (const std::string& name : names) {
            if (ReadFileBytes(folder + separator + name) != ReadFileBytes(oneFolder + "/" + name))
                wrong.push_back(disk + separator + name + " is not the file of one folder");
        }
    }
    return wrong;
}

}  // namespace tessaron::test
