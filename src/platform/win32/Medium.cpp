#include "platform/Medium.h"

#include <windows.h>

#include <string>

#include "platform/FileException.h"
#include "platform/win32/Handle.h"
#include "platform/win32/Utf16.h"

namespace tessaron {

MediumFacts MediumOf(const std::string& path) {
    MediumFacts facts;
    std::wstring full;
    try {
        full = win32::SystemPath(path);
    } catch (const FileException&) {
        return facts;
    }
    wchar_t root[MAX_PATH + 1] = {};
    if (GetVolumePathNameW(full.c_str(), root, MAX_PATH)) {
        switch (GetDriveTypeW(root)) {
            case DRIVE_REMOVABLE:
            case DRIVE_CDROM:
                facts.removable = true;
                break;
            case DRIVE_REMOTE:
                facts.fileSystem = FileSystemKind::Network;
                break;
            case DRIVE_RAMDISK:
                facts.fileSystem = FileSystemKind::Memory;
                break;
            default:
                break;
        }
    }
    // The volume's serial number and file system through a handle of the file itself: asked
    // of the volume's root, the system would read the device, which a reader without access
    // to it is refused.
    const win32::Handle file(
        CreateFileW(full.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) return facts;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(file.get(), &info)) facts.volume = info.dwVolumeSerialNumber;
    wchar_t system[MAX_PATH + 1] = {};
    if (GetVolumeInformationByHandleW(file.get(), nullptr, 0, nullptr, nullptr, nullptr, system,
                                      MAX_PATH)) {
        const std::wstring name = system;
        if (facts.fileSystem == FileSystemKind::Other &&
            (name == L"FAT" || name == L"FAT32" || name == L"exFAT"))
            facts.fileSystem = FileSystemKind::Fat;
    }
    return facts;
}

}  // namespace tessaron
