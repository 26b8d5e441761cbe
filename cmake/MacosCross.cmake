# The macOS cross build's dependencies (`make macos`, cmake/zig-macos.cmake):
# the folder scripts/setup-macos.sh fills holds the toolkit of spiceypy's
# macOS wheel for each architecture, SQLite's amalgamation and one folder
# entry per header-only library, as the Windows build takes them. A build on
# a Mac finds them with find_package instead (the README's macOS lines).
include(CrossDependencies)
foreach(needed cspice/${QENT_MACOS_ARCH}/libcspice.dylib sqlite/sqlite3.c include/fmt)
  if(NOT EXISTS ${QENT_MACOS_DEPS}/${needed})
    message(FATAL_ERROR "${QENT_MACOS_DEPS}/${needed} missing: run scripts/setup-macos.sh ${QENT_MACOS_DEPS}")
  endif()
endforeach()

# CMake's Apple platform files ask the running macOS its version (sw_vers)
# and give run paths to a link only from 10.5 on: here none answers.
foreach(language C CXX)
  foreach(kind SHARED_LIBRARY SHARED_MODULE EXECUTABLE)
    set(CMAKE_${kind}_RUNTIME_${language}_FLAG "-Wl,-rpath,")
  endforeach()
endforeach()

# No debug information, in the objects or the files: a Mach-O file holds
# none of its own, only a map naming the objects of the build folder (and of
# zig's runtime archives) for Apple's dsymutil to gather, so that the files
# would name this machine's paths on a Mac and give a debugger nothing.
# The line tables are left out (-g0, after the build's -g1), which also
# takes a few per cent off the compile, and the linker leaves the map out
# (-S), also that of zig's runtime archives.
add_compile_options(-g0)
add_link_options(-Wl,-S)

# zig keeps every object it compiles in its own cache (the dependency
# folder's zig-cache), keyed on the sources, the headers and the flags: ccache
# would store each a second time.
unset(CMAKE_C_COMPILER_LAUNCHER)
unset(CMAKE_CXX_COMPILER_LAUNCHER)

set(CSPICE_LIBRARY ${QENT_MACOS_DEPS}/cspice/${QENT_MACOS_ARCH}/libcspice.dylib CACHE FILEPATH "The toolkit's library")

qent_cross_dependencies(${QENT_MACOS_DEPS})
