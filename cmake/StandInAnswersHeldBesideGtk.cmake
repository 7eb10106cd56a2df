# cmake -DSOURCE=dir -P StandInAnswersHeldBesideGtk.cmake: every way the tests'
# stand-in user hands the application a person's answer is held beside the
# real GTK presenter that hands the same answer. The stand-in's section of
# those methods (the comment line "--- A person's answers" up to the next
# section) names them; each must be named in a side-by-side test
# (tests/gtk/StandInBesideGtk*Test.cpp), which drives the presenter and the
# stand-in with the same input and compares what the model receives. An answer
# the stand-in shapes its own way passes every test that uses it while the
# desktop hands the application something else.
cmake_minimum_required(VERSION 3.25)
set(header ${SOURCE}/platform/sim/ScriptedUser.h)
file(READ ${header} text)
# One list item per line (a semicolon would split an item).
string(REPLACE ";" "<semicolon>" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

set(methods)
set(inside FALSE)
set(found_section FALSE)
set(depth 0)
foreach(line IN LISTS lines)
  if(NOT inside)
    string(FIND "${line}" "--- A person's answers" marker)
    if(NOT marker EQUAL -1)
      set(inside TRUE)
      set(found_section TRUE)
    endif()
    continue()
  endif()
  # The section ends at the next section, at the class's private part or at its end.
  if(line MATCHES "^ *// ---" OR line MATCHES "^ *(private|protected|public):" OR line MATCHES "^};")
    break()
  endif()
  string(REGEX REPLACE "//.*" "" code "${line}")
  # A member of the class itself (not of a struct declared in the section):
  # the name before the first opening parenthesis.
  if(depth EQUAL 0 AND code MATCHES "^ *([A-Za-z_].*[^A-Za-z0-9_])?([A-Za-z_][A-Za-z0-9_]*) *\\(")
    list(APPEND methods ${CMAKE_MATCH_2})
  endif()
  string(REGEX MATCHALL "{" opened "${code}")
  string(REGEX MATCHALL "}" closed "${code}")
  list(LENGTH opened opened_count)
  list(LENGTH closed closed_count)
  math(EXPR depth "${depth} + ${opened_count} - ${closed_count}")
endforeach()

if(NOT found_section)
  message(FATAL_ERROR "${header} has no section marked \"--- A person's answers\"")
endif()
list(REMOVE_DUPLICATES methods)
if(NOT methods)
  message(FATAL_ERROR "The section \"--- A person's answers\" of ${header} declares no method")
endif()

file(GLOB side_by_side ${SOURCE}/tests/gtk/StandInBesideGtk*Test.cpp)
set(held_text "")
foreach(test IN LISTS side_by_side)
  file(READ ${test} test_text)
  string(APPEND held_text "${test_text}\n")
endforeach()
set(faults)
foreach(method IN LISTS methods)
  if(NOT held_text MATCHES "(^|[^A-Za-z0-9_])${method}([^A-Za-z0-9_]|$)")
    list(APPEND faults "ScriptedUser::${method}")
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n  " named)
  message(FATAL_ERROR "A person's answers the stand-in user hands without a test beside the GTK presenter "
                      "that hands them (name each in a tests/gtk/StandInBesideGtk<Kind>Test.cpp):\n  ${named}")
endif()
