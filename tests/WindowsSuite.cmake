# The folders the whole suite adds to the Windows run (QENT_WINDOWS_FULL_SUITE;
# the labels of the cases that cannot run under wine are listed in
# tests/WindowsTests.cmake).
list(APPEND QENT_WINDOWS_TEST_DIRS
     YRK/YRK/SOURCE/INPUT_READER YRK/YRK/SOURCE/POINTING_HANDLER YRK/YRK/SOURCE/TIMELINE_EXECUTOR
     YRK/YRKNG/src/Events YRK/YRKNG/src/Parsers YRK/YRKNG/src/PluginApi attitude/events attitude/extevents attitude/hix
     attitude/model attitude/pointing attitude/timeline fdmath text/xmltext interface/engines/attitude interface/planmanager)

# The next-generation engine's areas
list(APPEND QENT_WINDOWS_TEST_DIRS YRK/YRKNG/src/CommandGeneration YRK/YRKNG/src/Common YRK/YRKNG/src/OutputWriters
     YRK/YRKNG/src/PlanningPeriods)
qent_windows_label(test_yrkng_output_writers needs_linux_python
                   "EventWriterTest.TextsAreEscapedAndNamesThatWouldSpoilTheFileAreLeftOut")
set(yrkng_read_back JsonTimelineWriterTest.ATimelineWrittenAsJsonReadsBackAsTheTimelineItCameFrom
                    JsonTimelineWriterTest.ExtraFieldsAndEventTimesSurviveAJsonRoundTrip
                    JsonTimelineWriterTest.TheDocumentCarriesTheConfigurationAndOneMemberPerProfileTime
                    JsonTimelineWriterTest.TheModeOfAnActionStatementSurvivesARoundTrip
                    JsonTimelineWriterTest.ThePrimeFlagOfObservationsIsWrittenAndReadBack
                    JsonTimelineWriterTest.InvalidUtf8IsReplacedAndReportedSoTheFileStaysJson
                    TimelineWriterTest.AWrittenTimelineReadsBackAsTheTimelineItCameFrom
                    TimelineWriterTest.ControlCharactersAndInvalidUtf8LeaveTheDocumentWellFormed)
list(JOIN yrkng_read_back ":" yrkng_read_back)
qent_windows_label(test_yrkng_timeline_writers needs_linux_python "${yrkng_read_back}")
qent_windows_label(test_yrkng_planningperiods posix_only
                   "DefinitionFileTest.AFifoIsNoFileAndNothingWaitsForIt:PeriodGenerationTest.AFifoAsMappingFileIsNotOpened")

# The cases of those programs that cannot run under wine.
qent_windows_label(test_text_xmltext needs_linux_python
                   "XmlText.ADocumentOfReplacedTextsIsWellFormedForOutsideReaders:XmlText.AsciiEscapingKeepsEveryCharacterUnambiguously")
qent_windows_label(test_attitude_timeline needs_linux_python "TimelineWriterTest.HostileHeaderTextsLeaveTheDocumentWellFormed")
qent_windows_label(test_fdmath long_is_64_bits
                   "MatrixAccess.EmptyMatrixColumnReportShowsWrappedMaximum:Integers/ValueText.WritesUnderTheCode/unsignedLong_4294967295:Integers/ValueText.WritesUnderTheCode/long_minus1_X")
qent_windows_label(test_interface_engines_attitude removes_open_file
                   "AttitudeEngine.AnEngineWhoseInitFailedRefusesEveryTimelineOperation")
qent_windows_label(test_interface_engines_attitude no_full_device "AttitudeEngine.StepsAndWritesTheTimelinesAttitude")
qent_windows_label(test_yrkng_events timing_bound
                   "DerivedEventsTest.LongStatementsAreReadOrRefusedInTimeProportionalToTheirLength")
qent_windows_label(test_interface_planmanager no_full_device "OutputFiles.AFailedPtrWriteIsNoGeneratedFile")

# The attitude module's generation, toolkit and XML; time and environment
list(APPEND QENT_WINDOWS_TEST_DIRS attitude/generation attitude/spice attitude/xml interface/time
     interface/engines/environment)
qent_windows_label(test_attitude_generation posix_only
                   "ReactionWheelsTest.AWheelMomentumLogCutByTheDeviceIsReportedAsAWriteFailure")
qent_windows_label(test_attitude_spice posix_only
                   "SPICEAttitudeDataTest.AKernelIsReplacedOnlyWhole:SPICEAttitudeDataTest.ACompleteKernelReplacesTheOldOne:SPICEAttitudeDataTest.ALinkToAPathTooLongForTheToolkitIsRefused")
qent_windows_label(test_attitude_spice needs_linux_python
                   "SPICEAttitudeDataTest.RotationJumpsAreNotInterpolatedAcross:SPICEAttitudeDataTest.CommentAreaEscapesWhatIsNotAscii:SPICEAttitudeDataTest.AWingAtItsLimitIsNeverReadBeyondIt:SPICEAttitudeDataTest.AKernelEndingWithANameRecordIsWhole")

# The project's tooling: documentation, examples, fuzz replays, scripts
list(APPEND QENT_WINDOWS_TEST_DIRS docs examples fuzz scripts)
qent_windows_label(test_examples needs_linux_python
                   "DemoHost.TheOneShotAndTheSteppedRunKeepLogsOfTheirOwn:DemoHost.APipeClosedByItsReaderStopsThePrintingNotTheRun:DemoOutputs.*:BookingRun.*:DemoStepSizes.TheUnitKernels*:DemoStepSizes.TheAntennaKernel*:Samplings/DemoShortSlews.*:PeriodEndRun.AnActionAcrossTheEndHasOneVerdictAtEveryStepOneShot:PeriodEndRun.TimesOffTheGridTakeEffectAtTheFirstStepAtOrAfterThem:PlannedTimesRun.EveryRunCallAndRepetitionTakesEffectAtItsPlannedTime:ModuleStateRun.*:ShortActionRun.*:StateSwitchRun.ARunCutByASwitchOrByThePeriodsEndBooksNothing:StateSwitchRun.ARunPlannedToEndInsideThePeriodStoresTheSameAtEveryStep:StateSwitchRun.TheReportsAndTheLogNameTheVersionTheLibraryAnswers")
qent_windows_label(test_examples posix_only "*DemoFifo.*:*DemoHostUnderAFileSizeLimit.*")
qent_windows_label(test_scripts linux_setup_script "SetupScript.*")

# The procedural engine's readers and writers
list(APPEND QENT_WINDOWS_TEST_DIRS
     YRK/YRK/SOURCE/MDB_HANDLER YRK/YRK/SOURCE/OUTPUT_WRITER YRK/YRK/SOURCE/CONFIG_READER
     YRK/YRK/SOURCE/DESCRIPTION_READER YRK/YRK/SOURCE/EVENT_HANDLER)
qent_windows_label(test_yrk_event_handler no_full_device "DriverTest.AnOutputFileTheDeviceCannotHoldFailsWhenClosed")
qent_windows_label(test_yrk_output_writer no_full_device "ReportFilesTest.FilesThatCannotBeWrittenAreReported")
qent_windows_label(test_yrk_mdb_handler no_full_device
                   "SequencePairTest.AFileThatCannotBeWrittenKeepsTheEarlierPair:EDFGeneratorTest.AFullDiskIsAnErrorNotASilentlyCutFile:ITLPTRGeneratorTest.AFileCutByAFullDiskIsAnError:PIORGeneratorTest.AFullDiskIsAnError:SequenceParametersTest.AFullDiskIsAnErrorNotASilentlyCutFile")

# The library's exports, outputs, reports and experiment engine
list(APPEND QENT_WINDOWS_TEST_DIRS interface/api interface/outputs interface/reporting interface/engines/experiment)
qent_windows_label(test_interface_api needs_linux_python
                   "AttitudeRun.*:OutputRefusals.TheSpiceErrorFileHoldsTheToolkitsErrorsOfTheRun")
qent_windows_label(test_interface_api posix_only
                   "OutputFailures.AFailedOrKilledRunLeavesThePreviousOutputs:OutputFailures.AFileSizeLimitFailsTheOutputsThatReachIt:OutputFailures.AKernelThatCannotBeWrittenLeavesTheNextKernelsTheirOwnReason:OutputFailures.AReadOnlyFolderGivesTheReasonForEachOutput")
qent_windows_label(test_interface_api posix_only
                   "OutputRefusals.AnOutputLinkedToAnInputOrAnotherOutputIsRefusedBeforeAnythingIsWritten:OutputRefusals.TheExportRefusesALinkToAnInput:OutputRefusals.APreviousOutputTheRunMayNotWriteAndALoopOfLinksFailTheRun")
qent_windows_label(test_interface_api_sequences posix_only "EveryKind/BrokenRunThenGoodRun.*/KernelIsAFifo")
qent_windows_label(test_interface_store_results needs_linux_python "StoreResults.*")
qent_windows_label(test_interface_reporting posix_only "ReportHandlerTest.ACutLogLeavesThePreviousOne")
qent_windows_label(test_interface_outputs needs_linux_python "DecimalNumber.ReadsEveryNumberAsACorrectlyRoundedReaderDoes")
qent_windows_label(test_interface_experiment_engine posix_only
                   "FacadeSession.AFifoInPlaceOfAnInputIsRefusedByItsReaderWithoutBlocking")
qent_windows_label(test_interface_experiment_engine needs_linux_python "TwoEngineRun.ARunStoppedByAnExceptionWritesItsLog")
