# Helpers shared by every component and test directory.

set(QENT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wno-unused-parameter)
# The test programs' own code (their sources, doubles and support) is not
# optimised: the library code they test is its components', optimised as
# shipped, and a test's own calls and checks gain nothing from it, while
# optimising them takes more than half of their compile time. A Debug build
# has none anyway. Nor is their code put in a section per function and
# variable: a test program keeps every section it links, and the sections of
# its own code alone make GNU ld's Windows links some ten times slower.
set(QENT_TEST_CODE_OPTIONS ${QENT_WARNINGS} -O0 -fno-function-sections -fno-data-sections)
# Under wine no debugger ever reads a test program (wine's own is kept from
# starting, cmake/Windows.cmake): the Windows test code has no debug
# information, which would take some 8 % of its compile time.
if(WIN32)
  list(APPEND QENT_TEST_CODE_OPTIONS -g0)
endif()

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
# in batches of UNITY_BUILD_BATCH_SIZE (eight) in the order the component
# lists them (a glob's is name order), each batch one translation unit that
# includes them, so the heavy headers (the standard library, nlohmann/json,
# RapidJSON, fmt, rapidxml_ns) are parsed and their templates instantiated and
# optimised once per batch instead of once per file (docs/DEVELOPING.md gives the
# figures). It is on by default; -DCMAKE_UNITY_BUILD=OFF compiles every file
# on its own, the build for an edit-compile cycle (an edit recompiles its
# file, not its batch) and the one `make compile-alone` checks each file in
# (scripts/check_compile_alone.py). The components, the test programs and the
# test doubles are batched; the host, the tools and the fuzz harness set
# UNITY_BUILD off on their targets (qent_compile_file_by_file).
#
# The batches are the project's own: CMake's GROUP mode compiles together the
# sources of one UNITY_GROUP, which qent_unity_batches sets (in its default
# mode CMake alone decides which files go together). What a file keeps to
# itself (an anonymous namespace, a static, a constant, a macro) is seen by
# the other files of its batch, and may silently change what their calls
# mean. Before a component's batches are compiled, check_unity_batches.py
# refuses any such name that two files of a batch define, and any macro a
# file of a batch leaves defined; the build stops there, naming both files. A
# file CMake's SKIP_UNITY_BUILD_INCLUSION keeps out of the batches compiles on
# its own.
if(NOT DEFINED CMAKE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON CACHE BOOL "Compile each component's sources in batches; OFF compiles every file on its own")
endif()
set(QENT_UNITY_BATCH_SIZE 8)
set(QENT_UNITY_CHECK ${CMAKE_CURRENT_LIST_DIR}/check_unity_batches.py)
find_package(Python3 COMPONENTS Interpreter REQUIRED)

# qent_shipped_program(<target>...): a program that ships with the library.
# On Apple's systems it exports its Mach-O header alone: a program of the
# cross build links zig's C++ runtime, whose operator new and delete are weak
# definitions, and the loader binds the weak references of every other image
# of the process (a plugin, the system's own libraries) to the first image
# that exports one: the program.
function(qent_shipped_program)
  if(APPLE)
    foreach(target IN LISTS ARGN)
      target_link_options(${target} PRIVATE "LINKER:-exported_symbol,__mh_execute_header")
    endforeach()
  endif()
endfunction()

# qent_compile_file_by_file(<target>...): the targets compile each source on
# its own whatever CMAKE_UNITY_BUILD says.
function(qent_compile_file_by_file)
  set_target_properties(${ARGN} PROPERTIES UNITY_BUILD OFF)
endfunction()

# qent_unity_batches(<target>): run at the end of the target's directory, so
# that the sources added there with target_sources are batched and checked
# too. Puts the target's sources, in their order, into batches of its
# UNITY_BUILD_BATCH_SIZE (a UNITY_GROUP each) and makes the check of the
# batches a source of the target, built before any batch compiles.
#
# With CMAKE_UNITY_BUILD off (the build folder of `make compile-alone`) the
# batches are made all the same, not compiled: the sources after the first of
# each batch are the ones that could lean on what an earlier file of theirs
# brought along, and qent_list_batched_sources writes them out for the check.
function(qent_unity_batches name)
  get_target_property(unity ${name} UNITY_BUILD)
  if(NOT unity AND CMAKE_UNITY_BUILD)
    return()
  endif()
  get_target_property(size ${name} UNITY_BUILD_BATCH_SIZE)
  get_target_property(sources ${name} SOURCES)
  set(arguments)
  set(paths)
  set(group 0)
  set(count 0)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_source_file_property(alone ${path} SKIP_UNITY_BUILD_INCLUSION)
    if(NOT path MATCHES "\\.(cpp|cc|cxx)$" OR alone)
      continue()
    endif()
    if(count EQUAL 0)
      list(APPEND arguments --batch)
    endif()
    set_source_files_properties(${path} PROPERTIES UNITY_GROUP ${group})
    if(count GREATER 0)
      set_property(GLOBAL APPEND PROPERTY QENT_BATCHED_LATER_SOURCES ${path})
    endif()
    list(APPEND arguments ${path})
    list(APPEND paths ${path})
    math(EXPR count "${count} + 1")
    if(count EQUAL size)
      math(EXPR group "${group} + 1")
      set(count 0)
    endif()
  endforeach()
  if(NOT paths OR NOT unity)
    return()
  endif()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.unity-checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND Python3::Interpreter ${QENT_UNITY_CHECK} ${stamp} ${arguments}
    DEPENDS ${QENT_UNITY_CHECK} ${paths}
    COMMENT "Checking the unity batches of ${name}" VERBATIM)
  target_sources(${name} PRIVATE ${stamp})
endfunction()

# qent_list_batched_sources(): at the end of the configuration, writes
# batched-later-sources.txt into the build folder: every source that follows
# another in its batch, one a line. A source compiled on its own in the build
# (the first of its batch, one of a target compiled file by file, one kept out
# of the batches) already shows there whether it compiles on its own.
function(qent_list_batched_sources)
  get_property(sources GLOBAL PROPERTY QENT_BATCHED_LATER_SOURCES)
  list(REMOVE_DUPLICATES sources)
  list(JOIN sources "\n" text)
  file(WRITE ${PROJECT_BINARY_DIR}/batched-later-sources.txt "${text}\n")
endfunction()
if(NOT CMAKE_UNITY_BUILD AND CMAKE_CURRENT_SOURCE_DIR STREQUAL CMAKE_SOURCE_DIR)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL qent_list_batched_sources)
endif()

# qent_unity_setup(<target>): the target compiled in the project's checked
# batches (when CMAKE_UNITY_BUILD is on), made at the end of the target's
# directory (qent_unity_directory). GCC warns of a class whose base or member
# has a type of an anonymous namespace when the class is defined in an
# included file (a header's type of another translation unit's namespace); a
# batch includes its sources, whose test fixtures (GoogleTest's TEST_F) are
# such classes of their own translation unit, the batch: not in a batch.
function(qent_unity_setup name)
  set_target_properties(${name} PROPERTIES UNITY_BUILD_MODE GROUP UNITY_BUILD_BATCH_SIZE ${QENT_UNITY_BATCH_SIZE})
  target_compile_options(${name} PRIVATE $<$<AND:$<CXX_COMPILER_ID:GNU>,$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>>:-Wno-subobject-linkage>)
  get_property(targets DIRECTORY PROPERTY QENT_UNITY_TARGETS)
  if(NOT targets)
    cmake_language(DEFER CALL qent_unity_directory)
  endif()
  set_property(DIRECTORY APPEND PROPERTY QENT_UNITY_TARGETS ${name})
endfunction()

# qent_unity_directory(): the batches of every target of the directory. A
# source's batch (its UNITY_GROUP) is a property of the source in its
# directory, not of the target: a source two targets of the directory compile
# (a shared fixture) could be put in a batch of each and end in the last one
# set, which another target's check would not read. Such a source compiles on
# its own in each.
function(qent_unity_directory)
  get_property(targets DIRECTORY PROPERTY QENT_UNITY_TARGETS)
  set(seen)
  set(shared)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    set(own)
    foreach(source IN LISTS sources)
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      list(APPEND own ${path})
    endforeach()
    list(REMOVE_DUPLICATES own)
    foreach(path IN LISTS own)
      if(path IN_LIST seen)
        list(APPEND shared ${path})
      endif()
    endforeach()
    list(APPEND seen ${own})
  endforeach()
  if(shared)
    set_source_files_properties(${shared} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  foreach(target IN LISTS targets)
    qent_unity_batches(${target})
  endforeach()
endfunction()

# Sets a library up as a part of the engine: batched for the unity build, its
# directory and the project root on the include path of its dependants
# ("fdmath/Vector3.h", "interface/reporting/ReportHandler.h", ...).
function(qent_library_setup name)
  qent_unity_setup(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${QENT_WARNINGS})
endfunction()

# qent_component(<target> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library linked into libqent-if.
function(qent_component name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  qent_library_setup(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY QENT_COMPONENTS ${name})
endfunction()

# qent_replaceable(<target> SOURCES ... [DEPS ...]): the part of a component
# that test programs replace with a double (qent_test_double): the functions
# a test stands in for, in files of their own. No component links it, so
# that a test of the code that calls it can link the double instead: each
# program names one of the two. It is an object library: a program that
# links it links all of its definitions, wherever it is named on the link
# line, so that a program naming both the part and its double fails to link
# ("multiple definition of ..."), and one naming neither fails with the
# undefined references. libqent-if and the fuzz targets link every part
# (the global property QENT_REPLACEABLES).
function(qent_replaceable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} OBJECT ${ARG_SOURCES})
  qent_library_setup(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY QENT_REPLACEABLES ${name})
endfunction()

# qent_test_double(<target> SOURCES ... [DEPS ...]): a test double of a
# library part (qent_replaceable) or of a component a test program does not
# link: an object library, so that it reaches only the programs that name it
# and all of its definitions reach them.
function(qent_test_double name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} OBJECT ${ARG_SOURCES})
  qent_unity_setup(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${QENT_TEST_CODE_OPTIONS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# qent_plugin_library(<target>): a library the tests open by plain name, its
# file named as the engine names a plugin's (platform/SharedLibraries.h):
# lib<name>.so on Linux, lib<name>.dylib on Apple's systems (a MODULE library
# of CMake's would be lib<name>.so there), <name>.dll on Windows. The
# loader's tests take their expected names from the same two parts
# (QENT_PLUGIN_FILE_PREFIX, QENT_PLUGIN_FILE_SUFFIX).
if(WIN32)
  set(QENT_PLUGIN_FILE_PREFIX "")
  set(QENT_PLUGIN_FILE_SUFFIX ".dll")
elseif(APPLE)
  set(QENT_PLUGIN_FILE_PREFIX "lib")
  set(QENT_PLUGIN_FILE_SUFFIX ".dylib")
else()
  set(QENT_PLUGIN_FILE_PREFIX "lib")
  set(QENT_PLUGIN_FILE_SUFFIX ".so")
endif()
function(qent_plugin_library name)
  set_target_properties(${name} PROPERTIES PREFIX "${QENT_PLUGIN_FILE_PREFIX}" SUFFIX "${QENT_PLUGIN_FILE_SUFFIX}")
endfunction()

# qent_test(<target> SOURCES ... DEPS ... [ENVIRONMENT VAR=value]): a
# GoogleTest program registered with CTest, its tests run with the variable
# set. Tests run from the build's test directory; fixtures are reached through
# QENT_FIXTURES_DIR. DEPS names the components, the library parts and the
# test doubles (qent_replaceable, qent_test_double) the program links.
function(qent_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;ENVIRONMENT" ${ARGN})
  qent_test_program(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS})
  set(properties TIMEOUT 300)
  # Under wine, whose server every process's opens go through, a loaded
  # machine stretches a case many times (fifteen at a load of 25 on 15
  # cores): the Windows run's budget holds under such a load.
  if(WIN32)
    set(properties TIMEOUT 1200)
  endif()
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
  # On Windows, cases that cannot run there are discovered apart with a label
  # that names why (qent_windows_label, tests/WindowsTests.cmake); the run
  # leaves those labels out.
  # Under wine a listing is tried up to three times (the build's wine-run),
  # each try bounded well below this.
  set(discovery 60)
  if(WIN32)
    set(discovery 500)
  endif()
  get_property(labelled GLOBAL PROPERTY QENT_WINDOWS_LABELS_${name})
  set(others "")
  foreach(entry IN LISTS labelled)
    string(REPLACE "=" ";" entry "${entry}")
    list(GET entry 0 label)
    list(GET entry 1 cases)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT ${discovery} NO_PRETTY_VALUES TEST_FILTER "${cases}"
                         PROPERTIES ${properties} LABELS ${label})
    string(APPEND others "${cases}:")
  endforeach()
  if(others)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT ${discovery} NO_PRETTY_VALUES TEST_FILTER "-${others}"
                         PROPERTIES ${properties})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT ${discovery} NO_PRETTY_VALUES PROPERTIES ${properties})
  endif()
endfunction()

# qent_test_program(<target> [EXCLUDE_FROM_ALL] SOURCES ... DEPS ...): a test
# program built the way every qent_test is, without registering its tests;
# for a program whose build is the test (the probe of duplicate definitions).
# Every compile and link option of the test programs is set here, so that the
# probe is built with them.
function(qent_test_program name)
  cmake_parse_arguments(ARG "EXCLUDE_FROM_ALL" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_EXCLUDE_FROM_ALL)
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  else()
    add_executable(${name} ${ARG_SOURCES})
  endif()
  qent_unity_setup(${name})
  # Linked whole, nothing unreached dropped: a program that links an object
  # links every part that object calls, the parts it runs or not
  # (tests/ReachedParts.cmake), whichever linker and platform.
  set_target_properties(${name} PROPERTIES QENT_KEEP_UNREACHED_CODE ON)
  target_compile_options(${name} PRIVATE ${QENT_TEST_CODE_OPTIONS})
  target_compile_definitions(${name} PRIVATE QENT_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} qent_test_support GTest::gtest GTest::gtest_main)
endfunction()
