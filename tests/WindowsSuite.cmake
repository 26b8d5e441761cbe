# The folders `make windows-suite` adds to the Windows run, and the labels of
# the cases in them that cannot run under wine:
#   needs_linux_python  reads a written file back with the outside readers
#                       (Python), which a Windows program cannot start
#   posix_only          a fault or facility POSIX has and Windows has not
#                       (FIFOs, file modes, symbolic links to devices, signals)
#   linux_paths         compares with a text whose path is joined with '/' where
#                       the program writes the Windows separator
#   removes_open_file   removes a file the program holds open, which Windows
#                       refuses (a kernel the toolkit keeps loaded)
#   long_is_64_bits     `long` is 32 bits on Windows: the texts of a 64-bit long
#                       differ there
#   timing_bound        compares measured times, which wine's start-up and a
#                       machine shared by parallel tests stretch
list(APPEND QENT_WINDOWS_TEST_DIRS
     YRK/YRK/SOURCE/INPUT_READER YRK/YRK/SOURCE/POINTING_HANDLER YRK/YRK/SOURCE/TIMELINE_EXECUTOR
     YRK/YRKNG/src/Events YRK/YRKNG/src/Parsers YRK/YRKNG/src/PluginApi attitude/events attitude/extevents attitude/hix
     attitude/pointing attitude/timeline attitude/xmltext fdmath interface/engines/attitude interface/planmanager)

# The cases of those programs that cannot run under wine.
qent_windows_label(test_attitude_xmltext needs_linux_python "XmlText.ADocumentOfReplacedTextsIsWellFormedForOutsideReaders")
qent_windows_label(test_attitude_timeline needs_linux_python "TimelineWriterTest.HostileHeaderTextsLeaveTheDocumentWellFormed")
qent_windows_label(test_fdmath long_is_64_bits
                   "MatrixAccess.EmptyMatrixColumnReportShowsWrappedMaximum:Integers/ValueText.WritesUnderTheCode/unsignedLong_4294967295:Integers/ValueText.WritesUnderTheCode/long_minus1_X")
qent_windows_label(test_interface_engines_attitude linux_paths
                   "AttitudeInputs/InputFileMessages.NameTheFileAndReportAFaultOnce/*:AttitudeInputs/BrokenKernels.AreNamedWithTheToolkitsCause/MetaKernelOfNoise")
qent_windows_label(test_interface_engines_attitude removes_open_file
                   "AttitudeEngine.AnEngineWhoseInitFailedRefusesEveryTimelineOperation")
qent_windows_label(test_interface_engines_attitude posix_only "AttitudeEngine.StepsAndWritesTheTimelinesAttitude")
qent_windows_label(test_yrk_input_reader linux_paths "FileReaderTest.WholeFilesGoToTheirHooksAndAnUnsetHookIsAnError")
qent_windows_label(test_yrkng_events timing_bound
                   "DerivedEventsTest.LongStatementsAreReadOrRefusedInTimeProportionalToTheirLength")
qent_windows_label(test_interface_planmanager linux_paths
                   "OutputFiles.DefaultParametersAreDebugLinesAndFailuresAreReported:OutputFiles.CheckedPathsAndThePowerFile")

# The library's exports, outputs, reports and experiment engine
list(APPEND QENT_WINDOWS_TEST_DIRS interface/api interface/outputs interface/reporting interface/engines/experiment)
qent_windows_label(test_interface_api needs_linux_python "AttitudeRun.*")
qent_windows_label(test_interface_api posix_only
                   "OutputFailures.AFailedOrKilledRunLeavesThePreviousOutputs:OutputFailures.AFileSizeLimitFailsTheOutputsThatReachIt:OutputFailures.AKernelThatCannotBeWrittenLeavesTheNextKernelsTheirOwnReason:OutputFailures.AReadOnlyFolderGivesTheReasonForEachOutput")
qent_windows_label(test_interface_api posix_only
                   "OutputRefusals.AnOutputThatIsAnInputOrAnotherOutputIsRefusedBeforeAnythingIsWritten:OutputRefusals.TheExportRefusesAnInputAnOutputOrOneFileGivenTwice:OutputRefusals.APreviousOutputTheRunMayNotWriteAndALoopOfLinksFailTheRun")
qent_windows_label(test_interface_api linux_paths
                   "OutputRefusals.AReportOrAFileAnInputIncludesJoinsTheCheck:OutputRefusals.TheJsonLogAndTheExportRefuseTheRunsFiles")
qent_windows_label(test_interface_api_sequences posix_only "EveryKind/BrokenRunThenGoodRun.*/KernelIsAFifo")
qent_windows_label(test_interface_store_results needs_linux_python "StoreResults.*")
qent_windows_label(test_interface_reporting posix_only "ReportHandlerTest.ACutLogLeavesThePreviousOne")
qent_windows_label(test_interface_experiment_engine posix_only
                   "FacadeSession.AFifoInPlaceOfAnInputIsRefusedByItsReaderWithoutBlocking")
qent_windows_label(test_interface_experiment_engine needs_linux_python "TwoEngineRun.ARunStoppedByAnExceptionWritesItsLog")

# The parts the Windows link asks for, which the Linux link drops with the
# unreferenced code that calls them: the toolkit wrapper's decomposition.
function(qent_windows_suite_links)
  foreach(program test_attitude_events test_attitude_hix test_attitude_pointing test_attitude_timeline
                  test_interface_engines_attitude)
    target_link_libraries(${program} PRIVATE qent_fdmath_optwrap)
  endforeach()
  target_link_libraries(test_yrkng_events PRIVATE qent_double_yrk_executor)
  foreach(program test_interface_outputs test_interface_reporting)
    target_link_libraries(${program} PRIVATE qent_fdmath_optwrap)
  endforeach()
  target_link_libraries(test_yrkng_parsers PRIVATE qent_double_yrk_evf_writer qent_double_yrk_executor)
endfunction()
