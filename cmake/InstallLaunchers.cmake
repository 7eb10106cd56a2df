# Runs at install time: the bin/korvane link into Korvane's folder and the
# menu entry that starts it by its absolute path (the prefix is known only now).

set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(program "${CMAKE_INSTALL_PREFIX}/${KORV_BINDIR}/korvane")

file(MAKE_DIRECTORY "${prefix}/${KORV_BINDIR}")
file(RELATIVE_PATH target "${CMAKE_INSTALL_PREFIX}/${KORV_BINDIR}" "${CMAKE_INSTALL_PREFIX}/${KORV_APP_DIR}/korvane")
file(CREATE_LINK "${target}" "${prefix}/${KORV_BINDIR}/korvane" SYMBOLIC)
message(STATUS "Installing: ${prefix}/${KORV_BINDIR}/korvane -> ${target}")

# An Exec argument in double quotes with \ " ` $ escaped, % doubled, then the
# entry's own escaping of backslashes.
string(REPLACE "\\" "\\\\" exec "${program}")
string(REPLACE "\"" "\\\"" exec "${exec}")
string(REPLACE "`" "\\`" exec "${exec}")
string(REPLACE "$" "\\$" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")

set(entry "${prefix}/${KORV_DATADIR}/applications/com.qz.Korvane.desktop")
file(WRITE "${entry}" "[Desktop Entry]
Type=Application
Name=Korvane
Comment=Keeps the computer awake
Exec=\"${exec}\"
Icon=com.qz.Korvane
StartupWMClass=com.qz.Korvane
Terminal=false
Categories=Utility;
Keywords=awake;sleep;suspend;screensaver;
")
message(STATUS "Installing: ${entry}")
