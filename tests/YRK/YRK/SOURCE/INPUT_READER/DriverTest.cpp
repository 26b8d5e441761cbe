// The driver: the facade's read of a fixture timeline end to end, default
// names, the base directory from the environment, the phases and the cleanup.
#include <cstdlib>
#include <string>
#include <vector>

#include "InputReaderFixture.h"

namespace {

class DriverTest : public InputReaderFixture {
 protected:
  void TearDown() override {
    unsetenv("ZORIX_ITL_DATA");
    CRDataPath[CR_PATH_ITL_DATA].defined = 0;
    InputReaderFixture::TearDown();
  }
};

std::vector<std::string> xmlFiles;
void takeXml(const char*, const char* name) { xmlFiles.push_back(name); }

TEST_F(DriverTest, FacadeReadOfTheFixtureGivesHeaderValuesAndStatements) {
  xmlFiles.clear();
  yrkngParseXmlTimeline = takeXml;
  InputReaderCleanup();
  InputReaderSetInputType(0, 0, 0);
  ASSERT_EQ(InputReaderInitialise(), YRK_SEVERITY_OK);
  InputReaderSetTimelineName("zorix.itl");
  InputReaderSetInputType(1, 0, 0);
  InputReaderSetBaseDir(qent_test::fixturePath("YRK/itl").c_str());
  ASSERT_EQ(InputReaderReadFiles(), YRK_SEVERITY_OK) << allLines();
  EXPECT_TRUE(logger.lines().empty()) << allLines();

  const double ref = timeValue("01-Jan-2030");
  EXPECT_DOUBLE_EQ(IRGetTimelineRefDate(), ref);
  EXPECT_DOUBLE_EQ(IRGetTimelineStartTime(), 0);
  EXPECT_DOUBLE_EQ(IRGetTimelineEndTime(), 2 * 86400.0);
  EXPECT_EQ(IRGetTimelineVersion(), 12);
  EXPECT_STREQ(InputReaderGetBaseDir(), qent_test::fixturePath("YRK/itl").c_str());

  struct Loaded {
    std::string path;
    int level;
    std::string revision;
  };
  const std::vector<Loaded> loaded = {{"zorix.itl", 1, "3.2"},
                                      {"nested/shifted.itl", 2, ""},
                                      {"nested/deeper.itl", 3, ""},
                                      {"nested/exp_a.itl", 2, ""},
                                      {"POR_plan.por", 2, ""}};
  ASSERT_EQ(IRGetNrOfLoadedFiles(), static_cast<int>(loaded.size()));
  for (int i = 0; i < IRGetNrOfLoadedFiles(); ++i) {
    EXPECT_EQ(IRGetLoadedFile(i)->path, loaded[i].path);
    EXPECT_EQ(IRGetLoadedFile(i)->level, loaded[i].level);
    EXPECT_EQ(IRGetLoadedFile(i)->revision, loaded[i].revision);
  }
  EXPECT_EQ(IRGetNrOfSourceFiles(), 4);
  EXPECT_EQ(xmlFiles, std::vector<std::string>{"POR_plan.por"});

  struct Expected {
    std::vector<std::string> items;
    std::string file;
    double totalOffset;
    std::vector<std::string> messages;
  };
  const std::vector<Expected> expected = {
      {{"00:30:00", "EXP_C", "MODE_4"}, "nested/deeper.itl", 5 * 3600.0, {}},
      {{"00:00:00", "EXP_B", "MODE_3"}, "nested/shifted.itl", 6 * 3600.0, {"nested description"}},
      {{"00:30:00", "EXP_A", "MODE_5"}, "nested/exp_a.itl", 86400.0, {}},
      {{"00:10:00", "EXP_A", "MODE_1", "ACTION_1 (1)", "PAR=5 RAW"},
       "zorix.itl",
       0,
       {"first comment", "check the instrument"}},
      {{"01:00:00", "EXP_B", "MODE_2"}, "zorix.itl", 0, {}},
  };
  ASSERT_EQ(statements().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(statements()[i].items, expected[i].items) << i;
    EXPECT_EQ(statements()[i].file, expected[i].file) << i;
    EXPECT_DOUBLE_EQ(statements()[i].totalOffset, expected[i].totalOffset) << i;
    EXPECT_DOUBLE_EQ(statements()[i].refDate, ref + expected[i].totalOffset) << i;
    EXPECT_EQ(statements()[i].messages, expected[i].messages) << i;
  }
  EXPECT_EQ(statements()[2].experiment, "EXP_A");
  EXPECT_DOUBLE_EQ(statements()[1].end, 2 * 86400.0 - 6 * 3600.0);
  EXPECT_EQ(ir_test::doubles().pointingEventResets, 2);  // one merge per read

  InputReaderCleanup();
  EXPECT_EQ(IRGetNrOfLoadedFiles(), 0);
  EXPECT_EQ(IRGetNrOfSourceFiles(), 0);
  EXPECT_STREQ(InputReaderGetTimelineName(0), "zorix.itl");  // names survive a cleanup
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

  write("zorix.itl", header() + "00:00:00 EXP X\n");
  write("zorix.ptr", "Ref_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 01:00:00\nBLOCK\n");
  setenv("ZORIX_ITL_DATA", dir.path().string().c_str(), 1);
  InputReaderCleanup();
  InputReaderSetInputType(1, 1, 1);
  ASSERT_EQ(InputReaderInitialise(), YRK_SEVERITY_OK) << allLines();
  EXPECT_STREQ(InputReaderGetBaseDir(), dir.path().string().c_str());
  ASSERT_EQ(statements().size(), 2u);
  EXPECT_EQ(statements()[0].file, "zorix.ptr");  // the pointing file is read first
  EXPECT_EQ(statements()[1].file, "zorix.itl");

  // The configured path comes before the environment.
  CRDataPath[CR_PATH_ITL_DATA].defined = 1;
  std::snprintf(CRDataPath[CR_PATH_ITL_DATA].directory, YRK_DIRECTORY_LIST_SIZE, "/nonexistent");
  InputReaderSetInputType(1, 0, 0);
  EXPECT_EQ(InputReaderInitialise(), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(logged("InputReader: Error: Can not open timeline file zorix.itl"));

  CRDataPath[CR_PATH_ITL_DATA].defined = 0;
  setenv("ZORIX_ITL_DATA", std::string(480, 'd').c_str(), 1);
  ir_test::resetDoubles();
  logger.clear();
  EXPECT_EQ(InputReaderInitialise(), YRK_SEVERITY_ERROR);
  EXPECT_EQ(logger.lines(),
            std::vector<std::string>{"InputReader: Error: Too long environment variable ZORIX_ITL_DATA"});
  EXPECT_TRUE(statements().empty());
  EXPECT_EQ(ir_test::doubles().pointingEventResets, 0);  // the read ended there
}

TEST_F(DriverTest, PhasesReportTheirSeverityAndQueriesAnswerFromTheLists) {
  EXPECT_EQ(InputReaderCheckEvents(), YRK_SEVERITY_OK);
  EXPECT_EQ(ir_test::doubles().eventChecks, 1);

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
