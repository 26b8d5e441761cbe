# Builds the C host (MdbHandlerCHost.c) with the C compiler as a C99 program,
# warnings as errors, linked with the macOS composition, and runs it.
#   cmake -DCC=<compiler> -DSOURCE=<file.c> -DROOT=<project root> -DLIBRARY=<libqent-if-macos.so>
#         -DPROGRAM=<output> [-DFLAGS=<compiler flags, space-separated>] -P RunCHost.cmake
get_filename_component(folder ${LIBRARY} DIRECTORY)
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
execute_process(COMMAND ${CC} -std=c99 -Wall -Wextra -Wpedantic -Werror ${flags} -I${ROOT} ${SOURCE} -o ${PROGRAM} ${LIBRARY}
                        -Wl,-rpath,${folder}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the C host does not compile:\n${output}")
endif()
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message(STATUS "${output}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the C host failed (${status})")
endif()
