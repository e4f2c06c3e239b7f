#include "platform/StandardStreams.h"

#include <windows.h>
// The C runtime's streams, after <windows.h>.
#include <io.h>
#include <stdio.h>

namespace tessaron {

namespace {

// Whether the standard stream `handle` is one the process was started without: no handle,
// or one that takes no write at all. Only a file or what the system cannot tell is tried
// with a write of no bytes, which changes nothing there; a pipe's reader might take one
// for its end.
bool IsMissing(HANDLE handle, bool written) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return true;
    const DWORD type = GetFileType(handle);
    if (type == FILE_TYPE_UNKNOWN && GetLastError() == ERROR_INVALID_HANDLE) return true;
    if (!written || (type != FILE_TYPE_DISK && type != FILE_TYPE_UNKNOWN)) return false;
    DWORD done = 0;
    return !WriteFile(handle, "", 0, &done, nullptr) && GetLastError() == ERROR_INVALID_HANDLE;
}

}  // namespace

// A file of this layer is a Windows handle, never a descriptor number of the C library, so
// no file that a run opens can take the place of a standard stream the program was started
// without. Such a stream still gets the null device, as on POSIX, so that what is written
// to it is swallowed instead of failing the run with a status that POSIX would not give.
bool OpenMissingStandardStreams() noexcept {
    const struct {
        DWORD id;
        FILE* stream;
        bool written;
    } streams[] = {{STD_INPUT_HANDLE, stdin, false},
                   {STD_OUTPUT_HANDLE, stdout, true},
                   {STD_ERROR_HANDLE, stderr, true}};
    for (const auto& s : streams) {
        if (!IsMissing(GetStdHandle(s.id), s.written)) continue;
        if (_wfreopen(L"NUL", s.written ? L"w" : L"r", s.stream) == nullptr) return false;
        const intptr_t null = _get_osfhandle(_fileno(s.stream));
        if (null == -1 || !SetStdHandle(s.id, reinterpret_cast<HANDLE>(null))) return false;
    }
    return true;
}

}  // namespace tessaron
