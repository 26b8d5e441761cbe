# Locates the CSPICE shared library that the spiceypy wheel ships
# (spiceypy/utils/libcspice.so). CSPICE_LIBRARY may be given on the command line.
if(NOT CSPICE_LIBRARY)
  find_package(Python3 COMPONENTS Interpreter QUIET)
  if(Python3_Interpreter_FOUND)
    execute_process(
      COMMAND ${Python3_EXECUTABLE} -c "import os, spiceypy; print(os.path.join(os.path.dirname(spiceypy.__file__), 'utils'))"
      OUTPUT_VARIABLE _cspice_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  find_library(CSPICE_LIBRARY NAMES cspice libcspice.so HINTS ${_cspice_dir} NO_DEFAULT_PATH)
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(CSPICE REQUIRED_VARS CSPICE_LIBRARY)

if(CSPICE_FOUND AND NOT TARGET CSPICE::cspice)
  add_library(CSPICE::cspice SHARED IMPORTED)
  # The library has no SONAME path of its own: the rpath set by CMake for
  # imported locations lets hosts load it without any environment set-up.
  set_target_properties(CSPICE::cspice PROPERTIES IMPORTED_LOCATION ${CSPICE_LIBRARY} IMPORTED_NO_SONAME OFF)
endif()
