#include "frame/win32/Program.h"

#include "frame/win32/SystemApi.h"

#include <cwchar>
#include <memory>

#include "frame/win32/DialogWindow.h"
#include "frame/win32/Text.h"

namespace tessaron::frame::win32 {

namespace {

// A timer on the dialog's window that fires once, as soon as its run takes messages.
struct Pending {
    std::function<void()> work;
};

void CALLBACK RunPending(HWND hwnd, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
    KillTimer(hwnd, id);
    std::unique_ptr<Pending> pending(reinterpret_cast<Pending*>(id));
    pending->work();
}

}  // namespace

std::vector<std::string> ProgramArguments() {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8(words[i]));
    LocalFree(words);
    return arguments;
}

std::string ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return std::string();
        if (length < path.size()) {
            path.resize(length);
            return Utf8(path);
        }
        if (path.size() >= 32768) return std::string();
        path.resize(path.size() * 2);
    }
}

bool OpenPageAt(const std::string& page, const std::string& section) {
    const std::wstring path = Wide(page);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // A file link keeps its section, which a plain path would lose on the way to the
    // browser; the path's own characters are written as the link needs them.
    std::wstring link = L"file:///";
    for (wchar_t c : path) {
        if (c == L'\\') {
            link += L'/';
        } else if (c == L' ' || c == L'#' || c == L'%' || c == L'?') {
            wchar_t escaped[4];
            swprintf(escaped, 4, L"%%%02X", static_cast<unsigned>(c));
            link += escaped;
        } else {
            link += c;
        }
    }
    if (!section.empty()) link += L"#" + Wide(section);
    const HINSTANCE started =
        ShellExecuteW(nullptr, L"open", link.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(started) > 32;
}

void WhenShown(Dialog& dialog, std::function<void()> work) {
    HWND hwnd = DialogWindow::Of(dialog).Handle();
    if (!hwnd) return;
    // The timer's identifier is the work's address: one timer per piece of work.
    auto pending = std::make_unique<Pending>(Pending{std::move(work)});
    if (SetTimer(hwnd, reinterpret_cast<UINT_PTR>(pending.get()), 0, &RunPending))
        pending.release();
}

}  // namespace tessaron::frame::win32
