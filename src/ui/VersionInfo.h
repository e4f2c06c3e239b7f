#pragma once

// The program's version data and its fixed strings, in one place: the application
// object, the desktop metadata and the About box take them from here.

namespace tessaron::version {

// One string a line: the build reads them from here for the desktop entry.
// clang-format off

inline constexpr int kMajor = 1;
inline constexpr int kMinor = 1;
inline constexpr int kPatch = 0;
inline constexpr int kBuild = 1;
inline constexpr const char* kVersion = "1.1.0.1";
// The file and product version as the string fields of the version data show them.
inline constexpr const char* kVersionField = "1, 1, 0, 1 (ru)";
inline constexpr const char* kFileDescription = "Tessaron for Windows 9x/NT";
inline constexpr const char* kInternalName = "Tessaron";
inline constexpr const char* kOriginalFilename = "Tessaron.exe";
inline constexpr const char* kProductName = "Tessaron для Windows 9x/NT";
inline constexpr const char* kCompanyName = "The Tessaron developers";
inline constexpr const char* kLegalCopyright = "Copyright the Tessaron developers";
inline constexpr const char* kComments = "Cuts a file into parts, with a script that joins them";
// English (Australia), Unicode code page.
inline constexpr unsigned kLanguage = 0x0C09;
inline constexpr unsigned kCodePage = 1200;

// The application title (string 57344): the caption of every message box.
inline constexpr const char* kAppTitle = "Tessaron";
// The window-menu entry of the About box (string 101) and the version text (string 102).
inline constexpr const char* kAboutMenuText = "&About Tessaron...";
inline constexpr const char* kVersionText = "Version 1.1";

// The name under which the desktop knows the program (its desktop entry and executable).
inline constexpr const char* kDesktopName = "tessaron";
// The application's identifier on the desktop, in reverse domain-name form: the name of
// its desktop entry, its icon and its AppStream metadata.
inline constexpr const char* kAppId = "example.tessaron.Tessaron";
// The day the release of kVersion was made, as its AppStream metadata states it.
inline constexpr const char* kReleaseDate = "2026-12-22";

// clang-format on

}  // namespace tessaron::version
