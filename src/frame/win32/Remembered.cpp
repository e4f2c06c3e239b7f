/*
 * Keeps one setting, whether checksums are on, in a small text file between runs. Reading and
 * writing build the same path from the APPDATA variable, and a failure is not reported: a failed
 * read means off, a failed write leaves the old file.
 */
#include "frame/Remembered.h"

#include "frame/win32/SystemApi.h"

#include <string>
#include <string_view>

#include "frame/win32/Text.h"
#include "version/Version.h"

namespace tessaron::frame {

namespace {

constexpr char kChecksumsOn[] = "checksums=1\r\n";
constexpr char kChecksumsOff[] = "checksums=0\r\n";

// The program's folder of the user's settings, %APPDATA%\Tessaron; empty when the system
// names no APPDATA.
std::wstring SettingsFolder() {
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", buffer, MAX_PATH + 1);
    // A value that does not fit makes the call return the size it needs, which is above MAX_PATH;
    // 260 characters still fit.
    if (length == 0 || length > MAX_PATH) return std::wstring();
    return std::wstring(buffer, length) + L"\\" + win32::Wide(version::kAppTitle);
}

std::wstring SettingsFile(const std::wstring& folder) {
    return folder + L"\\settings.txt";
}

}  // namespace

bool RememberedChecksums() {
    const std::wstring folder = SettingsFolder();
    if (folder.empty()) return false;
    HANDLE file = CreateFileW(SettingsFile(folder).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char text[64] = {};
    DWORD read = 0;
    // At most 63 bytes are read, so the setting has to stand near the start of the file.
    const BOOL ok = ReadFile(file, text, sizeof text - 1, &read, nullptr);
    CloseHandle(file);
    return ok && std::string(text, read).find("checksums=1") != std::string::npos;
}

void RememberChecksums(bool on) {
    const std::wstring folder = SettingsFolder();
    if (folder.empty()) return;
    CreateDirectoryW(folder.c_str(), nullptr);  // it may be there already
    // A whole new file in place of the old one, so that a failed write loses nothing.
    const std::wstring target = SettingsFile(folder);
    const std::wstring partial = target + L".new";
    // CREATE_ALWAYS empties a partial file left by an interrupted run.
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string_view text = on ? kChecksumsOn : kChecksumsOff;
    const DWORD size = static_cast<DWORD>(text.size());
    DWORD written = 0;
    const BOOL ok = WriteFile(file, text.data(), size, &written, nullptr) && written == size;
    // Closed before the move, because the handle shares nothing and would block the renaming.
    CloseHandle(file);
    if (!ok || !MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
        DeleteFileW(partial.c_str());
}

}  // namespace tessaron::frame
