#include "platform/Terminal.h"

#include <windows.h>
// After <windows.h>, whose types it uses.
#include <shellapi.h>

#include <iostream>
#include <streambuf>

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

// Writes the UTF-8 it is given to a console as UTF-16, so that the console shows every
// character whatever its code page. A character cut between two writes waits for its rest.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : m_console(console) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        m_pending += traits_type::to_char_type(c);
        if (m_pending.size() >= 4096) WriteComplete();
        return c;
    }
    std::streamsize xsputn(const char* data, std::streamsize count) override {
        m_pending.append(data, static_cast<std::size_t>(count));
        if (m_pending.size() >= 4096) WriteComplete();
        return count;
    }
    int sync() override { return WriteComplete() ? 0 : -1; }

private:
    bool WriteComplete() {
        const std::size_t complete = win32::CompleteUtf8Length(m_pending);
        if (complete == 0) return true;
        const std::wstring wide = Widen(std::string_view(m_pending).substr(0, complete));
        m_pending.erase(0, complete);
        const wchar_t* data = wide.data();
        std::size_t left = wide.size();
        while (left > 0) {
            DWORD written = 0;
            if (!WriteConsoleW(m_console, data, static_cast<DWORD>(left), &written, nullptr) ||
                written == 0)
                return false;
            data += written;
            left -= written;
        }
        return true;
    }

    // Bytes that are not UTF-8 are shown as U+FFFD rather than dropping the line.
    static std::wstring Widen(std::string_view utf8) {
        const int length =
            MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
        if (length <= 0) return {};
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                            length);
        return wide;
    }

    HANDLE m_console;
    std::string m_pending;
};

// Routes `stream` through a ConsoleBuffer when `handle` is a console.
void UseConsole(std::ostream& stream, HANDLE handle) {
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return;
    // The status line draws with "\r" and the sequence that clears to the line's end.
    SetConsoleMode(handle, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    // Lives as long as the process: the streams may be written to until it ends.
    static ConsoleBuffer* buffers[2] = {};
    static int used = 0;
    buffers[used] = new ConsoleBuffer(handle);
    stream.rdbuf(buffers[used++]);
}

}  // namespace

bool IsTerminal(StandardStream stream) {
    DWORD mode = 0;
    const HANDLE handle = HandleOf(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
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
    UseConsole(std::cout, GetStdHandle(STD_OUTPUT_HANDLE));
    UseConsole(std::cerr, GetStdHandle(STD_ERROR_HANDLE));
}

}  // namespace tessaron
