# Compiles a C host (C99) and a C++ host (C++17), warnings as errors, against
# the headers a host is given and nothing else of the tree: either a copy of
# the headers LIST names (interface/api/headers.txt: paths below the tree
# ROOT, those of Apple's systems too), laid out below WORK as the install
# rule lays them out, or an installed include folder INCLUDE. The hosts are
# copied into WORK too, so that no folder of the tree is searched. With
# PLUGINS (a folder of Shipped*Plugin.cpp sources), each plugin is built
# against the same headers too and linked with PLUGIN_LINK_FLAGS.
#   cmake -DCC=<C compiler> -DCXX=<C++ compiler> -DC_HOST=<file.c> -DCXX_HOST=<file.cpp> -DWORK=<folder>
#         (-DROOT=<tree> -DLIST=<headers.txt> | -DINCLUDE=<prefix>/include)
#         [-DFLAGS=<flags of both compilers, space-separated>]
#         [-DPLUGINS=<folder> -DPLUGIN_LINK_FLAGS=<flags>] -P CompileShippedHeaders.cmake
file(REMOVE_RECURSE ${WORK})
if(NOT INCLUDE)
  set(INCLUDE ${WORK}/include)
  file(STRINGS ${LIST} headers)
  foreach(header IN LISTS headers)
    string(REGEX REPLACE "^apple " "" header "${header}")
    get_filename_component(folder ${header} DIRECTORY)
    file(COPY ${ROOT}/${header} DESTINATION ${INCLUDE}/${folder})
  endforeach()
endif()
file(COPY ${C_HOST} ${CXX_HOST} DESTINATION ${WORK}/hosts)
get_filename_component(c_host ${C_HOST} NAME)
get_filename_component(cxx_host ${CXX_HOST} NAME)
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
set(builds c-host c++-host)
if(PLUGINS)
  file(COPY ${PLUGINS}/ DESTINATION ${WORK}/plugins)
  file(GLOB plugins RELATIVE ${WORK}/plugins ${WORK}/plugins/Shipped*Plugin.cpp)
  list(APPEND builds ${plugins})
  separate_arguments(plugin_link_flags UNIX_COMMAND "${PLUGIN_LINK_FLAGS}")
endif()
foreach(build IN LISTS builds)
  if(build STREQUAL "c-host")
    set(command ${CC} -std=c99 ${flags} ${WORK}/hosts/${c_host} -c -o ${WORK}/C-host.o)
  elseif(build STREQUAL "c++-host")
    set(command ${CXX} -std=c++17 ${flags} ${WORK}/hosts/${cxx_host} -c -o ${WORK}/CXX-host.o)
  else()
    set(command ${CXX} -std=c++17 ${flags} ${WORK}/plugins/${build} -c -o ${WORK}/${build}.o)
  endif()
  execute_process(COMMAND ${command} -Wall -Wextra -Wpedantic -Werror -I${INCLUDE}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(status EQUAL 0 AND build MATCHES "Plugin")
    execute_process(COMMAND ${CXX} ${flags} ${WORK}/${build}.o ${plugin_link_flags} -o ${WORK}/${build}.library
                    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${build} does not build against ${INCLUDE} alone:\n${output}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
