#pragma once

// Command identifiers that the dialog framework itself knows. Templates name them as the
// identifiers of their buttons; the dispatch gives them their standard meaning.
namespace tessaron::frame {

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int ID_HELP = 57670;  // F1: the help command
// System commands (title bar menu), compared after masking the low four bits.
inline constexpr unsigned SC_CLOSE = 0xF060;

}  // namespace tessaron::frame
