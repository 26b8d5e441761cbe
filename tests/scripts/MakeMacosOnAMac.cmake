# `make macos` on a Mac says it cross-builds on Debian and where the Mac's
# way is written, before it sets up anything (the set-up would run apt-get
# and dpkg-query there). The Mac is made with a fake uname answering
# "Darwin"; a fake bash records any script make would start.
#   -DSOURCE_DIR=<project> -DBINARY_DIR=<folder for the fake tools>
file(REMOVE_RECURSE ${BINARY_DIR})
file(MAKE_DIRECTORY ${BINARY_DIR}/bin)
file(WRITE ${BINARY_DIR}/bin/uname "#!/bin/sh\necho Darwin\n")
file(WRITE ${BINARY_DIR}/bin/bash "#!/bin/sh\necho \"bash started: $*\" >> ${BINARY_DIR}/started\nexit 1\n")
file(CHMOD ${BINARY_DIR}/bin/uname ${BINARY_DIR}/bin/bash PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${BINARY_DIR}/bin:$ENV{PATH}"
                        make -C ${SOURCE_DIR} --no-print-directory macos VENV=${BINARY_DIR}/venv
                        MACOS_DIR=${BINARY_DIR}/build-macos
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXISTS ${BINARY_DIR}/started)
  file(READ ${BINARY_DIR}/started started)
  message(FATAL_ERROR "make macos on a Mac started ${started}")
endif()
if(status EQUAL 0 OR NOT output MATCHES "make macos cross-builds on Debian .*Building on a Mac")
  message(FATAL_ERROR "make macos on a Mac answered ${status}: ${output}")
endif()
file(REMOVE_RECURSE ${BINARY_DIR})
message("make macos on a Mac: ${output}")
