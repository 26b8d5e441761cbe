# `make macos` and `make macos-tests` on a Mac say that they cross-build on
# Debian and what the Mac does instead, before they set up anything (the
# set-up would run apt-get and dpkg-query there). The Mac is made with a fake
# uname answering "Darwin"; a fake bash records any script make would start.
#   -DSOURCE_DIR=<project> -DBINARY_DIR=<folder for the fake tools>
file(REMOVE_RECURSE ${BINARY_DIR})
file(MAKE_DIRECTORY ${BINARY_DIR}/bin)
file(WRITE ${BINARY_DIR}/bin/uname "#!/bin/sh\necho Darwin\n")
file(WRITE ${BINARY_DIR}/bin/bash "#!/bin/sh\necho \"bash started: $*\" >> ${BINARY_DIR}/started\nexit 1\n")
file(CHMOD ${BINARY_DIR}/bin/uname ${BINARY_DIR}/bin/bash PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(reason_macos "make demo builds for this Mac alone; .*Building on a Mac")
set(reason_macos-tests "make test builds and runs the test programs for this Mac")
foreach(target macos macos-tests)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${BINARY_DIR}/bin:$ENV{PATH}"
                          make -C ${SOURCE_DIR} --no-print-directory ${target} VENV=${BINARY_DIR}/venv
                          MACOS_DIR=${BINARY_DIR}/build-macos
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(EXISTS ${BINARY_DIR}/started)
    file(READ ${BINARY_DIR}/started started)
    message(FATAL_ERROR "make ${target} on a Mac started ${started}")
  endif()
  if(status EQUAL 0 OR NOT output MATCHES "make ${target} cross-builds on Debian [^\n]*on a Mac, ${reason_${target}}")
    message(FATAL_ERROR "make ${target} on a Mac answered ${status}: ${output}")
  endif()
  message("make ${target} on a Mac: ${output}")
endforeach()
file(REMOVE_RECURSE ${BINARY_DIR})
