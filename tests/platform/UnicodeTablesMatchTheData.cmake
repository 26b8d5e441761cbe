# The Unicode tables kept in the sources are the ones the generators write
# from the machine's Unicode data (Debian's unicode-data), where it is
# installed: a table edited by hand, or a generator changed without its
# table written again, fails here. Without the data (a Mac) nothing is
# compared and the test says it was skipped.
#   -DUNICODE_DIR=<folder of CaseFolding.txt, UnicodeData.txt>
#   -DSOURCE_DIR=<project> -DBINARY_DIR=<folder for the written tables>
foreach(file CaseFolding.txt UnicodeData.txt ReadMe.txt)
  if(NOT EXISTS ${UNICODE_DIR}/${file})
    message("skipped: ${UNICODE_DIR}/${file} missing, nothing to compare the tables with")
    return()
  endif()
endforeach()
file(MAKE_DIRECTORY ${BINARY_DIR})
set(generators CaseFoldingTable CASE_FOLDING CaseFolding.txt CanonicalDecompositionTable UNICODE_DATA UnicodeData.txt)
set(failed "")
while(generators)
  list(POP_FRONT generators table variable data)
  execute_process(COMMAND ${CMAKE_COMMAND} -D${variable}=${UNICODE_DIR}/${data} -DOUTPUT=${BINARY_DIR}/${table}.inc
                          -P ${SOURCE_DIR}/cmake/${table}.cmake RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake/${table}.cmake failed on ${UNICODE_DIR}/${data}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE_DIR}/platform/${table}.inc ${BINARY_DIR}/${table}.inc
                  RESULT_VARIABLE different)
  if(different)
    string(APPEND failed "\nplatform/${table}.inc is not what cmake/${table}.cmake writes from ${UNICODE_DIR}/${data}: "
                         "write it again with cmake -D${variable}=${UNICODE_DIR}/${data} "
                         "-DOUTPUT=platform/${table}.inc -P cmake/${table}.cmake")
  endif()
endwhile()
if(failed)
  message(FATAL_ERROR "${failed}")
endif()
message("both tables match ${UNICODE_DIR}")
