#include "platform/Medium.h"

#include <windows.h>

#include <string>

#include "platform/FileException.h"
#include "platform/win32/Utf16.h"

namespace tessaron {

MediumFacts MediumOf(const std::string& path) {
    MediumFacts facts;
    std::wstring full;
    try {
        full = win32::FullPath(path);
    } catch (const FileException&) {
        return facts;
    }
    wchar_t root[MAX_PATH + 1] = {};
    if (!GetVolumePathNameW(full.c_str(), root, MAX_PATH)) return facts;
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
    DWORD serial = 0;
    wchar_t system[MAX_PATH + 1] = {};
    if (GetVolumeInformationW(root, nullptr, 0, &serial, nullptr, nullptr, system, MAX_PATH)) {
        facts.volume = serial;
        const std::wstring name = system;
        if (facts.fileSystem == FileSystemKind::Other &&
            (name == L"FAT" || name == L"FAT32" || name == L"exFAT"))
            facts.fileSystem = FileSystemKind::Fat;
    }
    return facts;
}

}  // namespace tessaron
