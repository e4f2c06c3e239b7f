#pragma once

#include "frame/DialogTemplate.h"

namespace tessaron::dialogs {

// Identifiers of the join window's controls.
inline constexpr int IDD_JOIN_DIALOG = 130;
inline constexpr int IDC_JOIN_SOURCE = 1101;      // edit, the name of the rebuilt file
inline constexpr int IDC_JOIN_PART_COUNT = 1102;  // edit, the number of parts
inline constexpr int IDC_JOIN_PART_BYTES = 1103;  // edit, their total size in bytes
inline constexpr int IDC_JOIN_CHECKSUMS = 1104;   // edit, the checksum file or "нет"
inline constexpr int IDC_JOIN_OUTPUT = 1105;      // edit, the path of the rebuilt file
inline constexpr int IDC_JOIN_BROWSE = 1106;      // "&Путь"
inline constexpr int IDC_JOIN_VERIFY = 1107;      // "Про&верить"
inline constexpr int IDC_JOIN = 1108;             // "&Собрать"

// Template 130: the join window, 268 x 137 dialog units.
const frame::DialogTemplate& JoinTemplate();

}  // namespace tessaron::dialogs
