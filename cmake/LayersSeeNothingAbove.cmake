# cmake -DBUILD=dir -DSOURCE=dir -P LayersSeeNothingAbove.cmake: compiles a
# one-line file with each layer library's own compile command (from
# compile_commands.json): a header of the library's own or one below must be
# found, a header of a layer above must not be.
file(STRINGS ${BUILD}/compile_commands.json commands REGEX "^ *\"command\": ")

# library | a header it sees | headers above it
set(layers
  "korv_foundation|platform/foundation/Value.h|core/PreferenceKeys.h app/AppDelegate.h"
  "korv_host|platform/host/HostPlatform.h|core/PreferenceKeys.h drawing/StatusIconKit.h app/AppDelegate.h"
  "korv_drawing|drawing/StatusIconKit.h|core/PreferenceKeys.h app/AppDelegate.h"
  "korv_core|core/SettingDeclaration.h|drawing/StatusIconKit.h triggers/record/TriggerRecord.h app/AppDelegate.h interface/AboutWindow.h"
  "korv_features|features/CheckboxSetting.h|triggers/record/TriggerRecord.h app/AppDelegate.h interface/AboutWindow.h"
  "korv_triggers|triggers/record/TriggerRecord.h|features/CheckboxSetting.h app/AppDelegate.h interface/AboutWindow.h"
  "korv_interface|interface/AboutWindow.h|app/AppDelegate.h"
)

function(compile_probe library header outcome)
  set(command)
  foreach(line IN LISTS commands)
    if(line MATCHES "CMakeFiles/${library}\\.dir/")
      string(REGEX REPLACE "^ *\"command\": \"(.*)\",?$" "\\1" command "${line}")
      string(REPLACE "\\\"" "\"" command "${command}")
      string(REPLACE "\\\\" "\\" command "${command}")
      break()
    endif()
  endforeach()
  if(NOT command)
    message(FATAL_ERROR "No compile command of ${library} in ${BUILD}/compile_commands.json")
  endif()
  string(MAKE_C_IDENTIFIER "${library}-${header}" stem)
  set(probe ${BUILD}/layer-probes/${stem}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  # The probe only compiles: no object, no dependency file beside the library's own.
  string(REGEX REPLACE " -(MD|MMD)( |$)" " " command "${command}")
  string(REGEX REPLACE " -(MT|MF|o|c) [^ ]+" "" command "${command}")
  execute_process(COMMAND sh -c "${command} -fsyntax-only -c ${probe}"
                  RESULT_VARIABLE failed ERROR_VARIABLE errors OUTPUT_QUIET)
  set(${outcome} "${failed}|${errors}" PARENT_SCOPE)
endfunction()

set(faults)
foreach(row IN LISTS layers)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 library)
  list(GET row 1 own)
  list(GET row 2 above)
  compile_probe(${library} ${own} outcome)
  if(NOT outcome MATCHES "^0\\|")
    list(APPEND faults "${library} cannot compile with its own ${own}: ${outcome}")
  endif()
  string(REPLACE " " ";" above "${above}")
  foreach(header IN LISTS above)
    if(NOT EXISTS ${SOURCE}/${header})
      list(APPEND faults "${header} no longer exists: name a header of that layer in this table")
      continue()
    endif()
    compile_probe(${library} ${header} outcome)
    if(NOT outcome MATCHES "${header}: No such file")
      list(APPEND faults "${library} sees ${header}, a layer above it")
    endif()
  endforeach()
  message(STATUS "${library}: sees ${own}, not ${above}")
endforeach()
if(faults)
  string(REPLACE ";" "\n" faults "${faults}")
  message(FATAL_ERROR "${faults}")
endif()
