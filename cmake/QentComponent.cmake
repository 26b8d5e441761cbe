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

# qent_component(<target> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library linked into libqent-if; its directory is on the include path
# of its dependants, and the project root too (headers are included as
# "fdmath/Vector3.h", "interface/reporting/ReportHandler.h", ...).
function(qent_component name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${QENT_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY QENT_COMPONENTS ${name})
endfunction()

# qent_test(<target> SOURCES ... DEPS ... [ENVIRONMENT VAR=value]): a GoogleTest
# program registered with CTest, its tests run with the variable set.
# Tests run from the build's test directory; fixtures are reached through
# QENT_FIXTURES_DIR.
function(qent_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${QENT_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    QENT_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} qent_test_support GTest::gtest GTest::gtest_main)
  set(properties TIMEOUT 300)
  if(QENT_SANITIZE)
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
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
