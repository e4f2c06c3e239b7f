# `cpack -G ZIP` in the Windows build folder makes the package for Windows users: a zip of
# one folder with tessaron.exe and tessaron-cli.exe (static: they need no DLL beside them),
# the user's guide in its folder "guide" (where F1 finds it), a short README and the
# copyright file.
#
# `cpack -G NSIS` makes the installer of the same files: a Start-menu entry for
# tessaron.exe, an uninstaller, and "Open with Tessaron" offered for join scripts and
# checksum files; what a .bat file does when opened stays the system's (the program is only
# listed among the programs that can open one).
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
# A 64-bit installer for the 64-bit programs, into the 64-bit program folder.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${TESSARON_APP_TITLE})
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ${TESSARON_APP_TITLE})
set(CPACK_NSIS_PACKAGE_NAME ${TESSARON_APP_TITLE})
set(CPACK_NSIS_DISPLAY_NAME ${TESSARON_APP_TITLE})
set(CPACK_NSIS_INSTALLED_ICON_NAME tessaron.exe)
set(CPACK_NSIS_CONTACT ${TESSARON_CONTACT})
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_PACKAGE_EXECUTABLES tessaron ${TESSARON_APP_TITLE})
# "Open with": the program as an application that can open the two kinds of file, and in
# each kind's list of programs; the kinds' own default actions are left as they are.
set(tessaron_app_key "Software\\Classes\\Applications\\tessaron.exe")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  WriteRegStr SHCTX '${tessaron_app_key}' 'FriendlyAppName' '${TESSARON_APP_TITLE}'
  WriteRegStr SHCTX '${tessaron_app_key}\\shell\\open\\command' '' '\"$INSTDIR\\tessaron.exe\" \"%1\"'
  WriteRegStr SHCTX '${tessaron_app_key}\\SupportedTypes' '.bat' ''
  WriteRegStr SHCTX '${tessaron_app_key}\\SupportedTypes' '.sha256' ''
  WriteRegStr SHCTX 'Software\\Classes\\.bat\\OpenWithList\\tessaron.exe' '' ''
  WriteRegStr SHCTX 'Software\\Classes\\.sha256\\OpenWithList\\tessaron.exe' '' ''
")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  DeleteRegKey SHCTX '${tessaron_app_key}'
  DeleteRegKey SHCTX 'Software\\Classes\\.bat\\OpenWithList\\tessaron.exe'
  DeleteRegKey SHCTX 'Software\\Classes\\.sha256\\OpenWithList\\tessaron.exe'
")
include(CPack)
