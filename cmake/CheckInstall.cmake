# cmake -DBUILD=dir -DSOURCE=dir -DPREFIX=dir -P CheckInstall.cmake: installs
# the build into PREFIX (stripped, as a package would) and checks what a
# packager and a desktop see: every file in its place, the menu entry and the
# metainfo accepted by the desktop's own validators, the programs answering
# --help and --version, and no folder of the building machine named in them.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}" --strip
                OUTPUT_QUIET RESULT_VARIABLE failed ERROR_VARIABLE errors)
if(failed)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

set(expected
  bin/korvane bin/korvane-ctl lib/korvane/korvane lib/korvane/libexec/korvane-login-helper
  share/korvane/Localizable.strings share/korvane/Sounds/Ping.wav share/korvane/Sounds/CDM_Warning_Tone.wav
  share/applications/com.qz.Korvane.desktop share/metainfo/com.qz.Korvane.metainfo.xml
  share/man/man1/korvane.1 share/man/man1/korvane-ctl.1 share/doc/korvane/LICENSE)
foreach(size IN ITEMS 16 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/com.qz.Korvane.png)
endforeach()
foreach(relative IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${relative}")
    message(FATAL_ERROR "The installation lacks ${relative}")
  endif()
endforeach()
if(EXISTS "${PREFIX}/lib/korvane/resources")
  message(FATAL_ERROR "Data is installed under lib/ instead of share/korvane")
endif()

# The desktop's own validators.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
foreach(check IN ITEMS "${DESKTOP_FILE_VALIDATE};${PREFIX}/share/applications/com.qz.Korvane.desktop"
                       "${APPSTREAMCLI};validate;--no-net;${PREFIX}/share/metainfo/com.qz.Korvane.metainfo.xml")
  execute_process(COMMAND ${check} RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "${check} refused it:\n${said}${errors}")
  endif()
endforeach()

# Taskbars group Korvane's windows under its entry: their X instance name
# (their app id on Wayland), which the program takes from the entry's id, is
# the entry's StartupWMClass.
file(STRINGS "${PREFIX}/share/applications/com.qz.Korvane.desktop" windowClass REGEX "^StartupWMClass=")
if(NOT windowClass STREQUAL "StartupWMClass=com.qz.Korvane")
  message(FATAL_ERROR "The menu entry's StartupWMClass is not its id com.qz.Korvane: ${windowClass}")
endif()

# The installed programs answer from their command line (and start from bin/).
foreach(program IN ITEMS korvane korvane-ctl)
  foreach(option IN ITEMS --help --version)
    execute_process(COMMAND "${PREFIX}/bin/${program}" ${option} RESULT_VARIABLE status OUTPUT_VARIABLE said
                    TIMEOUT 30)
    if(NOT status EQUAL 0 OR said STREQUAL "")
      message(FATAL_ERROR "${program} ${option} exited with ${status}")
    endif()
  endforeach()
endforeach()

# Nothing names the checkout or the build folder.
find_program(STRINGS strings REQUIRED)
foreach(program IN ITEMS lib/korvane/korvane bin/korvane-ctl lib/korvane/libexec/korvane-login-helper)
  execute_process(COMMAND ${STRINGS} -a "${PREFIX}/${program}" OUTPUT_VARIABLE text)
  foreach(folder IN ITEMS "${SOURCE}" "${BUILD}")
    string(FIND "${text}" "${folder}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${program} names ${folder}")
    endif()
  endforeach()
endforeach()
message(STATUS "The installation in ${PREFIX} is complete and names no build folder")
