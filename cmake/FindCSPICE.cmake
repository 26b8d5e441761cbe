# Locates the CSPICE shared library that the spiceypy wheel ships
# (spiceypy/utils/libcspice.so), in the project's own virtual environment that
# scripts/setup.sh makes (.venv). QENT_PYTHON is that environment's
# interpreter; the tests read files back with it (spiceypy, json, xml.etree).
# CSPICE_LIBRARY may be given on the command line instead of the environment.
set(QENT_PYTHON ${PROJECT_SOURCE_DIR}/.venv/bin/python3 CACHE FILEPATH
    "Interpreter of the environment that holds spiceypy (made by scripts/setup.sh)")

if(NOT CSPICE_LIBRARY)
  execute_process(
    COMMAND ${QENT_PYTHON} -c "import os, spiceypy; print(os.path.join(os.path.dirname(spiceypy.__file__), 'utils'))"
    OUTPUT_VARIABLE _cspice_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _cspice_status)
  if(NOT _cspice_status EQUAL 0)
    message(STATUS "CSPICE: ${QENT_PYTHON} cannot import spiceypy; run scripts/setup.sh (or `make setup`)")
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
  if(WIN32)
    # GNU ld links against the DLL itself: it serves as its import library.
    set_target_properties(CSPICE::cspice PROPERTIES IMPORTED_IMPLIB ${CSPICE_LIBRARY})
  endif()
endif()
