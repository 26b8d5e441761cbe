# The test "environment_is_read_through_one_door": no source of the library,
# its programs or its tools reads an environment variable but through
# qent::environmentVariable (inputfile/Environment.h), which keeps the rule of
# which variables a program may take, and the platform layer's one call under
# it. A call of the C runtime's own reads, the wide one and Windows' own would
# pass that rule by, and on Windows the narrow ones read the ANSI code page.
#   cmake -DSOURCE_DIR=<project root> [-DDIRS=<folders under it>] -P EnvironmentReadThroughOneDoor.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT DIRS)
  set(DIRS platform inputfile outputfile interface attitude fdmath YRK host tools)
endif()
set(pattern "(^|[^A-Za-z0-9_])(getenv|secure_getenv|_wgetenv|_wgetenv_s|_dupenv_s|_wdupenv_s|GetEnvironmentVariable[AW]?|GetEnvironmentStrings[AW]?|environ|_environ|_wenviron)[ \t]*[(;,)]")
include(${CMAKE_CURRENT_LIST_DIR}/../support/RefusedSourceLines.cmake)
# The platform layer's one reader, in each of its two forms.
qent_refused_source_lines(refused count "${SOURCE_DIR}" "${DIRS}" "${pattern}"
                          "^platform/PlatformFiles(Posix|Windows)\\.cpp$")
if(count EQUAL 0)
  message(FATAL_ERROR "No source read under ${SOURCE_DIR}")
endif()
if(refused)
  message(FATAL_ERROR "Environment variables read past qent::environmentVariable:${refused}")
endif()
message(STATUS "${count} sources read the environment through qent::environmentVariable alone")
