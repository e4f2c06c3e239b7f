#include "SetFiles.h"

#include <algorithm>

#include "TestSupport.h"
#include "checksum/ChecksumFile.h"
#include "checksum/Sha256.h"
#include "split/JoinScript.h"

namespace tessaron::test {

void WriteSet(const std::string& folder, const std::string& bytes, std::size_t partBytes,
              bool checksums, const std::string& source, const std::string& dest) {
    const std::size_t parts = std::max<std::size_t>(2, (bytes.size() + partBytes - 1) / partBytes);
    std::string list;
    for (std::size_t i = 0; i < parts; ++i) {
        // Named with the tests' own suffixes, so that a fault of the split's names shows.
        const std::string name = dest + Suffix(static_cast<int>(i));
        const std::string part = bytes.substr(std::min(bytes.size(), i * partBytes), partBytes);
        WriteFileBytes(folder + "/" + name, part);
        list += ChecksumLine({Sha256Of(part), name});
    }
    WriteFileBytes(folder + "/" + dest + ".bat",
                   JoinScriptText(source, dest, static_cast<int>(parts)));
    if (checksums)
        WriteFileBytes(folder + "/" + dest + ".sha256",
                       list + ChecksumLine({Sha256Of(bytes), source}));
}

}  // namespace tessaron::test
