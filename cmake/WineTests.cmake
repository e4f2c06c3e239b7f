# The tests of the Windows build: GoogleTest built for MinGW from Debian's source of it
# (there is no MinGW build of it to install), and every test program run under Wine, in a
# Wine prefix of this build folder, through tests/wine/wine-run.sh. The test set-up starts
# one Wine server for the whole run and its clean-up stops it (tests/CMakeLists.txt).
set(TESSARON_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "The GoogleTest source that the Windows build compiles (Debian's package googletest)")
if(NOT EXISTS ${TESSARON_GOOGLETEST_SOURCE}/googletest/CMakeLists.txt)
  message(FATAL_ERROR "no GoogleTest source in ${TESSARON_GOOGLETEST_SOURCE} "
                      "(scripts/install-deps installs the package googletest)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${TESSARON_GOOGLETEST_SOURCE}/googletest ${PROJECT_BINARY_DIR}/googletest
                 EXCLUDE_FROM_ALL SYSTEM)
# (Its own build defines the targets GTest::gtest and GTest::gtest_main.)

find_program(TESSARON_WINE wine REQUIRED)
set(TESSARON_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)
# Every program made after this runs under Wine where CMake or CTest runs it (test
# discovery, the tests themselves).
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${PROJECT_SOURCE_DIR}/tests/wine/wine-run.sh ${TESSARON_WINEPREFIX})
