# `cpack -G ZIP` in the Windows build folder makes the package for Windows users: a zip of
# one folder with tessaron.exe and tessaron-cli.exe (static: they need no DLL beside them),
# the user's guide in its folder "guide" (where F1 finds it), a short README and the
# copyright file.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tessaron)
set(CPACK_PACKAGE_VENDOR ${TESSARON_DEVELOPER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME tessaron-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/README-windows.txt DESTINATION . RENAME README.txt)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION . RENAME COPYRIGHT.txt)
include(CPack)
