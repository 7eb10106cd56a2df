# cmake -DSOURCE=dir -P LayersDefineTheirOwnClasses.cmake: the controller (app/)
# defines no member of a class a layer below it declares. Such a definition
# builds, as app/ sees every layer, but puts the class's code in the library
# above it, where its own layer's tests and programs cannot reach it.
cmake_policy(SET CMP0009 NEW)
file(GLOB_RECURSE below_headers ${SOURCE}/interface/*.h ${SOURCE}/features/*.h ${SOURCE}/triggers/*.h
     ${SOURCE}/core/*.h)
set(classes)
foreach(header IN LISTS below_headers)
  file(STRINGS ${header} declarations REGEX "^(class|struct) [A-Za-z_][A-Za-z0-9_]*( final)? *[:{]")
  foreach(line IN LISTS declarations)
    string(REGEX REPLACE "^(class|struct) ([A-Za-z_][A-Za-z0-9_]*).*" "\\2" name "${line}")
    list(APPEND classes ${name})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES classes)
list(JOIN classes "|" alternatives)
# A definition at the start of a line: after its return type, or alone (a
# constructor, a destructor, one whose return type stands on the line above),
# its class named with or without its namespaces; a member function or operator.
set(definition "^([A-Za-z].*[^:A-Za-z0-9_])?([A-Za-z_][A-Za-z0-9_]*::)*(${alternatives})::(~?[A-Za-z_][A-Za-z0-9_]*|operator[^(]+) *\\(")
file(GLOB_RECURSE controller_sources RELATIVE ${SOURCE} ${SOURCE}/app/*.cpp)
set(faults)
foreach(source IN LISTS controller_sources)
  file(STRINGS ${SOURCE}/${source} definitions REGEX "${definition}")
  foreach(line IN LISTS definitions)
    list(APPEND faults "${source}: ${line}")
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "The controller defines members of classes of the layers below it:\n  ${text}")
endif()
