# Helpers that give every target the same warnings, sanitizers and test wiring.

add_library(quillfen_warnings INTERFACE)
target_compile_options(quillfen_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(WIN32)
  # Unicode Win32 API throughout; no min/max macros from <windows.h>.
  target_compile_definitions(quillfen_warnings INTERFACE
      UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00)
endif()

# A release is built in a throw-away folder; with the folder mapped away, the same
# commit gives the same programs wherever it is built.
option(QUILLFEN_RELEASE "Build for a release: no build folder in the programs" OFF)
if(QUILLFEN_RELEASE)
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>)
endif()

if(QUILLFEN_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUILLFEN_SANITIZE needs clang (use the 'sanitize' preset)")
  endif()
  # fuzzer-no-link gives every library the coverage feedback that libFuzzer steers
  # by; without it a fuzz target sees only its own source file.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fsanitize=fuzzer-no-link -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fsanitize=fuzzer-no-link)
endif()

# The stand-in publisher API's port file (tools/standin_api starts the server).
set(QUILLFEN_STANDIN_PORT_FILE ${CMAKE_BINARY_DIR}/standin_api/port)

# quillfen_add_test(NAME SOURCES files... LIBS targets... [STANDIN_API])
# One GoogleTest program per module; ctest runs it (under Wine in the Windows build).
# STANDIN_API: the program talks to the stand-in publisher API, which ctest starts
# first (test_support/standin_api.h finds it).
function(quillfen_add_test name)
  cmake_parse_arguments(T "STANDIN_API" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} quillfen_test_support GTest::gtest_main
                        quillfen_warnings)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QUILLFEN_SOURCE_DIR=${PROJECT_SOURCE_DIR};QUILLFEN_STANDIN_PORT_FILE=${QUILLFEN_STANDIN_PORT_FILE}"
      ${T_PROPERTIES})
  if(T_STANDIN_API)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED standin_api)
  endif()
endfunction()

# quillfen_add_fuzzer(NAME SOURCES files... LIBS targets... [CORPUS dir])
# libFuzzer targets exist only in the sanitize build. Each also gets a short smoke
# run as a test, over its seed corpus and then a few seconds of fresh inputs.
function(quillfen_add_fuzzer name)
  if(NOT QUILLFEN_SANITIZE)
    return()
  endif()
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS} quillfen_warnings)
  if(NOT F_CORPUS)
    set(F_CORPUS ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  endif()
  set(work ${CMAKE_BINARY_DIR}/fuzz-work/${name})
  add_test(NAME ${name}_smoke
           COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                   ${PROJECT_SOURCE_DIR}/scripts/fuzz-smoke.sh $<TARGET_FILE:${name}>
                   ${F_CORPUS} ${work})
  set_tests_properties(${name}_smoke PROPERTIES LABELS fuzz)
endfunction()

# quillfen_add_benchmark(NAME SOURCES files... LIBS targets...): native optimised build only.
function(quillfen_add_benchmark name)
  if(WIN32 OR QUILLFEN_SANITIZE)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark quillfen_warnings)
endfunction()

# quillfen_collect(OUT DIR [RECURSE]): the product sources of a folder. Tests
# (*_test.cpp), fuzz targets (*_fuzz.cpp), benchmarks (*_bench.cpp) and program
# entry points (*_main.cpp) are left out; *_win.cpp builds only for Windows and
# *_posix.cpp only natively.
function(quillfen_collect out dir)
  cmake_parse_arguments(C "RECURSE" "" "" ${ARGN})
  if(C_RECURSE)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.cpp)
  else()
    file(GLOB files CONFIGURE_DEPENDS ${dir}/*.cpp)
  endif()
  list(FILTER files EXCLUDE REGEX "_(test|fuzz|bench|main)\\.cpp$")
  quillfen_platform_filter(files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(quillfen_platform_filter var)
  set(files ${${var}})
  if(WIN32)
    list(FILTER files EXCLUDE REGEX "_posix(_test)?\\.cpp$")
  else()
    list(FILTER files EXCLUDE REGEX "_win(_test)?\\.cpp$")
  endif()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# quillfen_module_checks(PREFIX DIR LIBS targets...): the checks that sit beside a
# folder's code, found by name so that adding one needs no CMake edit:
#   *_test.cpp   all together form the GoogleTest program PREFIX_test
#   *_fuzz.cpp   one libFuzzer target each, named after the file (sanitize build);
#                seed corpus in fuzz/corpus/<name>/
#   *_bench.cpp  one Google Benchmark program each, named after the file (linux build)
# STANDIN_API: the test program needs the stand-in publisher API (see quillfen_add_test).
function(quillfen_module_checks prefix dir)
  cmake_parse_arguments(M "STANDIN_API" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  quillfen_platform_filter(tests)
  if(tests)
    set(standin)
    if(M_STANDIN_API)
      set(standin STANDIN_API)
    endif()
    quillfen_add_test(${prefix}_test SOURCES ${tests} LIBS ${M_LIBS} ${standin})
  endif()
  file(GLOB fuzzers CONFIGURE_DEPENDS ${dir}/*_fuzz.cpp)
  foreach(src IN LISTS fuzzers)
    get_filename_component(stem ${src} NAME_WE)
    quillfen_add_fuzzer(${stem} SOURCES ${src} LIBS ${M_LIBS})
  endforeach()
  file(GLOB benches CONFIGURE_DEPENDS ${dir}/*_bench.cpp)
  foreach(src IN LISTS benches)
    get_filename_component(stem ${src} NAME_WE)
    quillfen_add_benchmark(${stem} SOURCES ${src} LIBS ${M_LIBS})
  endforeach()
endfunction()
