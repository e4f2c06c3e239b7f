# Cross-compiles for 64-bit Windows with MinGW-w64 (the POSIX thread model, which gives
# std::thread). The programs run here under Wine: see tests/wine/wine-run.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(tessaron_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${tessaron_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${tessaron_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${tessaron_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${tessaron_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
