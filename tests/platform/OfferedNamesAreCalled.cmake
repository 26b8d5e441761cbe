# The test "platform_offers_what_the_library_calls": each name a public header
# of the platform layer declares at namespace level (a function, a class, a
# type, a constant) is named by the library's code outside the layer, its
# comments aside. A call that only the layer makes belongs in one of its own
# headers (PlatformOwnHeaders.cmake) or in the anonymous namespace of the one
# file that makes it, and one that nothing calls is not offered; the calls a
# test watches and fails are the tests' seam (CallObserver.h). A class's
# members are the class's callers' to judge.
#   cmake -DSOURCE_DIR=<project root> [-DDIRS=<library folders under it>] -P OfferedNamesAreCalled.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/PlatformOwnHeaders.cmake)
if(NOT DIRS)
  set(DIRS inputfile outputfile interface attitude fdmath YRK host tools examples text)
endif()
# The type of the rule Folder::open is handed: its callers hand it a
# function, which names no type.
set(named_by_their_use LinkRefused)

set(identifier "[A-Za-z_][A-Za-z0-9_]*")
# Every identifier the library's sources name outside comments.
set(named "")
set(read 0)
foreach(dir IN LISTS DIRS)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false "${SOURCE_DIR}/${dir}/*.h" "${SOURCE_DIR}/${dir}/*.cpp"
       "${SOURCE_DIR}/${dir}/*.c" "${SOURCE_DIR}/${dir}/*.inc")
  foreach(source IN LISTS sources)
    math(EXPR read "${read} + 1")
    file(READ "${source}" text)
    string(REGEX REPLACE "//[^\n]*" "" text "${text}")
    string(REGEX MATCHALL "${identifier}" tokens "${text}")
    list(REMOVE_DUPLICATES tokens)
    list(APPEND named ${tokens})
  endforeach()
endforeach()
if(read EQUAL 0)
  message(FATAL_ERROR "No library source read under ${SOURCE_DIR}")
endif()
list(REMOVE_DUPLICATES named)

file(GLOB headers LIST_DIRECTORIES false "${SOURCE_DIR}/platform/*.h")
set(offered 0)
set(uncalled "")
foreach(header IN LISTS headers)
  get_filename_component(name "${header}" NAME)
  if(name IN_LIST qent_platform_own_headers OR name IN_LIST qent_platform_test_seam_headers)
    continue()
  endif()
  # The header's declarations at namespace level: members and bodies are
  # indented, comments and preprocessor lines are no declarations.
  file(STRINGS "${header}" lines REGEX "^[A-Za-z_]")
  set(declared "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^(class|struct|enum class|enum) (${identifier}) *([:{].*)?$")
      list(APPEND declared "${CMAKE_MATCH_2}")
    elseif(line MATCHES "^using (${identifier}) =")
      list(APPEND declared "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^constexpr [^=]* (${identifier}) =")
      list(APPEND declared "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[A-Za-z_][A-Za-z0-9_:<>,*& ]*[ *&](${identifier})\\(")
      list(APPEND declared "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES declared)
  foreach(entry IN LISTS declared)
    math(EXPR offered "${offered} + 1")
    if(NOT entry IN_LIST named AND NOT entry IN_LIST named_by_their_use)
      string(APPEND uncalled "\n  platform/${name}: ${entry}")
    endif()
  endforeach()
endforeach()
if(offered EQUAL 0)
  message(FATAL_ERROR "No declaration read in ${SOURCE_DIR}/platform")
endif()
if(uncalled)
  message(FATAL_ERROR "The platform layer offers what no code outside it calls:${uncalled}")
endif()
message(STATUS "${offered} names the platform layer offers, each called outside it (${read} sources read)")
