# cmake -DSOURCE=dir -P ControllerHeadersStayLight.cmake: the controller's
# headers that nearly every file sees stay light. No header includes
# app/AppDelegate.h (only the launch, the shut-down and their tests see the
# controller itself), and app/ControllerParts.h includes no header of app/,
# interface/, features/ or triggers/: it only declares the parts, so an edit to
# one of them rebuilds only the files that use it.
cmake_policy(SET CMP0009 NEW)
file(GLOB_RECURSE headers RELATIVE ${SOURCE}
     ${SOURCE}/app/*.h ${SOURCE}/interface/*.h ${SOURCE}/features/*.h ${SOURCE}/triggers/*.h
     ${SOURCE}/core/*.h ${SOURCE}/tests/*.h ${SOURCE}/bench/*.h)
set(faults)
foreach(header IN LISTS headers)
  file(STRINGS ${SOURCE}/${header} lines REGEX "^#include \"app/AppDelegate\\.h\"")
  if(lines AND NOT header STREQUAL "app/AppDelegate.h")
    list(APPEND faults "${header} includes app/AppDelegate.h")
  endif()
endforeach()
file(STRINGS ${SOURCE}/app/ControllerParts.h parts_includes REGEX "^#include \"(app|interface|features|triggers)/")
foreach(line IN LISTS parts_includes)
  list(APPEND faults "app/ControllerParts.h: ${line}")
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "The controller's headers grew heavy:\n  ${text}")
endif()
