# The test "ctest_names_are_readable": every test GoogleTest discovery
# registered (the *_tests.cmake files under TESTS_DIR) has a stable, readable
# name. Refused: a print of a parameter (GoogleTest's "GetParam() = ..." or a
# dump of its bytes, which carries heap addresses and changes from build to
# build) and a case known by its index only ("Suite.Test/3": the instantiation
# has no name generator; tests/support/TestNames.h has one).
# Links are not followed: a test's fixture may hold one to a folder far outside
# (a wine prefix's drive "z:" is the machine's root), and following it the
# check would read the whole machine's files, other builds' test lists among
# them.
#   cmake -DTESTS_DIR=<binary tests folder> -P CheckTestNames.cmake
cmake_minimum_required(VERSION 3.20)
file(GLOB_RECURSE scripts "${TESTS_DIR}/*_tests.cmake")
if(NOT scripts)
  message(FATAL_ERROR "No discovered tests under ${TESTS_DIR}")
endif()
set(count 0)
set(refused "")
foreach(script IN LISTS scripts)
  file(STRINGS "${script}" lines REGEX "^add_test\\(")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^add_test\\( *\\[=*\\[([^]]*)\\]")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    math(EXPR count "${count} + 1")
    if(name MATCHES "GetParam\\(\\)|-byte object|/[0-9]+$")
      string(APPEND refused "\n  ${name}")
    endif()
  endforeach()
endforeach()
if(refused)
  message(FATAL_ERROR "Test names that print a parameter or give only its index "
                      "(add a name generator to the INSTANTIATE_TEST_SUITE_P):${refused}")
endif()
message(STATUS "${count} discovered test names, every one readable")
