# Helpers that keep the top-level list short: each folder's sources are
# gathered by glob so a new file needs no edit here.

# In a batched build (KORV_UNITY) a file that sees X11's headers would leave
# their macros (None, Bool, WindingRule, ...) defined for the files after it:
# such files, and those including our headers that include X11's, compile alone.
set(KORV_X11_INCLUDE "<X11/|<gdk/gdkx")
if(KORV_UNITY)
  file(GLOB_RECURSE korv_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*.h ${CMAKE_SOURCE_DIR}/tests/*.h
       ${CMAKE_SOURCE_DIR}/core/*.h ${CMAKE_SOURCE_DIR}/app/*.h ${CMAKE_SOURCE_DIR}/interface/*.h ${CMAKE_SOURCE_DIR}/features/*.h
       ${CMAKE_SOURCE_DIR}/triggers/*.h ${CMAKE_SOURCE_DIR}/drawing/*.h)
  foreach(round RANGE 2)
    foreach(header IN LISTS korv_headers)
      file(STRINGS ${header} seen REGEX "#include (${KORV_X11_INCLUDE})")
      if(seen)
        file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${header})
        string(REPLACE "." "\\." name ${name})
        string(REPLACE "/" "\\/" name ${name})
        string(APPEND KORV_X11_INCLUDE "|\"${name}\"")
        list(REMOVE_ITEM korv_headers ${header})
      endif()
    endforeach()
  endforeach()
endif()

function(korv_compile_x11_users_alone)
  if(NOT KORV_UNITY)
    return()
  endif()
  foreach(src IN LISTS ARGN)
    file(STRINGS ${src} seen REGEX "#include (${KORV_X11_INCLUDE})")
    if(seen)
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# korv_library(name [DIRS dir...] [GLOBS pattern...] [EXCLUDE file...] [SEES path...] DEPS target...)
# A library's include path is a folder of links (build/layers/NAME) to its own
# folders and the paths named in SEES, and it sees what the libraries it links
# see: nothing above it. An include that runs up the stack names a header no
# include path holds, and the build stops there.
function(korv_library name)
  cmake_parse_arguments(A "" "" "DIRS;GLOBS;EXCLUDE;SEES;DEPS" ${ARGN})
  set(srcs)
  foreach(g IN LISTS A_GLOBS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${g})
    list(APPEND srcs ${found})
  endforeach()
  foreach(d IN LISTS A_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  foreach(x IN LISTS A_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${x})
  endforeach()
  korv_compile_x11_users_alone(${srcs})
  add_library(${name} STATIC ${srcs})
  set(layer ${CMAKE_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${layer})
  set(seen ${A_SEES})
  foreach(d IN LISTS A_DIRS)
    set(inside FALSE)
    foreach(s IN LISTS A_SEES)
      string(FIND "${d}/" "${s}/" at)
      if(at EQUAL 0)
        set(inside TRUE)
      endif()
    endforeach()
    if(NOT inside)
      list(APPEND seen ${d})
    endif()
  endforeach()
  foreach(path IN LISTS seen)
    get_filename_component(parent ${layer}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${layer}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${name} PUBLIC ${layer})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# Programs, tests, benchmarks and fuzz targets stand above every layer: they
# see the whole source tree and the generated files.
function(korv_sees_everything target)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
endfunction()

# korv_test(folder DEPS target... [LABELS label...]): tests/<folder>/*.cpp as one
# binary. A labelled binary's tests carry the labels (ctest -L/-LE pick them);
# a lean build (KORV_LEAN) leaves labelled binaries out altogether.
function(korv_test folder)
  cmake_parse_arguments(A "" "" "DEPS;LABELS" ${ARGN})
  if(KORV_LEAN AND A_LABELS)
    return()
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  string(REPLACE "/" "_" stem ${folder})
  set(name test_${stem})
  korv_compile_x11_users_alone(${srcs})
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  korv_sees_everything(${name})
  target_compile_definitions(${name} PRIVATE KORV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(labels)
  if(A_LABELS)
    set(labels LABELS "${A_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT "KORV_SOURCE_DIR=${CMAKE_SOURCE_DIR}" ${labels})
endfunction()

# korv_bench(DEPS target...): every bench/*.cpp is a benchmark program of its own.
function(korv_bench)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  foreach(src IN LISTS srcs)
    get_filename_component(stem ${src} NAME_WE)
    add_executable(bench_${stem} ${src})
    target_link_libraries(bench_${stem} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
    korv_sees_everything(bench_${stem})
    target_compile_definitions(bench_${stem} PRIVATE KORV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set_target_properties(bench_${stem} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  endforeach()
endfunction()

# korv_fuzz(name [SOURCES file...] DEPS target...): tests/fuzz/<name>.cpp (with the
# reader's own source files, when it needs no whole library) as the libFuzzer target fuzz_<name>.
function(korv_fuzz name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  list(TRANSFORM A_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
  add_executable(fuzz_${name} ${CMAKE_SOURCE_DIR}/tests/fuzz/${name}.cpp ${A_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${A_DEPS})
  korv_sees_everything(fuzz_${name})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()
