#include "platform/TemporaryOutput.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/FileException.h"
#include "platform/Path.h"
#include "platform/win32/Handle.h"
#include "platform/win32/Utf16.h"

namespace tessaron {

namespace {

using win32::ThrowError;

// Renames the open file itself: no name is looked up on the way, so nothing put at the
// temporary name meanwhile can be published in its place.
bool RenameHandle(HANDLE handle, const std::string& to, bool replace) {
    const std::wstring target = win32::SystemPath(to);
    const std::size_t nameBytes = target.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes, 0);
    FILE_RENAME_INFO info{};
    info.ReplaceIfExists = replace ? TRUE : FALSE;
    info.RootDirectory = nullptr;
    info.FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(buffer.data(), &info, offsetof(FILE_RENAME_INFO, FileName));
    std::memcpy(buffer.data() + offsetof(FILE_RENAME_INFO, FileName), target.data(), nameBytes);
    return SetFileInformationByHandle(handle, FileRenameInfo, buffer.data(),
                                      static_cast<DWORD>(buffer.size())) != 0;
}

}  // namespace

// Windows has no file without a name: the file always has one of its own in the folder,
// kept open with nobody else let in, and renamed through its handle when it is published.
// Until then it is marked for removal, so that the system removes it when its handle
// closes, also when the process is ended from outside (Task Manager, TerminateProcess).
TemporaryOutput::TemporaryOutput(const std::string& outputPath, TemporaryName)
    : m_output(outputPath), m_folder(FolderOf(outputPath)) {
    CreateNamed();
    m_file.m_path = m_output;
    m_id = m_file.Identity();
}

void TemporaryOutput::CreateNamed() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = PathInFolder(m_folder, RandomName());
        const HANDLE handle =
            CreateFileW(win32::SystemPath(name).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            m_file.m_fd = win32::KeptHandle(handle);
            m_name = name;
            // Where the mark cannot be set, the destructor still removes the file.
            win32::MarkForRemoval(handle);
            return;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            ThrowError(error, m_folder);
    }
    throw FileException(FileCause::DirectoryFull, ERROR_FILE_EXISTS, m_folder);
}

TemporaryOutput::~TemporaryOutput() {
    if (m_published) return;
    if (m_file.IsOpen()) {
        // Marked again through the handle (a failed publish cleared the mark); the file
        // goes when the handle closes, just after.
        if (win32::MarkForRemoval(win32::HandleOf(m_file.m_fd))) return;
    }
    m_file.Abort();
    RemoveIfSameFile(m_name, m_id);
}

PublishResult TemporaryOutput::Publish(bool replace) {
    return PublishNamed(replace);
}

// Renamed while it is still open, through its handle, then closed: on Windows a file's
// name can be changed by the handle, so the temporary name is never looked up again.
PublishResult TemporaryOutput::PublishNamed(bool replace) {
    if (replace && !MayBeReplaced(LookAt(m_output, FollowLinks::No).kind))
        return PublishResult::TargetNotReplaceable;
    if (!m_file.IsOpen()) return PublishResult::Changed;
    // A file marked for removal cannot take a name; the mark goes just before the rename.
    const HANDLE handle = win32::HandleOf(m_file.m_fd);
    if (!win32::MarkForRemoval(handle, false)) ThrowError(GetLastError(), m_output);
    if (!RenameHandle(handle, m_output, replace)) {
        const DWORD error = GetLastError();
        if (!replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS))
            return PublishResult::TargetExists;
        ThrowError(error, m_output);
    }
    return Linked();
}

}  // namespace tessaron
