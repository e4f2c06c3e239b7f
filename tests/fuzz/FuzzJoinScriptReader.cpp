// Feeds arbitrary bytes to the join script reader, first as a script and then as two names
// and a count. A script that is accepted must be byte for byte the form of what it names;
// a refused one names a line that exists or the one after the last. Names that a script
// can hold must read back from their own script unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "split/JoinScript.h"
#include "split/JoinScriptReader.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool ScriptCanHold(const std::string& name) {
    return !name.empty() && name.size() <= 255 &&
           std::none_of(name.begin(), name.end(), [](char c) {
               const auto b = static_cast<unsigned char>(c);
               return b == '"' || b < 0x20 || b == 0x7F;
           });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessaron;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const JoinScriptRead read = ReadJoinScript(bytes);
    if (read.contents) {
        Check(JoinScriptText(read.contents->sourceName, read.contents->destName,
                             read.contents->partCount) == bytes);
    } else {
        std::size_t lines = 0;
        for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
             at = bytes.find("\r\n", at + 2)) {
            ++lines;
        }
        Check(read.differingLine >= 1 && read.differingLine <= lines + 2);
    }

    // Two bytes of count, then the source name, a zero byte, and the destination name.
    if (size < 2) return 0;
    const std::string rest = bytes.substr(2);
    const std::size_t zero = rest.find('\0');
    if (zero == std::string::npos) return 0;
    const JoinScriptContents named{rest.substr(0, zero), rest.substr(zero + 1),
                                   2 + (data[0] * 256 + data[1]) % 675};
    if (!ScriptCanHold(named.sourceName) || !ScriptCanHold(named.destName)) return 0;
    const JoinScriptRead back =
        ReadJoinScript(JoinScriptText(named.sourceName, named.destName, named.partCount));
    Check(back.contents && *back.contents == named);
    return 0;
}
