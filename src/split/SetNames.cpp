/*
 * Appends a set's endings to the destination exactly as given, adding no separator; an index out
 * of range throws from PartSuffixText, so no name is returned.
 */
#include "split/SetNames.h"

namespace tessaron {

std::string PartFileName(std::string_view dest, std::int32_t part) {
    return std::string(dest) + PartSuffixText(part);
}

std::string PartFileName(std::string_view dest, PartSuffix suffix) {
    return std::string(dest) + suffix.Text();
}

std::string ScriptFileName(std::string_view dest) {
    return std::string(dest) + std::string(kScriptSuffix);
}

std::string ChecksumFileName(std::string_view dest) {
    return std::string(dest) + std::string(kChecksumSuffix);
}

}  // namespace tessaron
