// Usage: end_task.exe FOLDER PROGRAM [ARG...]
//
// Ends a join from outside, as Task Manager's "End task" does: starts PROGRAM with its
// arguments, waits until a temporary output (.tessaron-join-*) shows in FOLDER, ends the
// process with TerminateProcess and then looks whether that file is still there. Exits 0
// when it went with the process, 1 when it was left, 77 when the program ended before its
// temporary output showed (nothing was shown), 2 on a usage or system failure.
#include <windows.h>
// After windows.h, whose types it needs.
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

// Whether FOLDER holds a file whose name starts with .tessaron-join-.
bool HasTemporaryOutput(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder + L"\\.tessaron-join-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

// ARG quoted for a command line as the C runtime splits it: backslashes that end it are
// doubled, so that they do not escape the closing quote (no argument here holds a quote).
std::wstring Quoted(const wchar_t* arg) {
    std::wstring quoted = L"\"" + std::wstring(arg);
    for (std::size_t end = quoted.size(); end > 1 && quoted[end - 1] == L'\\'; --end)
        quoted += L'\\';
    return quoted + L"\"";
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc < 3) {
        std::fputs("usage: end_task.exe FOLDER PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    const std::wstring folder = argv[1];
    std::wstring commandLine = Quoted(argv[2]);
    for (int i = 3; i < argc; ++i) commandLine += L" " + Quoted(argv[i]);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "cannot start the program: error %lu\n", GetLastError());
        return 2;
    }
    CloseHandle(process.hThread);
    bool seen = false;
    while (!(seen = HasTemporaryOutput(folder))) {
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;
        Sleep(1);
    }
    if (!seen) {
        CloseHandle(process.hProcess);
        std::fputs("the program ended before its temporary output showed\n", stderr);
        return 77;
    }
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    // The system closes the handles of the ended process; give a moment for that to land.
    for (int i = 0; i < 100 && HasTemporaryOutput(folder); ++i) Sleep(20);
    if (HasTemporaryOutput(folder)) {
        std::fputs("the ended join left its temporary output\n", stderr);
        return 1;
    }
    std::puts("the ended join left nothing");
    return 0;
}
