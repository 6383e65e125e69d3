# Run after each link of a test program that ctest runs in parts (velqor_add_test ENTRIES SUITE
# or CASE): asks the program for its tests (--gtest_list_tests) and writes the ctest entries,
# one per suite (--gtest_filter=Suite.*) or one per case (--gtest_filter=Suite.Case).
#   cmake -D PROGRAM=<file> -D SETTINGS=<file> -D OUTPUT=<file> -P VelqorTestEntries.cmake
# SETTINGS, written by velqor_add_test, sets sName (the program's ctest name), sEntries (SUITE
# or CASE), sWorkingDirectory and aEnvironment (what the program needs to start, VAR=value).
# OUTPUT defines the entries and lists them in VELQOR_TEST_ENTRIES, so that the file ctest
# reads can give each the program's properties.
include("${SETTINGS}")

foreach(sVariable IN LISTS aEnvironment)
  string(FIND "${sVariable}" "=" iEquals)
  string(SUBSTRING "${sVariable}" 0 ${iEquals} sKey)
  math(EXPR iValue "${iEquals} + 1")
  string(SUBSTRING "${sVariable}" ${iValue} -1 sValue)
  set(ENV{${sKey}} "${sValue}")
endforeach()

execute_process(
  COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${sWorkingDirectory}"
  OUTPUT_VARIABLE sListing
  ERROR_VARIABLE sErrors
  RESULT_VARIABLE rc
  TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${rc}), so ctest cannot be given its "
                      "tests; run it by hand to see why:\n${sListing}\n${sErrors}")
endif()

# The listing: a suite per line ("Suite." or "Prefix/Suite."), its cases indented below
# ("  Case" or "  Case/0"), either followed by a comment about its parameter ("  # ...").
string(REPLACE ";" "\\;" sListing "${sListing}")
string(REPLACE "\n" ";" aLines "${sListing}")
set(sSuite "")
set(aEntries)
set(sScript "")
foreach(sLine IN LISTS aLines)
  string(REGEX REPLACE " *#.*$" "" sLine "${sLine}")
  if(sLine MATCHES "^Running main\\(\\) from ")
    # GoogleTest's own main says where it comes from, even when it only lists.
  elseif(sLine MATCHES "^([A-Za-z0-9_/]+)\\.$")
    set(sSuite "${CMAKE_MATCH_1}")
    if(sEntries STREQUAL "SUITE")
      list(APPEND aEntries "${sName}.${sSuite}")
      string(APPEND sScript
             "add_test([==[${sName}.${sSuite}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${sSuite}.*]==])\n")
    endif()
  elseif(sLine MATCHES "^  ([A-Za-z0-9_/]+)$" AND sEntries STREQUAL "CASE")
    set(sCase "${sSuite}.${CMAKE_MATCH_1}")
    list(APPEND aEntries "${sName}.${sCase}")
    string(APPEND sScript
           "add_test([==[${sName}.${sCase}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${sCase}]==])\n")
  elseif(NOT sLine STREQUAL "" AND NOT sLine MATCHES "^  ")
    message(FATAL_ERROR "${PROGRAM} --gtest_list_tests wrote a line that is no test: '${sLine}'")
  endif()
endforeach()
if(NOT aEntries)
  message(FATAL_ERROR "${PROGRAM} lists no tests:\n${sListing}\n${sErrors}")
endif()

foreach(sEntry IN LISTS aEntries)
  string(APPEND sScript
         "set_tests_properties([==[${sEntry}]==] PROPERTIES WORKING_DIRECTORY [==[${sWorkingDirectory}]==])\n")
endforeach()
string(APPEND sScript "set(VELQOR_TEST_ENTRIES [==[${aEntries}]==])\n")
file(WRITE "${OUTPUT}.new" "${sScript}")
# Unchanged entries leave the file alone, so that ctest's cost data and make stay quiet.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
