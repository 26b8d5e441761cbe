# The test programs of the Windows build, run under wine by ctest in the
# Windows build folder (`make windows`). Only the folders whose code has a
# Windows form are built: the platform layer of the file calls, the
# engine's file utilities and output streams over it, the run's file
# identities, the plugin
# loader and the plugin interfaces over it, the attitude module's file
# utilities (the canonical path), the toolkit's file checks and the kernel
# tool's writers. The other
# programs lean on POSIX throughout (fork, signals, FIFOs, setenv, symbolic
# links, /dev/null, paths written with '/', the outside readers, which wine
# cannot start) and are left out; the README lists them. The demo through qent-if.dll is compared with the Linux demo by
# `make windows` itself (examples/compare-windows-demo.sh).
add_library(qent_test_support STATIC support/ChildProcessWindows.cpp support/CsvReader.cpp support/FifoWindows.cpp
                                     support/OutsideReadersWindows.cpp support/TempDir.cpp support/TestNames.cpp
                                     support/TextFiles.cpp)
target_include_directories(qent_test_support PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(qent_test_support PRIVATE ${QENT_WARNINGS})
target_compile_definitions(qent_test_support PRIVATE QENT_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")

set(QENT_WINDOWS_TEST_DIRS outputfile YRK/YRK/SOURCE/YRK_GLOBAL YRK/YRKNG/src/Core YRK/YRKNG/src/PluginApiImpl
                           interface/session attitude/config attitude/toolkit tools/kernels host)
# The test doubles those programs name.
list(APPEND QENT_WINDOWS_TEST_DIRS YRK/support YRK/YRKNG/support)

# `make windows-suite` (its own build folder): more of the suite built for
# Windows and run under wine. The cases that cannot run there carry a label
# that says why, and the run leaves those labels out (ctest -LE).
option(QENT_WINDOWS_FULL_SUITE "Build more of the test suite for Windows (make windows-suite)" OFF)

# qent_windows_label(<program> <label> <gtest filter>): the program's cases the
# filter names carry the label in the Windows build. Called before the
# program's folder is added.
function(qent_windows_label program label cases)
  set_property(GLOBAL APPEND PROPERTY QENT_WINDOWS_LABELS_${program} "${label}=${cases}")
endfunction()

if(QENT_WINDOWS_FULL_SUITE)
  include(WindowsSuite.cmake)
endif()

foreach(dir IN LISTS QENT_WINDOWS_TEST_DIRS)
  add_subdirectory(${dir})
endforeach()
if(QENT_WINDOWS_FULL_SUITE)
  qent_windows_suite_links()
endif()

add_test(NAME ctest_names_are_readable
         COMMAND ${CMAKE_COMMAND} -DTESTS_DIR=${CMAKE_CURRENT_BINARY_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/CheckTestNames.cmake)
