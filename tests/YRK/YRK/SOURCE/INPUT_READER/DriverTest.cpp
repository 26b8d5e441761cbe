// The driver: the facade's read of a fixture timeline end to end, default
// names, the base directory from the environment, the phases and the cleanup.
#include <cstdlib>
#include <string>
#include <vector>

#include "InputReaderFixture.h"
#include "tests/support/Environment.h"

namespace {

class DriverTest : public InputReaderFixture {
 protected:
  void TearDown() override {
    qent_test::unsetEnvironment("ZORIX_ITL_DATA");
    CRDataPath[CR_PATH_ITL_DATA].defined = 0;
    InputReaderFixture::TearDown();
  }
};

TEST_F(DriverTest, TheFixtureSetReadThroughTheFacade) {
  describe();
  const std::string base = qent_test::fixturePath("YRK/itl");
  InputReaderCleanup();
  InputReaderSetInputType(0, 0, 0);
  ASSERT_EQ(InputReaderInitialise(), YRK_SEVERITY_OK);
  InputReaderSetTimelineName("zorix.itl");
  InputReaderSetPointingName("zorix.ptr");
  InputReaderSetInputType(1, 1, 1);
  InputReaderSetBaseDir(base.c_str());
  logger.clear();
  EXPECT_EQ(InputReaderReadFiles(), YRK_SEVERITY_ERROR);
  // The one error of the set, traced through its includes.
  EXPECT_EQ(linesFrom("InputReader: Error", 3),
            (std::vector<std::string>{"InputReader: Error: Undefined action NOPE for experiment CAM",
                                      "   In file nested/deeper.itl at line 2",
                                      "   Called from line 2 of file nested/shifted.itl\n"
                                      "   Called from line 14 of file zorix.itl"}))
      << allLines();
  EXPECT_EQ(findings().size(), 1u) << allLines();

  EXPECT_DOUBLE_EQ(IRGetTimelineRefDate(), timeValue("01-Jan-2030"));
  EXPECT_DOUBLE_EQ(IRGetTimelineEndTime(), 2 * 86400.0);
  EXPECT_EQ(IRGetTimelineVersion(), 12);
  EXPECT_EQ(entries(), (std::vector<std::string>{
                           "600 CAM SCIENCE TAKE(EXPOSURE=2[sec] ENG GAIN=3 RAW)",
                           "3600 CAM STANDBY",
                           "7200 CAM * TAKE(GAIN=4 RAW)",
                           "19800 CAM * CALIB",
                           "21600 CAM * MEASURE(OFFSET=-5 RAW)",
                           "88200 CAM * POINT(ANGLE=10 RAW)",
                       }));
  EXPECT_EQ(describeDefinition(IRGetTimelineEntry(0)->actionDef), "D=0:8192");
  // The comments wait for the next statement of their file.
  ASSERT_EQ(IRGetTimelineEntry(0)->nrOfMessages, 2);
  EXPECT_STREQ(IRGetTimelineEntry(0)->messages[1]->text, "check the instrument");
  ASSERT_EQ(IRGetTimelineEntry(4)->nrOfMessages, 1);
  EXPECT_STREQ(IRGetTimelineEntry(4)->messages[0]->text, "nested description");
  EXPECT_EQ(describeInitialStates(),
            (std::vector<std::string>{"mode CAM STANDBY", "memory CAM 2 0", "store SCI MM 100 0"}));

  EXPECT_EQ(pointing(), (std::vector<std::string>{"600 PTR - INERT START", "7200 PTR - NADIR START 600",
                                                  "14400 PTR - INERT START"}));
  ASSERT_EQ(IRGetNrOfPTRRequests(), 3);
  const double ref = timeValue("01-Jan-2030");
  const double starts[] = {600, 7200, 14400};
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(IRGetPTRRequest(i)->startTime, ref + starts[i]) << i;
  EXPECT_DOUBLE_EQ(IRGetPTRRequest(1)->endTime, ref + 7800);  // the block's own end
  ASSERT_EQ(IRNrOfCustomBlocks, 1);
  EXPECT_EQ(IRCustomBlock[0]->nrOfRecords, 2);
  EXPECT_EQ(IRGetCustomFileLoaded(), 1);

  const std::vector<std::pair<std::string, int>> loaded = {
      {"zorix.ptr", 1}, {"custom.ptr", 2}, {"zorix.itl", 1}, {"nested/shifted.itl", 2},
      {"nested/deeper.itl", 3}, {"nested/cam.itl", 2}, {"POR_plan.por", 2}};
  ASSERT_EQ(IRGetNrOfLoadedFiles(), static_cast<int>(loaded.size()));
  for (int i = 0; i < IRGetNrOfLoadedFiles(); ++i) {
    EXPECT_STREQ(IRGetLoadedFile(i)->path, loaded[static_cast<size_t>(i)].first.c_str()) << i;
    EXPECT_EQ(IRGetLoadedFile(i)->level, loaded[static_cast<size_t>(i)].second) << i;
  }
  EXPECT_STREQ(IRGetLoadedFile(2)->revision, "3.2");
}

TEST_F(DriverTest, DefaultNamesAndDirectoryComeFromTheMission) {
  std::snprintf(CRMissionID, sizeof CRMissionID, "Zorix");
  IRTimelineNameSet = IRPointingNameSet = IRBaseDirectorySet = 0;
  EXPECT_STREQ(InputReaderGetTimelineName(0), "zorix.itl");
  EXPECT_STREQ(InputReaderGetPointingName(0), "zorix.ptr");
  InputReaderSetTimelineName("other.itl");
  EXPECT_STREQ(InputReaderGetTimelineName(0), "other.itl");
  EXPECT_STREQ(InputReaderGetTimelineName(1), "zorix.itl");
  IRTimelineNameSet = 0;

  crossCheckingOff();
  write("zorix.itl", header() + "00:00:00 EXP X\n");
  write("zorix.ptr", "Ref_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 01:00:00\n00:10:00 SOC INERT(OBJECT=MARS)\n");
  qent_test::setEnvironment("ZORIX_ITL_DATA", dir.path().string());
  InputReaderCleanup();
  InputReaderSetInputType(1, 1, 1);
  ASSERT_EQ(InputReaderInitialise(), YRK_SEVERITY_OK) << allLines();
  EXPECT_STREQ(InputReaderGetBaseDir(), dir.path().string().c_str());
  EXPECT_EQ(entries(), std::vector<std::string>{"0 EXP X"});
  EXPECT_EQ(pointing(), std::vector<std::string>{"600 PTR - INERT START"});
  ASSERT_EQ(IRGetNrOfLoadedFiles(), 2);
  EXPECT_STREQ(IRGetLoadedFile(0)->path, "zorix.ptr");  // the pointing file is read first
  EXPECT_STREQ(IRGetLoadedFile(1)->path, "zorix.itl");

  // The configured path comes before the environment.
  CRDataPath[CR_PATH_ITL_DATA].defined = 1;
  std::snprintf(CRDataPath[CR_PATH_ITL_DATA].directory, YRK_DIRECTORY_LIST_SIZE, "/nonexistent");
  InputReaderSetInputType(1, 0, 0);
  EXPECT_EQ(InputReaderInitialise(), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(logged("InputReader: Error: Can not open timeline file zorix.itl"));

  CRDataPath[CR_PATH_ITL_DATA].defined = 0;
  qent_test::setEnvironment("ZORIX_ITL_DATA", std::string(480, 'd'));
  ir_test::resetDoubles();
  logger.clear();
  EXPECT_EQ(InputReaderInitialise(), YRK_SEVERITY_ERROR);
  EXPECT_EQ(logger.lines(),
            std::vector<std::string>{"InputReader: Error: Too long environment variable ZORIX_ITL_DATA"});
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(ir_test::doubles().pointingEventResets, 0);  // the read ended there
}

TEST_F(DriverTest, PhasesReportTheirSeverityAndQueriesAnswerFromTheLists) {
  EXPECT_EQ(InputReaderCheckEvents(), YRK_SEVERITY_OK);

  YRKBool_t timeline = 0;
  YRKBool_t allow = 0;
  YRKBool_t pointing = 0;
  InputReaderSetInputType(1, 0, 1);
  InputReaderGetInputType(&timeline, &allow, &pointing);
  EXPECT_EQ(timeline + 2 * allow + 4 * pointing, 5);

  EXPECT_EQ(InputReaderGetPTRInITL(), 0);
  CRSetting[PTR_IN_ITL_IGNORED].value.boolValue = 1;
  EXPECT_EQ(InputReaderGetPTRInITL(), 1);
  InputReaderSetPTRInITL(0);  // an explicit choice wins over the setting
  EXPECT_EQ(InputReaderGetPTRInITL(), 0);

  EXPECT_EQ(IRHasUnresolvedTimelineRequest(), 0);
  IRAddTimelineEntry(IR_TIME_ENTRY, IR_ACTION_ENTRY);
  IRAddTimelineEntry(IR_EVENT_ENTRY, IR_ACTION_ENTRY);
  EXPECT_EQ(IRHasUnresolvedTimelineRequest(), 1);
  EXPECT_EQ(IRHasUnresolvedPointingRequest(), 0);
  IRTimelineEntry_s* request = IRAddPointingRequest(IR_TIME_ENTRY, IR_POINTING_ENTRY);
  EXPECT_EQ(IRHasUnresolvedInertialisePointingEvents(), 0);
  request->pointingDef->request.inertialiseOffsetGiven = 1;
  EXPECT_EQ(IRHasUnresolvedInertialisePointingEvents(), 1);
  request->pointingDef->inertialiseResolved = 1;
  EXPECT_EQ(IRHasUnresolvedInertialisePointingEvents(), 0);

  EXPECT_EQ(IRGetTimelineEntry(2), nullptr);
  EXPECT_EQ(IRGetTimelineEntry(-1), nullptr);
  EXPECT_EQ(IRGetInitMode(0), nullptr);
  EXPECT_EQ(IRGetPTRSlew(0), nullptr);
  EXPECT_EQ(IRGetInitPowerModelParamByParamId(IR_POWER_MODEL_BATTERY_DOD), nullptr);
  EXPECT_EQ(IRGetTimelineEntries()[1]->timeKind, IR_EVENT_ENTRY);
  EXPECT_EQ(IRGetNrOfPointingRequests(), 1);

  IRSetListsResolvedToEvent(1);
  EXPECT_EQ(IRGetListsResolvedToEvent(), 1);
  write("main.itl", header());
  InputReaderSetInputType(1, 0, 0);
  InputReaderSetTimelineName("main.itl");
  ASSERT_EQ(InputReaderInitialise(), YRK_SEVERITY_OK);
  EXPECT_EQ(IRGetListsResolvedToEvent(), 0);
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 0);  // a fresh read starts empty
}

}  // namespace
