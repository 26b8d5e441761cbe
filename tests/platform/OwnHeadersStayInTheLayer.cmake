# The test "platform_own_headers_stay_in_the_layer": the headers the platform
# layer keeps to itself (the Windows folder's calls by path, the calls its
# POSIX and Windows files share, the standard streams' copies, how its
# calls ask the call observer, the UTF-8 codes and the canonical
# equivalence its name comparisons are built on) are included by the layer
# and its own tests alone. Another part, or another part's test, reaches
# the system through the headers the layer offers (a folder opened once,
# Files.h) or through the system itself, never through a call that changes
# an entry by a name a swap on the way could redirect.
#   cmake -DSOURCE_DIR=<project root> [-DDIRS=<folders under it>] -P OwnHeadersStayInTheLayer.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/PlatformOwnHeaders.cmake)
set(own ${qent_platform_own_headers})
if(NOT DIRS)
  set(DIRS inputfile outputfile interface attitude fdmath YRK host tools examples tests)
endif()
list(JOIN own "|" alternatives)
string(REPLACE "." "\\." alternatives "${alternatives}")
set(pattern "^[ \t]*#[ \t]*include[ \t]*[\"<]platform/(${alternatives})[\">]")
include(${CMAKE_CURRENT_LIST_DIR}/../support/RefusedSourceLines.cmake)
# The layer's own tests, and the sample part that shows the check's refusal.
qent_refused_source_lines(refused count "${SOURCE_DIR}" "${DIRS}" "${pattern}"
                          "^tests/(platform|fixtures/platform_own_headers)/")
if(count EQUAL 0)
  message(FATAL_ERROR "No source read under ${SOURCE_DIR}")
endif()
if(refused)
  message(FATAL_ERROR "The platform layer's own headers are included outside it:${refused}")
endif()
message(STATUS "${count} sources include none of the platform layer's own headers")
