# Compiles a C host (C99) and a C++ host (C++17), warnings as errors, against
# the headers a host is given and nothing else of the tree: either a copy of
# the headers LIST names (paths below the tree ROOT), laid out below WORK as
# the install rule lays them out, or an installed include folder INCLUDE.
# The hosts are copied into WORK too, so that no folder of the tree is
# searched.
#   cmake -DCC=<C compiler> -DCXX=<C++ compiler> -DC_HOST=<file.c> -DCXX_HOST=<file.cpp> -DWORK=<folder>
#         (-DROOT=<tree> -DLIST=<headers-macos.txt> | -DINCLUDE=<prefix>/include)
#         [-DFLAGS=<flags of both compilers, space-separated>] -P CompileShippedHeaders.cmake
file(REMOVE_RECURSE ${WORK})
if(NOT INCLUDE)
  set(INCLUDE ${WORK}/include)
  file(STRINGS ${LIST} headers)
  foreach(header IN LISTS headers)
    get_filename_component(folder ${header} DIRECTORY)
    file(COPY ${ROOT}/${header} DESTINATION ${INCLUDE}/${folder})
  endforeach()
endif()
file(COPY ${C_HOST} ${CXX_HOST} DESTINATION ${WORK}/hosts)
get_filename_component(c_host ${C_HOST} NAME)
get_filename_component(cxx_host ${CXX_HOST} NAME)
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
foreach(language C CXX)
  if(language STREQUAL C)
    set(command ${CC} -std=c99 ${flags} ${WORK}/hosts/${c_host})
  else()
    set(command ${CXX} -std=c++17 ${flags} ${WORK}/hosts/${cxx_host})
  endif()
  execute_process(COMMAND ${command} -Wall -Wextra -Wpedantic -Werror -I${INCLUDE} -c -o ${WORK}/${language}-host.o
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${language} host does not compile against ${INCLUDE} alone:\n${output}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
