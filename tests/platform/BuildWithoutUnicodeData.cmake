# A build needs no Unicode file of the machine's (a Mac has none of
# Debian's): a fresh configure of the project, and a build of the part that
# holds the Unicode tables, read nothing under the folder Debian's
# unicode-data fills. The configure's own inputs and every rule are in the
# build files and the cache; the headers each object read in the build's
# dependency log.
#   -DSOURCE_DIR=<project> -DBINARY_DIR=<build folder, made afresh>
#   -DGENERATOR=<CMake generator> -DMAKE_PROGRAM=<its build program> -DPYTHON=<the project's interpreter>
set(unicode_dir /usr/share/unicode)
file(REMOVE_RECURSE ${BINARY_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G ${GENERATOR}
                        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQENT_BUILD_TESTS=OFF -DQENT_PYTHON=${PYTHON}
                OUTPUT_QUIET RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the configure in ${BINARY_DIR} failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target qent_platform
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the build of qent_platform failed:\n${output}")
endif()
set(dependencies "")
if(GENERATOR STREQUAL "Ninja")
  execute_process(COMMAND ${MAKE_PROGRAM} -C ${BINARY_DIR} -t deps OUTPUT_VARIABLE dependencies)
endif()
file(GLOB build_files ${BINARY_DIR}/*.ninja ${BINARY_DIR}/CMakeCache.txt)
foreach(file IN LISTS build_files)
  file(READ ${file} text)
  string(APPEND dependencies "${text}")
endforeach()
string(FIND "${dependencies}" "${unicode_dir}" found)
if(NOT found EQUAL -1)
  string(SUBSTRING "${dependencies}" ${found} 120 named)
  message(FATAL_ERROR "the build reads the machine's Unicode data: ${named}")
endif()
file(REMOVE_RECURSE ${BINARY_DIR})
message("built without ${unicode_dir}")
