# One interface target carries the language standard, the warnings and the floating-point
# rules for every target of the project.
add_library(tessaron_common INTERFACE)
target_compile_features(tessaron_common INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(tessaron_common INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
  -Wnon-virtual-dtor -Woverloaded-virtual
  # The planning arithmetic rounds every product before the next sum or product;
  # a fused multiply-add would change results such as 1.63 * 14.4 * 60000.
  -ffp-contract=off)
# Files of 4 GiB and more: file offsets and lengths are 64 bits in every system call, also
# on a system whose `long` has 32.
target_compile_definitions(tessaron_common INTERFACE _FILE_OFFSET_BITS=64)
# A Windows program links its C and C++ runtimes statically, so that it runs without any
# DLL beside it (under Wine too).
if(WIN32)
  target_link_options(tessaron_common INTERFACE -static)
endif()
# The modules of the command line's own work (its front end, the split run, the plan and the
# file layer) are compiled for small code rather than fast code: their time goes in the
# system's calls (the kernel's copy, the reads and writes), while every page of the program
# that a run touches counts in what it holds in memory, and the split's peak stays under
# 4 MiB at any part size. A debug build keeps its own flags. Modules link it PRIVATE.
add_library(tessaron_small_code INTERFACE)
target_compile_options(tessaron_small_code INTERFACE $<$<NOT:$<CONFIG:Debug>>:-Os>)
# The test command builds with warnings as errors; a plain build of the program does not,
# so that a newer compiler's new warning does not stop a user from building it.
if(TESSARON_WERROR)
  target_compile_options(tessaron_common INTERFACE -Werror)
endif()
if(TESSARON_SANITIZE)
  target_compile_options(tessaron_common INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tessaron_common INTERFACE -fsanitize=address,undefined)
endif()
# In the fuzz build every library carries the fuzzer's coverage instrumentation and the
# sanitizers; the fuzz programs link libFuzzer's driver themselves.
if(TESSARON_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TESSARON_FUZZ needs Clang (configure with the fuzz preset, or CXX=clang++)")
  endif()
  target_compile_options(tessaron_common INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  target_link_options(tessaron_common INTERFACE -fsanitize=address,undefined)
endif()
