/*
 * Checks how executor tables are built from a description and emptied again. Apart from the
 * table-growth test, which works on a plain array, the tests load a description, call initialise
 * and then read the global tables directly. The description must come first, because initialise
 * builds the records from it. Tests that go round a loop call both cleanups at the end of each
 * pass, so that the next description starts from empty tables.
 */
#include <cmath>

#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRPowerModel.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"
#include "tests/YRK/support/TrackedMemory.h"

// The run-time records created from the descriptions, their look-ups, the
// configured resource reports and the clean-up.

class StateCreationTest : public ExecutorFixture {
 protected:
  // Reads the labels in run-time table order through each record's link to its description, so a
  // wrong order and a wrong link both show up in the result. The experiment must exist, as the
  // record is used without a null check.
  std::vector<std::string> storeLabels(const char* label) const {
    std::vector<std::string> labels;
    const TEExperiment_t* record = experiment(label);
    for (int s = 0; s < record->nrOfDataStores; ++s) labels.push_back(record->dataStores[s]->description->label);
    return labels;
  }
};

TEST_F(StateCreationTest, RecordsFollowTheDefinitionOrder) {
  describeFixture("storage.edf");
  initialise();
  ASSERT_EQ(TEExecutionState, TE_STATE_INITIALISED) << allLines();
  // The description sorts by label; the executor keeps the order of definition.
  ASSERT_EQ(TENrOfExperiments, 3);
  EXPECT_STREQ(TEExperiment[0]->label, "SSMM");
  EXPECT_STREQ(TEExperiment[1]->label, "CAM");
  EXPECT_STREQ(TEExperiment[2]->label, "ALTIM");
  EXPECT_EQ(storeLabels("SSMM"), (std::vector<std::string>{"CAM", "HKSTORE", "SPARE", "SEL"}));
  ASSERT_EQ(TENrOfDataBuses, 2);
  EXPECT_STREQ(TEDataBus[0]->label, "PAYLOAD");
  EXPECT_STREQ(TEDataBus[1]->label, "ENGINEERING");
  // The FTS binds the store whose data-store ID is its number.
  const TEExperiment_t* ssmm = experiment("SSMM");
  ASSERT_EQ(ssmm->nrOfFTSs, 1);
  // The value is an index into dataStores, not a store ID: 2 is the third store, SPARE. The link
  // runs both ways, so that store's ftsIndex gives the FTS record 0, while -1 marks a store
  // without an FTS.
  EXPECT_EQ(ssmm->ftsRecords[0]->dataStore, 2);
  EXPECT_EQ(ssmm->ftsRecords[0]->state, 1);
  EXPECT_DOUBLE_EQ(ssmm->ftsRecords[0]->volume, 10.0);
  EXPECT_EQ(ssmm->dataStores[2]->ftsIndex, 0);
  EXPECT_EQ(ssmm->dataStores[0]->ftsIndex, -1);
  EXPECT_EQ(ssmm->ftsRepeating, 1);
  // An experiment without stores, modules, definitions or FOVs has empty tables.
  const TEExperiment_t* altimeter = experiment("ALTIM");
  EXPECT_EQ(altimeter->nrOfDataStores, 0);
  EXPECT_EQ(altimeter->dataStores, nullptr);
  EXPECT_EQ(altimeter->nrOfModules, 0);
  EXPECT_EQ(altimeter->modules, nullptr);
  EXPECT_EQ(altimeter->nrOfDataFlowDefs, 0);
  EXPECT_EQ(altimeter->nonIdleActions, nullptr);
  // The PID table is sorted by number.
  ASSERT_EQ(TENrOfPIDs, 3);
  EXPECT_EQ(TEPID[0]->pid, 100);
  EXPECT_EQ(TEPID[2]->pid, 102);
  // A disabled PID still keeps its place in the table, so look-ups find it and callers must test
  // enabled themselves.
  EXPECT_EQ(TEPID[2]->enabled, 0);
}

TEST_F(StateCreationTest, PIDLookUpsAreBisections) {
  describeFixture("storage.edf");
  initialise();
  const struct {
    int number;
    int index;
  } cases[] = {{99, -1}, {100, 0}, {101, 1}, {102, 2}, {103, -1}, {-1, -1}};
  // The table holds 100, 101 and 102, so the cases hit both ends and the middle, and miss just
  // below, just above and far below the range.
  for (const auto& c : cases) {
    EXPECT_EQ(TEGetPIDIndex(c.number), c.index) << c.number;
    EXPECT_EQ(TEGetPID(c.number), c.index >= 0 ? TEPID[c.index] : nullptr) << c.number;
  }
  TimelineExecutorCleanup();
  // After the clean-up a look-up must cope with an empty table and return null instead of reading
  // freed entries.
  EXPECT_EQ(TEGetPID(100), nullptr);
}

TEST_F(StateCreationTest, UnitFactorsComeFromTheUnitsFile) {
  const struct {
    const char* units;
    double bits;
    // The first row defines the megabyte as 8000000 bits, which over 8 bits per byte gives 1000000
    // bytes. The second leaves it out, and the factors fall back to the binary megabyte: 1048576
    // bytes, times 8 is 8388608 bits.
    double bytes;
  } cases[] = {{"bits datavolume 1\nbytes datavolume 8\nmegabytes datavolume 8000000\n", 8000000.0, 1000000.0},
               {"bits datavolume 1\nbytes datavolume 8\n", 8388608.0, 1048576.0}};
  for (const auto& c : cases) {
    write("units.def", c.units);
    // The units of the previous row are dropped before the new file is read; the base directory
    // has to be set before the initialise call that uses it.
    YRKUnitUtilsCleanup();
    YRKUnitsSetBaseDir(dir.path().string().c_str());
    YRKUnitUtilsInitialise();
    describe("Nr_of_experiments: 1\nExperiment: CAM \"Camera\"\n");
    initialise();
    EXPECT_DOUBLE_EQ(TEBitsPerMegaByte, c.bits);
    EXPECT_DOUBLE_EQ(TEBytesPerMegaByte, c.bytes);
    TimelineExecutorCleanup();
    DescriptionReaderCleanup();
  }
}

TEST_F(StateCreationTest, FTSWithoutItsStoreStopsTheCreation) {
  // With the data check off, the faulty description gets as far as the executor. Its single store
  // can match only one of the two FTS numbers, so one binding must fail.
  DRDisableDataCheck();
  describe(
      "Nr_of_experiments: 1\n"
      "Experiment: SSMM \"Mass memory\"\n"
      "  Nr_of_data_stores: 1\n"
      "  Data_store: A [SHARED] 10 [Mbytes] 1 [bytes] 5 1\n"
      "  Nr_of_FTSs: 2\n"
      "  FTS: 1 ENABLE 1 [Mbytes]\n"
      "  FTS: 7 ENABLE 1 [Mbytes]\n");
  initialise();
  EXPECT_EQ(TEExecutionState, TE_STATE_STOPPED);
  EXPECT_TRUE(logged("TimelineExecutor: Error: An internal error [code 2047] has occurred")) << allLines();
}

TEST_F(StateCreationTest, TablesGrowInBlocksOf64) {
  yrk_test::TrackedMemoryScope tracked;
  int* array = nullptr;
  int count = 0;
  for (int i = 0; i < 64; ++i) ASSERT_TRUE(TE_APPEND(array, count, i));
  // Valid for comparison only until the next append, which may move the block.
  const int* first = array;
  EXPECT_EQ(yrk_test::TrackedMemoryScope::blockSize(array), 64 * sizeof(int));
  // The 64th append fitted; the 65th reallocates to 128 slots.
  EXPECT_EQ(TEReallocateMemory(array, 63, sizeof(int), __FILE__, __LINE__), first);
  // The value 64 lands at index 64, the first slot past the old block; the check of index 10 below
  // shows that growth kept the earlier entries.
  ASSERT_TRUE(TE_APPEND(array, count, 64));
  EXPECT_EQ(yrk_test::TrackedMemoryScope::blockSize(array), 128 * sizeof(int));
  EXPECT_EQ(array[64], 64);
  EXPECT_EQ(array[10], 10);
  // Takes the pointer's address so that it can be nulled along with the free.
  TEFreeSafeMemory(reinterpret_cast<void**>(&array));
  EXPECT_EQ(array, nullptr);
}

TEST_F(StateCreationTest, ResourceReportsSumTheirExperiments) {
  describeFixture("storage.edf");
  DRExperiment_t* camera = DRGetExperimentL("CAM");
  DRExperiment_t* memory = DRGetExperimentL("SSMM");
  // The null entry stands for a label without an experiment: it keeps its slot in the report, and
  // the sums must skip it.
  DRExperiment_t* both[3] = {camera, memory, nullptr};
  char name[] = "X";
  char* labels[3] = {name, name, name};
  CRResourceReportDef_t definitions[4] = {{CR_REPORT_POWER_AVAILABLE, "AVAILABLE", 3, labels, both, ""},
                                          {CR_REPORT_POWER_TOTAL, "TOTAL", 3, labels, both, ""},
                                          {CR_REPORT_POWER_TOTAL_INT, "ENERGY", 1, labels, both, ""},
                                          {CR_REPORT_POWER_AVAILABLE_INT, "AVAILABLE_ENERGY", 1, labels, both, ""}};
  CRResourceReportDef_t* list[4] = {&definitions[0], &definitions[1], &definitions[2], &definitions[3]};
  CRResourceReportList = list;
  CRNrOfResourcesReportDef = 4;
  initialise();
  // The list points to local arrays, so the global is cleared before they go out of scope.
  CRResourceReportList = nullptr;
  CRNrOfResourcesReportDef = 0;
  ASSERT_EQ(TEReportResources.count, 4);
  EXPECT_EQ(TEReportResources.reports[0].experiments[2], nullptr);
  experiment("CAM")->resources.value[TE_RES_AVG_POWER] = 100.0;
  experiment("SSMM")->resources.value[TE_RES_AVG_POWER] = 20.0;
  TEAvailablePower = 500.0;
  TEDeltaTime = TEBookingTime = 60.0;
  // Called twice to tell the two kinds of report apart: power is replaced at each call, so it
  // stays at 500 - 100 - 20 = 380 and 100 + 20 = 120, while energy adds up. The energy reports
  // count one experiment, the camera alone.
  TEUpdateResourcesReport();
  TEUpdateResourcesReport();
  EXPECT_DOUBLE_EQ(TEReportResources.reports[0].value, 380.0);
  EXPECT_DOUBLE_EQ(TEReportResources.reports[1].value, 120.0);
  // Energy accumulates: 100 W over two 60 s steps.
  EXPECT_NEAR(TEReportResources.reports[2].value, 2 * 100.0 * 60.0 / 3600.0, 1e-12);
  // Each 60 s step adds 400 W x 60 / 3600 = 6.67 Wh, 13.33 Wh after two.
  EXPECT_NEAR(TEReportResources.reports[3].value, 2 * (500.0 - 100.0) * 60.0 / 3600.0, 1e-12);
}

TEST_F(StateCreationTest, CleanupEmptiesEveryTable) {
  describeFixture("instruments.edf");
  action(0.0, "CAM", "SERIES");
  initialise();
  step(0.0);
  // SERIES is still running after this step, which gives the clean-up an action to report and
  // stop.
  step(10.0);
  TimelineExecutorCleanup();
  EXPECT_EQ(TEExecutionState, TE_STATE_NOT_INITIALISED);
  EXPECT_EQ(TENrOfExperiments, 0);
  EXPECT_EQ(TEExperiment, nullptr);
  EXPECT_EQ(TENrOfActions, 0);
  EXPECT_EQ(TEAction, nullptr);
  EXPECT_EQ(TENrOfStateParams, 0);
  EXPECT_EQ(TENrOfPIDs, 0);
  EXPECT_EQ(TENrOfDataBuses, 0);
  EXPECT_EQ(TENrOfConflicts, 0);
  EXPECT_EQ(TENrOfActionChanges, 0);
  EXPECT_EQ(TEExpTotalNrOfMTLCmds, nullptr);
  EXPECT_EQ(TENrOfExpActions, nullptr);
  // Stopped at completion: the running sequence was reported and stopped.
  EXPECT_TRUE(logged("TimelineExecutor: Warning: Action still running at timeline completion")) << allLines();
  EXPECT_TRUE(logged("   Info: Experiment CAM action SERIES forced to stop"));
}
