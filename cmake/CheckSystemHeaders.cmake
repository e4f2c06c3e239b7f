# cmake -DSOURCE_DIR=... -DSTAMP=... -P CheckSystemHeaders.cmake
#
# Fails when a file of src/ outside the system folders includes a header of the system
# (<unistd.h>, <sys/stat.h>, <windows.h>, ...: a name in angle brackets that ends in .h or
# has a folder): POSIX headers belong in src/platform/posix/, Windows ones in
# src/platform/win32/ and, for windows and dialogs, in the framework's Win32 side
# src/frame/win32/, so that every other module builds for both systems unchanged.
cmake_policy(VERSION 3.25)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
set(offenders)
foreach(source IN LISTS sources)
  if(source MATCHES "^src/platform/(posix|win32)/" OR source MATCHES "^src/frame/win32/")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*<[^>]*(\\.h|/)[^>]*>")
  foreach(line IN LISTS includes)
    string(STRIP "${line}" line)
    list(APPEND offenders "${source}: ${line}")
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "system headers outside src/platform/posix, src/platform/win32 and src/frame/win32:\n  ${text}")
endif()
file(TOUCH ${STAMP})
