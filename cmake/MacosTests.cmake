# The test programs of an Apple build (a Mac's, or `make macos-tests`, which
# compiles and links them for arm64 here and runs none).
#
# The library and the toolkit are in bin/ (@loader_path their run path), the
# test programs in the build folders of their tests: each test program also
# looks in bin/, so that it loads the libqent-if.dylib and libcspice.dylib
# it links wherever its own folder is. Only the test programs have this run
# path, which names a folder of the build machine: nothing shipped does.
set(CMAKE_INSTALL_RPATH "@loader_path;${PROJECT_BINARY_DIR}/bin")

# A cross build cannot start a test program to list its cases: CTest lists
# them when it runs (on a Mac), not the build.
if(CMAKE_CROSSCOMPILING)
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()
