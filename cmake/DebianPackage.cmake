# The Debian package (scripts/package.sh): CPack's DEB generator, installed
# under the configured prefix (/usr), binaries stripped as Debian strips them,
# the dependencies read from the binaries by dpkg-shlibdeps. Debian wants the
# manual pages and the changelog compressed (without time stamps) and the
# licence as /usr/share/doc/korvane/copyright. Whoever builds the package
# names its maintainer (KORV_MAINTAINER), who is the changelog's author, the
# package's contact and the copyright file's upstream contact.

set(KORV_MAINTAINER "Korvane developers <korvane@users.noreply.github.com>" CACHE STRING
    "The package's maintainer, as \"Name <address>\"")
if(NOT KORV_MAINTAINER MATCHES "^[^<>\n]*[^<> \n] <[^<>@ \n]+@[^<>@ \n]+\\.[^<>@ \n]+>$")
  message(FATAL_ERROR "KORV_MAINTAINER must read \"Name <address>\", not \"${KORV_MAINTAINER}\"")
endif()

set(KORV_DEBIAN ${CMAKE_BINARY_DIR}/debian)
set(KORV_DEBIAN_FILES ${KORV_DEBIAN}/korvane.1.gz ${KORV_DEBIAN}/korvane-ctl.1.gz ${KORV_DEBIAN}/changelog.gz)
configure_file(packaging/changelog.in ${KORV_DEBIAN}/source/changelog @ONLY)
configure_file(packaging/copyright.in ${KORV_DEBIAN}/copyright @ONLY)
foreach(source IN ITEMS ${CMAKE_SOURCE_DIR}/packaging/korvane.1 ${CMAKE_SOURCE_DIR}/packaging/korvane-ctl.1
                        ${KORV_DEBIAN}/source/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${KORV_DEBIAN}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KORV_DEBIAN}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${KORV_DEBIAN}/${name}
    COMMAND gzip -9 -n -f ${KORV_DEBIAN}/${name}
    DEPENDS ${source}
    VERBATIM)
endforeach()
add_custom_target(korvane-debian-files ALL DEPENDS ${KORV_DEBIAN_FILES})
install(FILES ${KORV_DEBIAN}/korvane.1.gz ${KORV_DEBIAN}/korvane-ctl.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KORV_DEBIAN}/changelog.gz ${KORV_DEBIAN}/copyright README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian strips a program of its symbols and of the compiler's notes (.comment,
# .note), which CMake's own stripping keeps.
install(CODE "foreach(program IN ITEMS \"${KORV_APP_DIR}/$<TARGET_FILE_NAME:korvane>\"
                                   \"${KORV_APP_DIR}/libexec/$<TARGET_FILE_NAME:korvane-login-helper>\"
                                   \"${KORV_APP_DIR}/libexec/$<TARGET_FILE_NAME:korvane-theme-reader>\"
                                   \"${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:korvane-ctl>\")
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\" COMMAND_ERROR_IS_FATAL ANY)
endforeach()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR "The Korvane developers")
set(CPACK_PACKAGE_CONTACT "${KORV_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keep the computer awake from the status bar")
# The synopsis is the summary above; this is the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Korvane keeps the computer from suspending while a keep-awake session runs
and, unless allowed, the display from blanking. Sessions are started from
its icon in the panel, by triggers (power, network, displays, devices,
applications, idle time, time of day), by hotkeys or from the shell with
korvane-ctl.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, sound-theme-freedesktop")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The menu entry names the program by its installed path: install with the
# real prefix into the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
