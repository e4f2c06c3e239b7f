#pragma once

namespace tessaron::win32 {

// Win32 error codes that MinGW's headers do not name.
// "An operation is not supported on a directory": the file layer's code for a folder it
// refuses to open as a file.
inline constexpr unsigned long kErrorDirectoryNotSupported = 336;
inline constexpr unsigned long kErrorDiskQuotaExceeded = 1295;

}  // namespace tessaron::win32
