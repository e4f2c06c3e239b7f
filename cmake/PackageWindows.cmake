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
# Both texts with CR LF line ends, as a Windows editor shows text in every version.
foreach(text IN ITEMS "README-windows.txt;README.txt" "copyright;COPYRIGHT.txt")
  list(GET text 0 source)
  list(GET text 1 name)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${source} ${PROJECT_BINARY_DIR}/packaging/${name}
    COPYONLY)
  file(READ ${PROJECT_BINARY_DIR}/packaging/${name} lines)
  string(REPLACE "\r\n" "\n" lines "${lines}")
  string(REPLACE "\n" "\r\n" lines "${lines}")
  file(WRITE ${PROJECT_BINARY_DIR}/packaging/${name}.crlf "${lines}")
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${name}.crlf DESTINATION . RENAME ${name})
endforeach()
include(CPack)
