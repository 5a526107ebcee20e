# Helpers that give every target the same warnings, sanitizers and test wiring.

add_library(quillfen_warnings INTERFACE)
target_compile_options(quillfen_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(WIN32)
  # Unicode Win32 API throughout; no min/max macros from <windows.h>.
  target_compile_definitions(quillfen_warnings INTERFACE
      UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00)
endif()

if(QUILLFEN_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUILLFEN_SANITIZE needs clang (use the 'sanitize' preset)")
  endif()
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# quillfen_add_test(NAME SOURCES files... LIBS targets...)
# One GoogleTest program per module; ctest runs it (under Wine in the Windows build).
function(quillfen_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} quillfen_test_support GTest::gtest_main
                        quillfen_warnings)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QUILLFEN_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${T_PROPERTIES})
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
