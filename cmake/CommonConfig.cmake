# One interface target carries the language standard, the warnings and the floating-point
# rules for every target of the project.
add_library(tessaron_common INTERFACE)
target_compile_features(tessaron_common INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(tessaron_common INTERFACE
  -Wall -Wextra -Wpedantic
  # The planning arithmetic rounds every product before the next sum or product;
  # a fused multiply-add would change results such as 1.63 * 14.4 * 60000.
  -ffp-contract=off)
if(TESSARON_SANITIZE)
  target_compile_options(tessaron_common INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tessaron_common INTERFACE -fsanitize=address,undefined)
endif()
