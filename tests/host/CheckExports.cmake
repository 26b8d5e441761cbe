# The dynamic symbols each shared library defines, as `nm -D` lists them: the
# Linux library exactly the ten exports of every build, the macOS composition
# those ten and the nine of the macOS build alone. And the code of the two
# subsystems of the macOS build, by one function of each part (the symbol
# table, `nm -C`): all in the composition, none in the Linux library.
#   cmake -DNM=<nm> -DLINUX_LIBRARY=<libqent-if.so> -DMACOS_LIBRARY=<libqent-if-macos.so> -P CheckExports.cmake
set(common qent_close qent_execute qent_executeStep qent_getAppVersion qent_getHixVersion qent_getYrkVersion
           qent_initStep qent_writeFiles qent_writeJsonLog setCallBack)
set(macos_only MDBHandlerDoCrossCheck MDBHandlerGenerateEDF MDBHandlerGenerateITLPTR MDBHandlerGeneratePIOR
               MDBHandlerGeneratePORG MDBHandlerWriteSeqPars MDBHandlerWriteSequences MHRegisterFeedbackHandler
               MHReportFeedback)

function(defined_symbols library result)
  execute_process(COMMAND ${NM} -D --defined-only ${library} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} -D ${library} failed (${status})")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  set(names)
  foreach(line IN LISTS lines)
    # "address type name": the name is the last field.
    string(REGEX REPLACE "^.* " "" name "${line}")
    list(APPEND names ${name})
  endforeach()
  list(SORT names)
  set(${result} ${names} PARENT_SCOPE)
endfunction()

function(expect_exports library)
  set(expected ${ARGN})
  list(SORT expected)
  defined_symbols(${library} actual)
  if(NOT actual STREQUAL expected)
    set(missing ${expected})
    list(REMOVE_ITEM missing ${actual})
    set(extra ${actual})
    list(REMOVE_ITEM extra ${expected})
    message(SEND_ERROR "${library}: exports missing: [${missing}]; exports not expected: [${extra}]")
  else()
    list(LENGTH actual count)
    message(STATUS "${library}: the ${count} expected exports")
  endif()
endfunction()

# Parts of the MDB handler's generators, the planning periods and the output
# CSV subscriber: none is reached by an export of the Linux library, and the
# planning periods and the subscriber by none of the composition's either.
set(macos_code "MHGeneratePORG(" "MHGenerateEDF(" "yrkng::PlanningPeriods::loadPlanningPeriods("
               "yrkng::FileSet::createFileSet(" "sims::OutputCSVSubscriber::onSimulationTimestep(")

function(expect_code library present)
  execute_process(COMMAND ${NM} -C ${library} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} -C ${library} failed (${status})")
  endif()
  foreach(function IN LISTS macos_code)
    string(FIND "${listing}" " ${function}" at)
    if(present AND at EQUAL -1)
      message(SEND_ERROR "${library} lacks ${function}...)")
    elseif(NOT present AND NOT at EQUAL -1)
      message(SEND_ERROR "${library} holds ${function}...)")
    endif()
  endforeach()
endfunction()

expect_exports(${LINUX_LIBRARY} ${common})
expect_exports(${MACOS_LIBRARY} ${common} ${macos_only})
expect_code(${LINUX_LIBRARY} FALSE)
expect_code(${MACOS_LIBRARY} TRUE)
