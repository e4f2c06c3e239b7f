#include "frame/FileChooser.h"

#include "frame/win32/SystemApi.h"

#include <vector>

#include "frame/Dialog.h"
#include "frame/win32/DialogWindow.h"
#include "frame/win32/Text.h"

namespace tessaron::frame {

namespace {

// The filters, in the system's form: description, pattern, ..., and an empty pair.
constexpr wchar_t kAllFiles[] = L"All Files\0*.*\0";
constexpr wchar_t kSetFiles[] =
    L"Join scripts and checksum files\0*.bat;*.sha256\0All Files\0*.*\0";

// Only an existing file in an existing folder, with no read-only box; the Explorer style.
constexpr DWORD kOpenFlags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
// An existing file is taken without a question, a new name if its folder exists, and the
// name is kept as typed.
constexpr DWORD kSaveFlags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
static_assert(kOpenFlags == 0x1804 && kSaveFlags == 0x0804);

// Room for the longest path that the file layer takes; a path that does not fit fails the
// chooser, which counts as cancelled.
constexpr DWORD kPathRoom = 32768;

std::optional<ChosenFile> Run(Dialog& owner, const wchar_t* filter, DWORD flags, bool save) {
    std::vector<wchar_t> path(kPathRoom, L'\0');
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = win32::DialogWindow::Of(owner).Handle();
    request.lpstrFilter = filter;
    request.nFilterIndex = 1;
    request.lpstrFile = path.data();
    request.nMaxFile = kPathRoom;
    request.Flags = flags | OFN_EXPLORER;
    const BOOL chosen = save ? GetSaveFileNameW(&request) : GetOpenFileNameW(&request);
    if (!chosen || path[0] == L'\0') return std::nullopt;
    const std::wstring full(path.data());
    const std::size_t nameStart = request.nFileOffset < full.size() ? request.nFileOffset : 0;
    return ChosenFile{win32::Utf8(full), win32::Utf8(full.substr(nameStart))};
}

// Releases a COM interface when it goes.
template <typename Interface>
struct Released {
    Interface* pointer = nullptr;
    ~Released() {
        if (pointer) pointer->Release();
    }
};

// The system's chooser of an existing folder (the file dialog in its folder-picking mode),
// captioned `title`; nullopt when cancelled or when the system has no such dialog.
std::optional<std::string> RunFolder(Dialog& owner, const std::string& title) {
    Released<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IFileOpenDialog, reinterpret_cast<void**>(&dialog.pointer))))
        return std::nullopt;
    FILEOPENDIALOGOPTIONS options = 0;
    if (FAILED(dialog.pointer->GetOptions(&options))) return std::nullopt;
    dialog.pointer->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    const std::wstring caption = win32::Wide(title);
    dialog.pointer->SetTitle(caption.c_str());
    if (FAILED(dialog.pointer->Show(win32::DialogWindow::Of(owner).Handle()))) return std::nullopt;
    Released<IShellItem> item;
    if (FAILED(dialog.pointer->GetResult(&item.pointer))) return std::nullopt;
    wchar_t* path = nullptr;
    if (FAILED(item.pointer->GetDisplayName(SIGDN_FILESYSPATH, &path)) || path == nullptr)
        return std::nullopt;
    const std::string folder = win32::Utf8(path);
    CoTaskMemFree(path);
    if (folder.empty()) return std::nullopt;
    return folder;
}

class SystemFileChooser : public FileChooser {
public:
    std::optional<ChosenFile> ChooseOpen(Dialog& owner) override {
        return Run(owner, kAllFiles, kOpenFlags, false);
    }
    std::optional<ChosenFile> ChooseSave(Dialog& owner) override {
        return Run(owner, kAllFiles, kSaveFlags, true);
    }
    std::optional<ChosenFile> ChooseSet(Dialog& owner) override {
        return Run(owner, kSetFiles, kOpenFlags, false);
    }
    std::optional<std::string> ChooseFolder(Dialog& owner, const std::string& title) override {
        return RunFolder(owner, title);
    }
};

}  // namespace

std::unique_ptr<FileChooser> MakeSystemFileChooser() {
    return std::make_unique<SystemFileChooser>();
}

std::optional<ChosenFile> FileNamedFromOutside(const std::string& path) {
    const std::wstring given = win32::Wide(path);
    if (given.empty() || GetFileAttributesW(given.c_str()) == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    const DWORD length = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (length == 0) return std::nullopt;
    std::wstring full(length, L'\0');
    wchar_t* name = nullptr;
    const DWORD copied = GetFullPathNameW(given.c_str(), length, full.data(), &name);
    if (copied == 0 || copied >= length) return std::nullopt;
    full.resize(copied);
    const std::wstring nameText = name ? std::wstring(name) : full;
    return ChosenFile{win32::Utf8(full), win32::Utf8(nameText)};
}

}  // namespace tessaron::frame
