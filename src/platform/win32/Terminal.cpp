#include "platform/Terminal.h"

#include <windows.h>
// After <windows.h>, whose types it uses.
#include <shellapi.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/win32/Utf16.h"

namespace tessaron {

namespace {

HANDLE HandleOf(StandardStream stream) {
    switch (stream) {
        case StandardStream::Input:
            return GetStdHandle(STD_INPUT_HANDLE);
        case StandardStream::Output:
            return GetStdHandle(STD_OUTPUT_HANDLE);
        case StandardStream::Error:
            break;
    }
    return GetStdHandle(STD_ERROR_HANDLE);
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// Lets a console of standard output or error take the terminal sequences that the status
// line draws with ("\r" and the one that clears to the line's end).
void TakeTerminalSequences(HANDLE handle) {
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return;
    SetConsoleMode(handle, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

// UTF-8 as the console's UTF-16; bytes that are not UTF-8 are shown as U+FFFD rather than
// dropping the line.
std::wstring ConsoleText(std::string_view utf8) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    return wide;
}

}  // namespace

bool IsTerminal(StandardStream stream) {
    return IsConsole(HandleOf(stream));
}

int TerminalColumns(StandardStream stream) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(HandleOf(stream), &info)) return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

std::vector<std::string> ProgramArguments(int, char**) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    if (wide == nullptr) return args;
    for (int i = 1; i < count; ++i) args.push_back(win32::Narrow(wide[i]));
    LocalFree(wide);
    return args;
}

void PrepareCommandLineProcess() {
    TakeTerminalSequences(GetStdHandle(STD_OUTPUT_HANDLE));
    TakeTerminalSequences(GetStdHandle(STD_ERROR_HANDLE));
}

bool WriteStandardStream(StandardStream stream, std::string_view text) {
    const HANDLE handle = HandleOf(stream);
    if (IsConsole(handle)) {
        const std::wstring wide = ConsoleText(text);
        for (std::wstring_view left = wide; !left.empty();) {
            DWORD written = 0;
            if (!WriteConsoleW(handle, left.data(), static_cast<DWORD>(left.size()), &written,
                               nullptr) ||
                written == 0)
                return false;
            left.remove_prefix(written);
        }
        return true;
    }
    // A pipe or a file gets text as Windows tools read it, each line ended with CR LF, as the
    // C runtime writes a standard stream in its text mode.
    std::string lines;
    lines.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') lines += '\r';
        lines += c;
    }
    for (std::string_view left = lines; !left.empty();) {
        // At most 1 GiB a call, which a DWORD holds.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle, left.data(), chunk, &written, nullptr) || written == 0) return false;
        left.remove_prefix(written);
    }
    return true;
}

bool ReadStandardInputLine(std::string& line) {
    line.clear();
    // A byte at a time, so that nothing after the line is taken from the input; a
    // console's line ends in "\r\n", whose "\r" the caller takes for a blank.
    const HANDLE input = HandleOf(StandardStream::Input);
    for (;;) {
        char c = 0;
        DWORD got = 0;
        if (!ReadFile(input, &c, 1, &got, nullptr)) return false;
        // Ctrl+Z at the start of a line is how a console ends its input.
        if (got == 0 || (c == '\x1A' && line.empty())) return !line.empty();
        if (c == '\n') return true;
        line += c;
    }
}

}  // namespace tessaron
