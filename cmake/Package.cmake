# `cpack -G DEB` in a build folder makes the Debian package: both programs, the desktop
# entry, the icons and the AppStream metadata as `cmake --install` puts them, with the
# shared libraries they need declared as dependencies (read from the programs by
# dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${TESSARON_DESKTOP_NAME})
set(CPACK_PACKAGE_VENDOR ${TESSARON_DEVELOPER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
# The lines of the extended description stay under 80 characters, as dpkg shows them.
set(CPACK_PACKAGE_DESCRIPTION
    "${TESSARON_APP_TITLE} cuts one file into a run of part files of one size (by part
size, by number of parts, or by the transfer time of one part at a rate) and
writes beside them a DOS batch script that joins them again. It comes as a
desktop program and as the command-line program tessaron-cli, which also joins
and checks parts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TESSARON_DEVELOPER} <${TESSARON_CONTACT}>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# tessaron-cli opens libcrypto only when it hashes, so dpkg-shlibdeps does not see it: the
# package that holds the library is declared by hand.
execute_process(COMMAND dpkg-query --search ${TESSARON_LIBCRYPTO_FILE}
                OUTPUT_VARIABLE libcrypto_owner OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE libcrypto_owner_status ERROR_QUIET)
if(libcrypto_owner_status EQUAL 0 AND libcrypto_owner MATCHES "^([^:, ]+)")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS ${CMAKE_MATCH_1})
else()
  message(WARNING "no Debian package holds ${TESSARON_LIBCRYPTO_FILE}; the package will not declare it")
endif()
# Directories 0755 and files 0644 (programs 0755), as Debian policy wants them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The package's copyright file and its changelog, compressed without a time stamp so that
# the same release gives the same file.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${TESSARON_DESKTOP_NAME})
execute_process(COMMAND date -R -u -d ${TESSARON_RELEASE_DATE}
                OUTPUT_VARIABLE TESSARON_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog
               @ONLY)
execute_process(COMMAND gzip -9 -n -c ${PROJECT_BINARY_DIR}/packaging/changelog
                OUTPUT_FILE ${PROJECT_BINARY_DIR}/packaging/changelog.gz
                COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${doc_dir})

include(CPack)
