# Helpers shared by every component and test directory.

set(QENT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wno-unused-parameter)

# Adds every directory below the given roots that holds a CMakeLists.txt.
# Components are leaves: an intermediate directory has no CMakeLists.txt.
function(qent_add_component_dirs base)
  foreach(root IN LISTS ARGN)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${base} ${base}/${root}/CMakeLists.txt)
    list(SORT lists)
    foreach(list_file IN LISTS lists)
      get_filename_component(dir ${list_file} DIRECTORY)
      add_subdirectory(${base}/${dir})
    endforeach()
  endforeach()
endfunction()

# Unity builds: CMake's own (UNITY_BUILD). A component's sources are compiled
# eight at a time in the order the component lists them (a glob's is name
# order), each batch one translation unit that includes
# them, so the heavy headers (the standard library, nlohmann/json, RapidJSON,
# fmt, rapidxml_ns) are parsed and their templates instantiated and optimised
# once per batch instead of once per file: a first build takes half the CPU.
# It is on by default; -DCMAKE_UNITY_BUILD=OFF compiles every file on its own,
# the build for an edit-compile cycle (an edit recompiles its file, not its
# batch) and the check that each file includes and declares what it uses.
# Only the components are batched: test programs, the host and the tools
# compile file by file whatever the switch says.
#
# What a file keeps to itself (an anonymous namespace, a static, a constant, a
# macro) is seen by the files after it in its batch, and may silently change
# what their calls mean. Before a component's batches are compiled,
# check_unity_batches.py refuses any such name that two files of a batch
# define, and any macro a file leaves defined; the build stops there, naming
# both files. A file CMake's SKIP_UNITY_BUILD_INCLUSION keeps out of the
# batches compiles on its own.
if(NOT DEFINED CMAKE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON CACHE BOOL "Compile each component's sources in batches; OFF compiles every file on its own")
endif()
set(QENT_UNITY_BUILD ${CMAKE_UNITY_BUILD})
# A plain variable in place of the cached one: targets other than the
# components start with one translation unit per file (qent_component sets
# its own).
set(CMAKE_UNITY_BUILD OFF)
set(QENT_UNITY_BATCH_SIZE 8)
set(QENT_UNITY_CHECK ${CMAKE_CURRENT_LIST_DIR}/check_unity_batches.py)
find_package(Python3 COMPONENTS Interpreter REQUIRED)

# qent_unity_check(<target> <sources>...): the batches CMake writes for the
# target (CMakeFiles/<target>.dir/Unity/unity_<n>_cxx.cxx) are checked before
# any of them compiles: the stamp is a source of the target.
function(qent_unity_check name)
  set(paths)
  foreach(source IN LISTS ARGN)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_source_file_property(alone ${path} SKIP_UNITY_BUILD_INCLUSION)
    if(path MATCHES "\\.cpp$" AND NOT alone)
      list(APPEND paths ${path})
    endif()
  endforeach()
  list(LENGTH paths count)
  if(count EQUAL 0)
    return()
  endif()
  math(EXPR last "(${count} - 1) / ${QENT_UNITY_BATCH_SIZE}")
  set(batches)
  foreach(index RANGE ${last})
    list(APPEND batches ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${name}.dir/Unity/unity_${index}_cxx.cxx)
  endforeach()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.unity-checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND Python3::Interpreter ${QENT_UNITY_CHECK} ${stamp} ${batches}
    DEPENDS ${QENT_UNITY_CHECK} ${paths}
    COMMENT "Checking the unity batches of ${name}" VERBATIM)
  target_sources(${name} PRIVATE ${stamp})
endfunction()

# qent_component(<target> SOURCES ... [REPLACED_IN_TESTS ...] [DEPS ...] [PRIVATE_DEPS ...])
# A static library linked into libqent-if; its directory is on the include path
# of its dependants, and the project root too (headers are included as
# "fdmath/Vector3.h", "interface/reporting/ReportHandler.h", ...).
# REPLACED_IN_TESTS names sources (also listed in SOURCES) that a test program
# replaces with doubles (qent_test's REPLACES): each compiles on its own,
# outside the batches, so that the component's objects without it exist.
function(qent_component name)
  cmake_parse_arguments(ARG "" "" "SOURCES;REPLACED_IN_TESTS;DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_REPLACED_IN_TESTS)
    set_source_files_properties(${ARG_REPLACED_IN_TESTS} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${QENT_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${QENT_UNITY_BATCH_SIZE}
                                           QENT_REPLACED_IN_TESTS "${ARG_REPLACED_IN_TESTS}")
  if(QENT_UNITY_BUILD)
    qent_unity_check(${name} ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${QENT_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY QENT_COMPONENTS ${name})
endfunction()

# qent_without(<out_var> <test> <component>:<source>...): for each component
# named, a static library of its objects without the given sources (which
# its qent_component lists in REPLACED_IN_TESTS), with the component's usage
# requirements; the names of those libraries in <out_var>.
function(qent_without out_var test)
  set(components)
  foreach(entry IN LISTS ARGN)
    if(NOT entry MATCHES "^([^:]+):(.+)$")
      message(FATAL_ERROR "${test}: REPLACES ${entry}: expected <component>:<source>")
    endif()
    set(component ${CMAKE_MATCH_1})
    set(source ${CMAKE_MATCH_2})
    get_target_property(replaceable ${component} QENT_REPLACED_IN_TESTS)
    if(NOT source IN_LIST replaceable)
      message(FATAL_ERROR "${test} replaces ${source} of ${component}: list it in REPLACED_IN_TESTS of "
                          "${component}'s qent_component, so that it compiles on its own")
    endif()
    list(APPEND components ${component})
    string(REPLACE "." "[.]" pattern ${source})
    list(APPEND excluded_${component} ${pattern})
  endforeach()
  list(REMOVE_DUPLICATES components)
  set(libraries)
  foreach(component IN LISTS components)
    list(JOIN excluded_${component} "|" alternatives)
    set(library ${test}.${component})
    # An object is named <source>.o in its target's folder.
    add_library(${library} STATIC "$<FILTER:$<TARGET_OBJECTS:${component}>,EXCLUDE,/(${alternatives})[.]o>")
    set_target_properties(${library} PROPERTIES LINKER_LANGUAGE CXX)
    target_link_libraries(${library} PUBLIC $<TARGET_PROPERTY:${component},INTERFACE_LINK_LIBRARIES>)
    target_include_directories(${library} PUBLIC $<TARGET_PROPERTY:${component},INTERFACE_INCLUDE_DIRECTORIES>)
    list(APPEND libraries ${library})
  endforeach()
  set(${out_var} ${libraries} PARENT_SCOPE)
endfunction()

# qent_test(<target> SOURCES ... DEPS ... [REPLACES <component>:<source>...]
#           [ENVIRONMENT VAR=value]): a GoogleTest program registered with
# CTest, its tests run with the variable set. Tests run from the build's test
# directory; fixtures are reached through QENT_FIXTURES_DIR.
# A test double of a library function (the program defines the function
# itself) stands in for the whole source file that defines the original: the
# program names it in REPLACES and links the component's objects without it,
# ahead of the components in DEPS. Nothing lets two definitions of a symbol
# link: a double whose original is still linked fails the link.
function(qent_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;REPLACES;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${QENT_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    QENT_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  set(without)
  if(ARG_REPLACES)
    qent_without(without ${name} ${ARG_REPLACES})
  endif()
  target_link_libraries(${name} PRIVATE ${without} ${ARG_DEPS} qent_test_support GTest::gtest GTest::gtest_main)
  set(properties TIMEOUT 300)
  if(QENT_SANITIZE)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SanitizerOptions.cpp)
    # Leaks of third-party code the project cannot release are listed there.
    list(APPEND properties ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitize/lsan.supp")
  endif()
  if(ARG_ENVIRONMENT)
    # A property of its own: the discovered tests' properties cannot carry a
    # list value, so ENVIRONMENT keeps the sanitizer's one variable.
    # (ENVIRONMENT_MODIFICATION needs CMake 3.22 or later.)
    string(REGEX REPLACE "^([^=]*)=" "\\1=set:" modification "${ARG_ENVIRONMENT}")
    list(APPEND properties ENVIRONMENT_MODIFICATION "${modification}")
  endif()
  # Cases of parameterised tests are named by their generators only, never by
  # a print of their values (a dump of their bytes for most types).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${properties})
endfunction()
