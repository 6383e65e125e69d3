# One way to declare each kind of target, so that every folder's CMakeLists stays a list of files.

# velqor_add_library(<name> SOURCES <files...> [PUBLIC <targets...>] [PRIVATE <targets...>])
# A static library whose headers are included by path from the repository root
# ("platform/text/Text.h"). PUBLIC: libraries that the library's own headers include;
# PRIVATE: libraries that only its sources use. DEPENDS is read as PUBLIC. The folders are
# layered one way (scripts/check-layers), so the static libraries form no cycle and the
# linker needs each of them once.
function(velqor_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE})
endfunction()

# velqor_add_test(<name> SOURCES <files...> DEPENDS <targets...> [TIMEOUT <seconds>])
# One GoogleTest program, registered with ctest as one test. Tests run in the build folder and
# find the repository through VELQOR_SOURCE_DIR and the built programs through VELQOR_BIN_DIR.
# GoogleTest is found once, by tests/CMakeLists.txt. Every test runs on the shared main of
# tests/support, which puts the process-wide state back before and after each test; a test of
# the platform links the platform's part of the support only, every other test the library's,
# so that the reset reaches each global the program holds.
function(velqor_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "/tests/platform/")
    set(support platform_test_support)
  else()
    set(support velqor_test_support)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} ${support} velqor_test_main GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VELQOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELQOR_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# velqor_add_bench(<name> SOURCES <files...> DEPENDS <targets...>)
function(velqor_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark)
endfunction()

# velqor_add_fuzzer(<name> SOURCES <files...> DEPENDS <targets...>)
# With VELQOR_FUZZ a libFuzzer program (clang). In the test build the same target is linked with
# our replay main (fuzz/FuzzReplay.cpp) and registered with ctest as a test that runs it over
# its seed corpus fuzz/corpus/<name>/, so a target that no longer fits the code fails there.
function(velqor_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  if(VELQOR_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/FuzzReplay.cpp)
    add_test(NAME ${name} COMMAND ${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 120)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
endfunction()
