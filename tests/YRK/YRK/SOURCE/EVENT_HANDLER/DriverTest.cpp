#include <cstring>
#include <filesystem>

#include "EventHandlerFixture.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileWriter.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"
#include "outputfile/OutputFile.h"

namespace {

const std::string kEvents =
    "Ref_date: 01-Jan-2031\nStart_time: 00:10:00\nEnd_time: 1_00:00:00\n"
    "Init_value: OCC_START\n00:20:00 OCC_END (COUNT = 1)\n00:30:00 MOM_DUMP\n";

class DriverTest : public EventHandlerFixture {
 protected:
  void SetUp() override {
    EventHandlerFixture::SetUp();
    ASSERT_EQ(loadFixtureDefinitions(), EH_STATE_UNDEFINED) << allLines();
  }
};

TEST_F(DriverTest, InitialisationRunsOnceUntilTheEventsAreCleanedUp) {
  ASSERT_EQ(loadEventText(kEvents), EH_STATE_INITIALISED) << allLines();
  // The initial states are those at the reference date plus the start time.
  EXPECT_EQ(EHCurrentDateTime, timeOf("01-Jan-2031_00:10:00"));
  EXPECT_EQ(itemOf("OCC_START")->currentState, EH_STATE_ACTIVE);
  // A second initialisation is a direct Error (the error state) and reads nothing.
  EXPECT_EQ(loadEventText(kEvents), EH_STATE_ERROR);
  EXPECT_EQ(logger.lines(), (std::vector<std::string>{"EventHandler: Error: Execution state not undefined at init"}));
  EXPECT_EQ(EHNrOfInputEvents, 3);

  // The definitions and state items stay; a new event file may follow.
  EHStateItem_t* occultation = itemOf("OCC_START");
  EventHandlerEventsCleanup();
  EXPECT_EQ(EHExecutionState, EH_STATE_UNDEFINED);
  EXPECT_EQ(EHNrOfInputEvents, 0);
  EXPECT_EQ(occultation->currentState, EH_STATE_INACTIVE);
  EXPECT_EQ(occultation->nrOfOccurrences, 0);
  EXPECT_EQ(itemOf("OCC_START"), occultation);
  EXPECT_EQ(loadEventText(kEvents), EH_STATE_INITIALISED);
  EXPECT_EQ(occultation->nrOfOccurrences, 1);
}

TEST_F(DriverTest, StepsApplyTheOccurrencesDueAtTheCallersDate) {
  ASSERT_EQ(loadEventText(kEvents), EH_STATE_INITIALISED) << allLines();
  const double reference = EHEventRefDate;
  EHCurrentDateTime = reference + 1199;
  EventHandlerTimeStep();
  EXPECT_EQ(itemOf("OCC_START")->currentState, EH_STATE_ACTIVE);
  EXPECT_EQ(EventHandlerGetHasStateChanged(), 0);
  EHCurrentDateTime = reference + 1200;
  EventHandlerTimeStep();
  EXPECT_EQ(itemOf("OCC_START")->currentState, EH_STATE_INACTIVE);
  EXPECT_EQ(itemOf("OCC_START")->count, 1);
  EXPECT_EQ(EventHandlerGetHasStateChanged(), 1);
  EHCurrentDateTime = reference + 1800;
  EventHandlerTimeStep();
  EXPECT_EQ(itemOf("MOM_DUMP")->currentState, EH_STATE_ACTIVE);
  EHCurrentDateTime = reference + 1801;
  EventHandlerTimeStep();
  EXPECT_EQ(itemOf("MOM_DUMP")->currentState, EH_STATE_INACTIVE);
  EXPECT_EQ(itemOf("MOM_DUMP")->stateChanged, 1);
}

TEST_F(DriverTest, NamesAndDirectories) {
  EventHandlerSetInFileName("mine.evf");
  EXPECT_STREQ(EventHandlerGetInFileName(0), "mine.evf");
  EXPECT_STREQ(EventHandlerGetInFileName(1), "input_events.evf");
  EXPECT_STREQ(EventHandlerGetOutFileName(0), "output_events.evf");
  EventHandlerSetInFileName(std::string(639, 'n').c_str());
  EXPECT_EQ(std::string(EventHandlerGetInFileName(0)), std::string(639, 'n'));
  logger.clear();
  EventHandlerSetInFileName(std::string(640, 'm').c_str());
  EXPECT_EQ(logger.lines(), (std::vector<std::string>{"EventHandler: Error: Too long event input filename " +
                                                      std::string(636, 'm') + "..."}));
  EXPECT_EQ(std::string(EventHandlerGetInFileName(0)), std::string(639, 'n'));
  EventHandlerSetOutFileName(std::string(640, 'o').c_str());
  EXPECT_TRUE(logged("EventHandler: Error: Too long event output filename " + std::string(636, 'o') + "..."));
  EventHandlerSetBaseDir(std::string(480, 'd').c_str());
  EXPECT_TRUE(logged("EventHandler: Error: Too long base directory pathname " + std::string(476, 'd') + "..."));
  EXPECT_EQ(std::string(EHBaseDirectory), dir.path().string());  // the previous one stays
}

// The file is named before the run (for the run's check that it replaces no
// input), as the cleanup then writes it.
TEST_F(DriverTest, TheOutputFileIsWrittenAtCleanupWhenATargetIsSet) {
  ASSERT_EQ(loadEventText(kEvents), EH_STATE_INITIALISED) << allLines();
  EXPECT_EQ(EHOutputEventFilePath(), "");
  EventHandlerCleanup();
  EXPECT_EQ(yrk_test::evfWrites(), 0);

  ASSERT_EQ(loadFixtureDefinitions(), EH_STATE_UNDEFINED);
  EHGlobalEventTarget = 1;
  EHCheckOutputEvents();
  ASSERT_EQ(loadEventText(kEvents), EH_STATE_INITIALISED) << allLines();
  // The output file's path is written with '/' only.
  EXPECT_EQ(EHOutputEventFilePath(), dir.path().generic_string() + "/output_events.evf");
  EHCurrentDateTime = EHEventRefDate + 1200;
  EventHandlerTimeStep();
  EHCurrentDateTime = EHEventRefDate + 3600;
  EventHandlerCleanup();
  EXPECT_EQ(EHOutputEndTime, 3000.0);
  EXPECT_EQ(yrk_test::evfWrites(), 1);
  // Written in the base directory under the default name, after the occultation's initial value.
  EXPECT_EQ(qent_test::readText(dir / "output_events.evf"),
            "# output_events.evf\nInit_value: OCC_START\n600 OCC_END COUNT=1\n");
  EXPECT_EQ(EHExecutionState, EH_STATE_UNDEFINED);
  EXPECT_EQ(EHNrOfEventDefs, 0);
}

// Each output event file not written is named by the output file itself
// (file and reason) and by the handler, and counted; a name too long to use
// as well.
TEST_F(DriverTest, OutputFileFailures) {
  qent::WriteFailures::reset();
  EHPTBEventTarget = 1;
  EventHandlerSetBaseDir((dir / "missing").c_str());
  EventHandlerSetOutFileName("out.evf");
  logger.clear();
  EventHandlerWriteEventFile();
  EXPECT_EQ(logger.lines(),
            (std::vector<std::string>{"YRKOutputFile: Error: Cannot write the file \"" + dir.path().generic_string() +
                                          "/missing/out.evf\": No such file or directory",
                                      "EventHandler: Error: Can not open output event file out.evf: No such file or directory"}));
  EXPECT_EQ(EHExecutionState, EH_STATE_ERROR);
  logger.clear();
  EHFileWriterProcessFile(std::string(640, 'f').c_str());
  const std::string shown = std::string(636, 'f') + "...";
  EXPECT_EQ(logger.lines(),
            (std::vector<std::string>{"EventHandler: Error: Too long filename " + shown,
                                      "YRKOutputFile: Error: Cannot write the file \"" + shown + "\": File name too long"}));
  EXPECT_EQ(qent::WriteFailures::count(), 2u);
  // In the error state the cleanup writes nothing.
  EventHandlerCleanup();
  EXPECT_EQ(yrk_test::evfWrites(), 0);
}

// The output writer sits above the handler and registers what fills the file:
// a program linked without it gets no empty file in place of the events.
TEST_F(DriverTest, WithoutARegisteredWriterNoEventFileIsPutInPlace) {
  qent::WriteFailures::reset();
  EHPTBEventTarget = 1;
  EventHandlerSetBaseDir(dir.path().string().c_str());
  EventHandlerSetOutFileName("out.evf");
  EHRegisterEventFileFiller(nullptr);
  logger.clear();
  EventHandlerWriteEventFile();
  EHRegisterEventFileFiller(OWWriteEVFFile);
  EXPECT_EQ(logger.lines(),
            (std::vector<std::string>{"EventHandler: Error: No writer of the output event file out.evf is linked",
                                      "YRKOutputFile: Error: Cannot write the file \"out.evf\": Function not implemented"}));
  EXPECT_EQ(qent::WriteFailures::count(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir / "out.evf"));
  EXPECT_EQ(yrk_test::evfWrites(), 0);
}

// A file the device cannot hold is reported when it is closed, with the
// reason, and counted (a link to Linux's full device stands for the disk).
TEST_F(DriverTest, AnOutputFileTheDeviceCannotHoldFailsWhenClosed) {
  qent::WriteFailures::reset();
  EHPTBEventTarget = 1;
  EventHandlerSetBaseDir(dir.path().string().c_str());
  EventHandlerSetOutFileName("out.evf");
  std::filesystem::create_symlink("/dev/full", dir.path() / "out.evf");
  logger.clear();
  EventHandlerWriteEventFile();
  EXPECT_EQ(logger.lines(),
            (std::vector<std::string>{
                "YRKOutputFile: Error: Cannot write the file \"" + dir.path().generic_string() +
                    "/out.evf\": No space left on device",
                "EventHandler: Error: Could not write output event file out.evf: No space left on device"}));
  EXPECT_EQ(EHExecutionState, EH_STATE_ERROR);
  EXPECT_EQ(qent::WriteFailures::count(), 1u);
}

TEST_F(DriverTest, NextGenerationHooksAddDefinitionsAndEvents) {
  EventHandlerCleanup();
  static int checks = 0;
  checks = 0;
  yrkngGenerateExternalEventDefs = []() {
    EHEventDef_t* definition = EHCreateEventDef();
    definition->id = 9000;
    std::strcpy(definition->label, "OBS");
    std::strcpy(definition->stateLabel1, "OBS_START");
    std::strcpy(definition->stateLabel2, "OBS_END");
    definition->eventType = EH_EVENT_TYPE_PTB;
    return EHInsertEventDef(definition);
  };
  yrkngGenerateExternalEvents = []() {
    int state = 0;
    EHStateItem_t* item = EventHandlerGetEventState("OBS_START", "", "", &state);
    EHEventItem_t* occurrence = EHCreateTimeEvent(item, state);
    occurrence->time = 60;
    return 1;
  };
  yrkngCheckEvents = []() { return ++checks; };
  ASSERT_EQ(loadFixtureDefinitions(), EH_STATE_UNDEFINED) << allLines();
  EXPECT_EQ(EHNrOfEventStates, 11);
  ASSERT_EQ(loadEventText(kEvents), EH_STATE_INITIALISED) << allLines();
  EXPECT_EQ(inputEvents(), (std::vector<std::string>{"OCC_START init", "OBS_START 60", "OCC_END 1200 #1",
                                                     "MOM_DUMP 1800"}));
  EXPECT_EQ(indexedEvents(itemOf("OBS_END")), (std::vector<std::string>{"OBS_START 60"}));
  EXPECT_EQ(checks, 1);
}

// Direct messages are judged at once against the two levels.
TEST_F(DriverTest, DirectMessageLevels) {
  EHClearDirectErrors();
  logger.clear();
  EH_DIRECT(YRK_SEVERITY_DEBUG, "quiet");
  EH_DIRECT_WARNING("careful");
  EXPECT_EQ(EHExecutionState, EH_STATE_UNDEFINED);
  EH_DIRECT_ERROR("broken %d", 7);
  EXPECT_EQ(EHExecutionState, EH_STATE_ERROR);
  EXPECT_EQ(logger.lines(),
            (std::vector<std::string>{"EventHandler: Warning: careful", "EventHandler: Error: broken 7"}));
  EXPECT_EQ(EHDirectReporter.nrOfDirectErrors, 2);
  // A Fatal ends the run through the error logger and returns to its caller.
  EH_DIRECT(YRK_SEVERITY_FATAL, "Out of memory");
  EXPECT_EQ(logger.fatalExits(), 1);
  EXPECT_EQ(YRKMemoryFatalUser, YRK_MEMORY_USER_EH);
  YRKMemoryFatalUser = -1;
}

}  // namespace
