#pragma once

#include "frame/DialogTemplate.h"

namespace tessaron::dialogs {

// Identifiers of the main dialog's controls.
inline constexpr int IDD_SPLITTER_DIALOG = 102;
inline constexpr int IDC_SOURCE_PATH = 1003;    // edit, shows the source path
inline constexpr int IDC_DEST_PATH = 1004;      // edit, shows the destination path
inline constexpr int IDC_BROWSE_SOURCE = 1005;  // "&Путь"
inline constexpr int IDC_BROWSE_DEST = 1006;    // "П&уть"
inline constexpr int IDC_SPLIT = 1007;          // "Ра&зрезать"
inline constexpr int IDC_CALCULATE = 1008;      // "Выч&ислить"
inline constexpr int IDC_PART_COUNT = 1014;     // edit, number of parts
inline constexpr int IDC_MINUTES = 1015;        // edit, transfer time in minutes
inline constexpr int IDC_PART_SIZE = 1016;      // edit, part size
inline constexpr int IDC_UNIT_BYTES = 1017;     // radio "Б&айт", first of the unit group
inline constexpr int IDC_UNIT_KB = 1018;        // radio "&КБ"
inline constexpr int IDC_UNIT_MB = 1019;        // radio "&МБ"
inline constexpr int IDC_KBPS = 1021;           // edit, rate in kbps
inline constexpr int IDC_FILE_SIZE = 1023;      // edit, source length in bytes
inline constexpr int IDC_MODE_BY_SIZE = 2000;   // radio, first of the mode group
inline constexpr int IDC_MODE_BY_COUNT = 2001;
inline constexpr int IDC_MODE_BY_TIME = 2002;

// Commands of the main dialog's window menu, besides the About box (IDM_ABOUTBOX), with
// their texts.
inline constexpr unsigned IDM_JOIN = 0x0030;
inline constexpr const char* kJoinMenuText = "&Собрать из частей…";
inline constexpr unsigned IDM_CHECKSUMS = 0x0040;  // checkable
inline constexpr const char* kChecksumsMenuText = "&Контрольные суммы";

// Template 102: 268 x 202 dialog units, 26 controls.
const frame::DialogTemplate& SplitterTemplate();

}  // namespace tessaron::dialogs
