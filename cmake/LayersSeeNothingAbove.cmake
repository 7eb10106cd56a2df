# cmake -DBUILD=dir -DSOURCE=dir -P LayersSeeNothingAbove.cmake: each layer
# library reaches nothing above it, checked with its own compile command (from
# compile_commands.json) in two ways.
# - Its include path: a one-line file including a header of the library's own
#   must be found, one including a header of each layer above must not.
# - What its files reach: every source and header of the library, preprocessed
#   together, may open files of its own folders, those below and the system's,
#   nothing else of the tree. This holds however a file names what it
#   includes: by a path that climbs out of its folder ("../../app/X.h",
#   <features/../app/X.h>), an absolute one, a macro, or through a link; each
#   file opened is taken where it really lies.
cmake_policy(SET CMP0007 NEW)
cmake_policy(SET CMP0009 NEW)
file(STRINGS ${BUILD}/compile_commands.json commands REGEX "^ *\"command\": ")
file(REAL_PATH ${SOURCE} source_root)
file(REAL_PATH ${BUILD} build_root)

# library | its files (folders, or file patterns) | the folders it may reach |
# a header it sees | headers above it
set(layers
  "korv_foundation|platform/foundation|platform|platform/foundation/Value.h|core/PreferenceKeys.h app/AppDelegate.h"
  "korv_graphics|platform/graphics|platform|platform/graphics/Geometry.h|core/PreferenceKeys.h app/AppDelegate.h"
  "korv_system|platform/system|platform|platform/foundation/Value.h|core/PreferenceKeys.h app/AppDelegate.h"
  "korv_ui|platform/ui|platform|platform/ui/View.h|core/PreferenceKeys.h app/AppDelegate.h"
  "korv_platform|platform/*.h platform/*.cpp|platform|platform/Platform.h|core/PreferenceKeys.h app/AppDelegate.h"
  "korv_sim|platform/sim|platform|platform/Platform.h|core/PreferenceKeys.h app/AppDelegate.h"
  "korv_host|platform/host|platform|platform/host/HostPlatform.h|core/PreferenceKeys.h drawing/StatusIconKit.h app/AppDelegate.h"
  "korv_drawing|drawing|drawing platform|drawing/StatusIconKit.h|core/PreferenceKeys.h app/AppDelegate.h"
  "korv_core|core|core platform|core/SettingDeclaration.h|drawing/StatusIconKit.h triggers/record/TriggerRecord.h app/AppDelegate.h interface/AboutWindow.h"
  "korv_features|features|features core drawing platform|features/CheckboxSetting.h|triggers/record/TriggerRecord.h app/AppDelegate.h interface/AboutWindow.h"
  "korv_triggers|triggers|triggers core platform|triggers/record/TriggerRecord.h|features/CheckboxSetting.h app/AppDelegate.h interface/AboutWindow.h"
  "korv_interface|interface|interface features triggers core drawing platform|interface/AboutWindow.h|app/AppDelegate.h"
  "korv_app|app|app interface features triggers core drawing platform|app/AppDelegate.h|"
)

# The library's compile command, made to only preprocess or check: no object,
# no dependency file beside the library's own.
function(library_command library result)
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
  string(REGEX REPLACE " -(MD|MMD)( |$)" " " command "${command}")
  string(REGEX REPLACE " -(MT|MF|o|c) [^ ]+" "" command "${command}")
  set(${result} "${command}" PARENT_SCOPE)
endfunction()

function(compile_probe library header outcome)
  library_command(${library} command)
  string(MAKE_C_IDENTIFIER "${library}-${header}" stem)
  set(probe ${BUILD}/layer-probes/${stem}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  execute_process(COMMAND sh -c "${command} -E -o /dev/null ${probe}"
                  RESULT_VARIABLE failed ERROR_VARIABLE errors OUTPUT_QUIET)
  set(${outcome} "${failed}|${errors}" PARENT_SCOPE)
endfunction()

# Where a file the compiler opened really lies, as a path of the tree ("app/X.h";
# a generated file by the folder it is generated for), or "" outside the tree.
function(tree_path real result)
  set(found "")
  foreach(root IN ITEMS "${build_root}/generated" "${build_root}" "${source_root}")
    string(FIND "${real}" "${root}/" at)
    if(at EQUAL 0)
      file(RELATIVE_PATH found "${root}" "${real}")
      if("${root}" STREQUAL "${build_root}")
        set(found "build/${found}")
      endif()
      break()
    endif()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

# Every file of the library preprocessed as one unit, the compiler naming
# each file it opens (-H: one dot a level), each taken where the system finds
# it (realpath, which follows a link before a "..", as the compiler's open
# did); a file outside the folders the library may reach is a fault, named
# with the chain of includes to it.
function(check_reach library owned reach faults_out)
  set(faults)
  set(files)
  foreach(entry IN LISTS owned)
    if(entry MATCHES "\\*")
      file(GLOB found ${SOURCE}/${entry})
    else()
      file(GLOB_RECURSE found ${SOURCE}/${entry}/*.h ${SOURCE}/${entry}/*.cpp)
    endif()
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  set(unit "")
  foreach(file IN LISTS files)
    string(APPEND unit "#include \"${file}\"\n")
  endforeach()
  set(probe ${BUILD}/layer-probes/${library}-reach)
  file(WRITE ${probe}.cpp "${unit}")
  library_command(${library} command)
  execute_process(COMMAND sh -c "${command} -E -H -o /dev/null ${probe}.cpp 2>${probe}.opened"
                  RESULT_VARIABLE failed)
  execute_process(COMMAND sh -c "grep -v '^\\.\\+ ' ${probe}.opened" OUTPUT_VARIABLE errors)
  if(failed)
    list(APPEND faults "${library}: its files do not preprocess with its own command:\n${errors}")
  endif()
  execute_process(
    COMMAND sh -c "grep '^\\.\\+ ' ${probe}.opened | cut -d' ' -f1 > ${probe}.depths
                   grep '^\\.\\+ ' ${probe}.opened | cut -d' ' -f2- > ${probe}.paths
                   xargs -r -d '\\n' realpath -m -- < ${probe}.paths | paste -d'|' ${probe}.depths - ${probe}.paths"
    OUTPUT_VARIABLE opened)
  string(REPLACE ";" "\\;" opened "${opened}")
  string(REPLACE "\n" ";" opened "${opened}")
  set(chain)
  foreach(line IN LISTS opened)
    if(NOT line MATCHES "^(\\.+)\\|([^|]*)\\|(.*)$")
      continue()
    endif()
    string(LENGTH "${CMAKE_MATCH_1}" depth)
    set(path "${CMAKE_MATCH_3}")
    tree_path("${CMAKE_MATCH_2}" where)
    math(EXPR keep "${depth} - 1")
    list(SUBLIST chain 0 ${keep} chain)
    list(APPEND chain "${where}")
    if(where STREQUAL "")
      continue()
    endif()
    set(allowed FALSE)
    foreach(folder IN LISTS reach)
      if(where MATCHES "^${folder}/")
        set(allowed TRUE)
      endif()
    endforeach()
    if(NOT allowed)
      list(JOIN chain " -> " text)
      list(JOIN reach " " folders)
      list(APPEND faults "${library} reaches ${where}, outside ${folders}: ${text} (as ${path})")
    endif()
  endforeach()
  list(LENGTH files count)
  list(JOIN reach " " folders)
  message(STATUS "${library}: its ${count} files reach only ${folders}")
  set(${faults_out} "${faults}" PARENT_SCOPE)
endfunction()

set(faults)
foreach(row IN LISTS layers)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 library)
  list(GET row 1 owned)
  list(GET row 2 reach)
  list(GET row 3 own)
  list(GET row 4 above)
  string(REPLACE " " ";" owned "${owned}")
  string(REPLACE " " ";" reach "${reach}")
  string(REPLACE " " ";" above "${above}")
  compile_probe(${library} ${own} outcome)
  if(NOT outcome MATCHES "^0\\|")
    list(APPEND faults "${library} cannot compile with its own ${own}: ${outcome}")
  endif()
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
  check_reach(${library} "${owned}" "${reach}" reached)
  list(APPEND faults ${reached})
endforeach()
if(faults)
  string(REPLACE ";" "\n" faults "${faults}")
  message(FATAL_ERROR "${faults}")
endif()
