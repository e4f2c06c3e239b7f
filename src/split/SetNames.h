#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plan/SplitSettings.h"
#include "split/PartSuffix.h"

namespace tessaron {

// The files of one set are named after its destination D: the parts D.aa to D.zz, the join
// script D.bat and the checksum file D.sha256. D is a path (the files on disk) or a bare
// name (the names that a script or a checksum file holds); every name of a set's file is
// made here.

// The endings of the join script's name and of the checksum file's.
inline constexpr std::string_view kScriptSuffix = ".bat";
inline constexpr std::string_view kChecksumSuffix = ".sha256";

// D + the suffix of part `part`, counted from 0. An index outside 0 to PartSuffix::kCount - 1
// is a fault of the caller and throws std::out_of_range.
std::string PartFileName(std::string_view dest, std::int32_t part);
std::string PartFileName(std::string_view dest, PartSuffix suffix);
// D.bat and D.sha256.
std::string ScriptFileName(std::string_view dest);
std::string ChecksumFileName(std::string_view dest);

// The files of the split `s` on disk, from its destination path.
inline std::string PartFilePath(const SplitSettings& s, std::int32_t part) {
    return PartFileName(s.m_strDestPath, part);
}
inline std::string ScriptFilePath(const SplitSettings& s) {
    return ScriptFileName(s.m_strDestPath);
}
// The checksum file that a split may write beside the parts. A run of every part removes
// one that an earlier run left there, as it removes a leftover script.
inline std::string ChecksumFilePath(const SplitSettings& s) {
    return ChecksumFileName(s.m_strDestPath);
}

}  // namespace tessaron
