# cmake -DBUILD=dir -DSOURCE=dir -DPREFIX=dir -P CheckInstall.cmake: installs
# the build into PREFIX (stripped, as a package would) and checks what a
# packager and a desktop see: every file in its place, the menu entry and the
# metainfo accepted by the desktop's own validators, every file they and the
# login entry name installed, the programs answering --help and --version, and
# no folder of the building machine named in them.
# With -DROOT=dir, PREFIX (such as /usr) is already installed under ROOT, as
# when a package is unpacked there: nothing is installed, and the absolute
# paths the entries name are looked up under ROOT.
if(DEFINED ROOT)
  set(tree "${ROOT}${PREFIX}")
else()
  set(ROOT "")
  set(tree "${PREFIX}")
  file(REMOVE_RECURSE "${PREFIX}")
  execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}" --strip
                  OUTPUT_QUIET RESULT_VARIABLE failed ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "cmake --install failed: ${errors}")
  endif()
endif()

set(expected
  bin/korvane bin/korvane-ctl lib/korvane/korvane lib/korvane/libexec/korvane-login-helper
  lib/korvane/libexec/korvane-theme-reader
  share/korvane/Localizable.strings share/korvane/Sounds/Ping.wav share/korvane/Sounds/CDM_Warning_Tone.wav
  share/applications/com.qz.Korvane.desktop share/metainfo/com.qz.Korvane.metainfo.xml
  share/man/man1/korvane.1|share/man/man1/korvane.1.gz share/man/man1/korvane-ctl.1|share/man/man1/korvane-ctl.1.gz
  share/doc/korvane/LICENSE|share/doc/korvane/copyright)
foreach(size IN ITEMS 16 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/com.qz.Korvane.png)
endforeach()
# "a|b": either will do (a package compresses the manual pages and names the
# licence its copyright file).
foreach(choices IN LISTS expected)
  string(REPLACE "|" ";" choices "${choices}")
  set(found FALSE)
  foreach(relative IN LISTS choices)
    if(EXISTS "${tree}/${relative}")
      set(found TRUE)
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "The installation lacks ${choices}")
  endif()
endforeach()
if(EXISTS "${tree}/lib/korvane/resources")
  message(FATAL_ERROR "Data is installed under lib/ instead of share/korvane")
endif()

# The desktop's own validators.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
foreach(check IN ITEMS "${DESKTOP_FILE_VALIDATE};${tree}/share/applications/com.qz.Korvane.desktop"
                       "${APPSTREAMCLI};validate;--no-net;${tree}/share/metainfo/com.qz.Korvane.metainfo.xml")
  execute_process(COMMAND ${check} RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "${check} refused it:\n${said}${errors}")
  endif()
endforeach()

# Taskbars group Korvane's windows under its entry: their X instance name
# (their app id on Wayland), which the program takes from the entry's id, is
# the entry's StartupWMClass.
file(STRINGS "${tree}/share/applications/com.qz.Korvane.desktop" windowClass REGEX "^StartupWMClass=")
if(NOT windowClass STREQUAL "StartupWMClass=com.qz.Korvane")
  message(FATAL_ERROR "The menu entry's StartupWMClass is not its id com.qz.Korvane: ${windowClass}")
endif()

# What the entries name is installed. The menu entry's Exec is one quoted
# argument: the entry's escapes undone, then the argument's.
set(entry "${tree}/share/applications/com.qz.Korvane.desktop")
file(STRINGS "${entry}" exec REGEX "^Exec=")
string(REGEX REPLACE "^Exec=\"(.*)\"$" "\\1" exec "${exec}")
string(REGEX REPLACE "\\\\(.)" "\\1" exec "${exec}")
string(REGEX REPLACE "\\\\(.)" "\\1" exec "${exec}")
string(REPLACE "%%" "%" exec "${exec}")
if(NOT exec STREQUAL "${PREFIX}/bin/korvane" OR NOT EXISTS "${ROOT}${exec}")
  message(FATAL_ERROR "The menu entry starts ${exec}, not the installed ${PREFIX}/bin/korvane")
endif()
file(STRINGS "${entry}" icon REGEX "^Icon=")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
file(GLOB icons "${tree}/share/icons/hicolor/*/apps/${icon}.png")
if(icons STREQUAL "")
  message(FATAL_ERROR "No icon of the theme is named ${icon}, the menu entry's Icon")
endif()
file(READ "${tree}/share/metainfo/com.qz.Korvane.metainfo.xml" metainfo)
string(REGEX MATCHALL "<launchable type=\"desktop-id\">[^<]*<|<binary>[^<]*<" named "${metainfo}")
foreach(element IN LISTS named)
  string(REGEX REPLACE "^<[^>]*>(.*)<$" "\\1" name "${element}")
  if(element MATCHES "^<launchable")
    set(relative share/applications/${name})
  else()
    set(relative bin/${name})
  endif()
  if(NOT EXISTS "${tree}/${relative}")
    message(FATAL_ERROR "The metainfo names ${name}, which is not installed at ${relative}")
  endif()
endforeach()
# The program writes the login entry with the helper beside its own resolved
# place (TryExec and Exec): bin/korvane must lead to the program in
# lib/korvane, whose libexec holds the helper.
file(REAL_PATH "${tree}/bin/korvane" program)
file(REAL_PATH "${tree}/lib/korvane/korvane" installed)
if(NOT program STREQUAL installed)
  message(FATAL_ERROR "bin/korvane leads to ${program}, not the program in lib/korvane")
endif()
get_filename_component(folder "${program}" DIRECTORY)
set(helper "${folder}/libexec/korvane-login-helper")
execute_process(COMMAND test -x "${helper}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "The login entry would name ${helper}, which is no installed program")
endif()

# The installed programs answer from their command line (and start from bin/).
foreach(program IN ITEMS korvane korvane-ctl)
  foreach(option IN ITEMS --help --version)
    execute_process(COMMAND "${tree}/bin/${program}" ${option} RESULT_VARIABLE status OUTPUT_VARIABLE said
                    TIMEOUT 30)
    if(NOT status EQUAL 0 OR said STREQUAL "")
      message(FATAL_ERROR "${program} ${option} exited with ${status}")
    endif()
  endforeach()
endforeach()

# Nothing names the checkout or the build folder.
find_program(STRINGS strings REQUIRED)
foreach(program IN ITEMS lib/korvane/korvane bin/korvane-ctl lib/korvane/libexec/korvane-login-helper
                        lib/korvane/libexec/korvane-theme-reader)
  execute_process(COMMAND ${STRINGS} -a "${tree}/${program}" OUTPUT_VARIABLE text)
  foreach(folder IN ITEMS "${SOURCE}" "${BUILD}")
    string(FIND "${text}" "${folder}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${program} names ${folder}")
    endif()
  endforeach()
endforeach()
message(STATUS "The installation in ${PREFIX} is complete and names no build folder")
