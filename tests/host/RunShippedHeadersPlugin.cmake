# Builds the plugins of plugins/ from the headers the headers component
# installs and nothing else of the tree (BUILD's install, into WORK), warnings
# as errors, each linked with nothing of the engine's (LINK_FLAGS: a link
# that leaves no symbol undefined), named as the engine names a plugin
# (PLUGIN_PREFIX, PLUGIN_SUFFIX); then runs the session of FIXTURE with the
# host (RUNNER, when given, then HOST), the plugins' folder on the loader's
# search path (SEARCH_VARIABLE: its value the folder, SEARCH_FOLDER_PREFIX
# before it). The experiment plugin, loaded by the definition file, switches
# the camera on for the observation's 15 minutes from 00:11, and both loaded
# plugins say so in the run's log.
#   cmake -DBUILD=<build> -DCXX=<C++ compiler> -DLINK_FLAGS=<flags> -DPLUGINS=<folder of sources>
#         -DPLUGIN_PREFIX=lib -DPLUGIN_SUFFIX=.so -DHOST=<qent-host> [-DRUNNER=<emulator>]
#         -DSEARCH_VARIABLE=LD_LIBRARY_PATH [-DSEARCH_FOLDER_PREFIX=Z:] -DFIXTURE=<folder> -DWORK=<folder>
#         -P RunShippedHeadersPlugin.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --component headers --prefix ${WORK}/prefix
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the headers component of ${BUILD} did not install: ${output}")
endif()
file(COPY ${PLUGINS}/ DESTINATION ${WORK}/sources)
separate_arguments(link_flags UNIX_COMMAND "${LINK_FLAGS}")
file(GLOB sources ${WORK}/sources/Shipped*Plugin.cpp)
foreach(source IN LISTS sources)
  get_filename_component(kind ${source} NAME_WE)
  string(REGEX REPLACE "^Shipped(.*)Plugin$" "\\1" kind ${kind})
  string(TOLOWER ${kind} kind)
  set(plugin ${WORK}/plugins/${PLUGIN_PREFIX}qent_shipped_${kind}${PLUGIN_SUFFIX})
  file(MAKE_DIRECTORY ${WORK}/plugins)
  execute_process(COMMAND ${CXX} -std=c++17 -Wall -Wextra -Wpedantic -Werror -I${WORK}/prefix/include ${source}
                          ${link_flags} -o ${plugin}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${kind} plugin does not build from ${WORK}/prefix/include alone:\n${output}")
  endif()
endforeach()

file(COPY ${FIXTURE}/ DESTINATION ${WORK}/run)
file(MAKE_DIRECTORY ${WORK}/run/out)
execute_process(COMMAND ${CMAKE_COMMAND} -E env "${SEARCH_VARIABLE}=${SEARCH_FOLDER_PREFIX}${WORK}/plugins"
                        ${RUNNER} ${HOST} ${WORK}/run session.json
                WORKING_DIRECTORY ${WORK}/run RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(log "")
if(EXISTS ${WORK}/run/out/log.json)
  file(READ ${WORK}/run/out/log.json log)
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the run with the plugins failed (${status}): ${output}\n${log}")
endif()
foreach(said "imaging plugin v1.0.0r9 registered" "review plugin v1.0.0r13 registered"
             "imaging CAM IMAGING from 01-Mar-2031_00:11:00 for 15 min")
  string(FIND "${log}" "${said}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the run's log does not say \"${said}\":\n${log}")
  endif()
endforeach()
# The camera's power at each minute: on from 00:11 to 00:26 alone.
file(STRINGS ${WORK}/run/out/camera.csv rows REGEX "^2031-")
list(LENGTH rows count)
if(NOT count EQUAL 61)
  message(FATAL_ERROR "camera.csv holds ${count} rows, not the 61 minutes of the hour: ${rows}")
endif()
foreach(row IN LISTS rows)
  string(REGEX MATCH "^2031-03-01T0([01]):([0-9][0-9]):00,(.*)$" matched "${row}")
  math(EXPR minute "${CMAKE_MATCH_1} * 60 + ${CMAKE_MATCH_2}")
  set(expected 0.0)
  if(minute GREATER_EQUAL 11 AND minute LESS 26)
    set(expected 12.000)
  endif()
  if(NOT matched OR NOT CMAKE_MATCH_3 STREQUAL expected)
    message(FATAL_ERROR "camera.csv has \"${row}\", not the power ${expected} of that minute")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
