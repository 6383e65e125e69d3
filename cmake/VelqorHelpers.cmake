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

# velqor_add_test(<name> SOURCES <files...> DEPENDS <targets...> [TIMEOUT <seconds>]
#                 [ENVIRONMENT <VAR=value>...] [LABELS <labels>...] [ENTRIES SUITE|CASE])
# One GoogleTest program. Tests run in the build folder and find the repository through
# VELQOR_SOURCE_DIR and the built programs through VELQOR_BIN_DIR. GoogleTest is found once,
# by tests/CMakeLists.txt. Every test runs on the shared main of tests/support, which puts the
# process-wide state back before and after each test; a test of the platform links the
# platform's part of the support only, every other test the library's, so that the reset
# reaches each global the program holds.
# ctest runs the program as one entry <name>, or, with ENTRIES, in parts that ctest -j spreads
# over the cores: one entry per suite (<name>.<Suite>) or per case (<name>.<Suite>.<Case>),
# listed by the program itself after each link (cmake/VelqorTestEntries.cmake). Each part is a
# process of its own, so its cases must not count on what another part's cases did. Every
# entry has the program's name as a label (ctest -L '^test_console$'), LABELS (`slow`: left out
# by the quick run, ctest -LE slow), TIMEOUT (default 600) and ENVIRONMENT, which the listing
# gets too. No COST: ctest takes an entry's own measured time only while COST is unset.
function(velqor_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;ENTRIES" "SOURCES;DEPENDS;ENVIRONMENT;LABELS" ${ARGN})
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
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set(aLabels ${name} ${ARG_LABELS})

  if(NOT ARG_ENTRIES)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
      LABELS "${aLabels}" ENVIRONMENT "${ARG_ENVIRONMENT}")
    return()
  endif()
  if(NOT ARG_ENTRIES MATCHES "^(SUITE|CASE)$")
    message(FATAL_ERROR "velqor_add_test(${name}): ENTRIES is SUITE or CASE, not '${ARG_ENTRIES}'")
  endif()
  set(sBase "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  file(WRITE "${sBase}_settings.cmake"
    "set(sName [==[${name}]==])\n"
    "set(sEntries ${ARG_ENTRIES})\n"
    "set(sWorkingDirectory [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
    "set(aEnvironment [==[${ARG_ENVIRONMENT}]==])\n")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${name}> -D SETTINGS=${sBase}_settings.cmake
            -D OUTPUT=${sBase}_entries.cmake -P ${PROJECT_SOURCE_DIR}/cmake/VelqorTestEntries.cmake
    BYPRODUCTS ${sBase}_entries.cmake
    COMMENT "Listing the tests of ${name} for ctest"
    VERBATIM)
  # What ctest reads: the listed entries with the program's properties; before the first
  # build, one entry that fails and says so.
  file(WRITE "${sBase}_include.cmake"
    "if(EXISTS [==[${sBase}_entries.cmake]==])\n"
    "  include([==[${sBase}_entries.cmake]==])\n"
    "else()\n"
    "  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\n"
    "  set(VELQOR_TEST_ENTRIES [==[${name}_NOT_BUILT]==])\n"
    "endif()\n"
    "foreach(sEntry IN LISTS VELQOR_TEST_ENTRIES)\n"
    "  set_tests_properties(\"\${sEntry}\" PROPERTIES TIMEOUT ${ARG_TIMEOUT}\n"
    "    LABELS [==[${aLabels}]==] ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${sBase}_include.cmake")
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
