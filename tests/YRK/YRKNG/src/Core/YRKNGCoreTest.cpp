#include "CoreFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRPowerModel.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRKNG/src/Core/FileTransferList.h"
#include "YRK/YRKNG/src/Core/YRKNGSingletons.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

using Lines = std::vector<std::string>;

yrkng::CyclicDataStore* cyclic(yrkng::AbstractDataStore* store) { return dynamic_cast<yrkng::CyclicDataStore*>(store); }

const Lines kRestOfTheCycle = {"TEUpdateDataValues 2 0", "TECheckTotalResources 1", "TEUpdateProfiles",
                               "TECheckConstraints"};

class YRKNGCoreTest : public CoreFixture {};

TEST_F(YRKNGCoreTest, StoresAndDevicesAreFoundByTheirNames) {
  addExperiment("CAM", {{"DS_SCI"}, {"DS_RAW", false}}, {{"VC_SCI", 1, {"DS_SCI"}, {1}, {}}});
  addExperiment("SPEC", {{"DS_SPEC", true, true}});
  core->initialiseSimulation();
  ASSERT_NE(core->getStore("DS_SCI"), nullptr);
  EXPECT_EQ(core->getStore("DS_SCI")->getExecutorStore(), record("CAM", "DS_SCI"));
  EXPECT_NE(core->getStore("DS_SPEC"), nullptr);
  EXPECT_EQ(core->getStore("DS_RAW"), nullptr);  // not cyclic: not mirrored
  EXPECT_EQ(core->getStore("ds_sci"), nullptr);  // store names are exact
  ASSERT_NE(core->getDeviceByName("cam"), nullptr);  // experiment labels ignore case
  EXPECT_EQ(core->getDeviceByName("cam")->getDeviceName(), "CAM");
  EXPECT_EQ(core->getDeviceByName("SPEC"), nullptr);  // no virtual channels, no device
  // Only the cyclic, not the selective, store keeps latency periods.
  std::vector<yrkng::DataLatencyPeriod*> periods;
  EXPECT_TRUE(core->getLatencyModel().getLatencyPeriods(core->getStore("DS_SCI"), periods));
  EXPECT_FALSE(core->getLatencyModel().getLatencyPeriods(core->getStore("DS_SPEC"), periods));
  EXPECT_EQ(yrkng::YRKNGCore::getYrkVersion(), "2.4.6_test");  // the report headers' text
}

// Each step the store takes what the executor generated, gives what the
// channels downlink, and the record's fill and volumes follow the store; what
// the executor drained itself leaves the store too.
TEST_F(YRKNGCoreTest, StepMirrorsGenerationDownlinkAndTheExecutorsOwnDrain) {
  TEExperiment_t* cam = addExperiment("CAM", {{"DS_SCI"}}, {{"VC_SCI", 1, {"DS_SCI"}, {1}, {}}});
  TEDataStore_t* sci = record("CAM", "DS_SCI");
  core->initialiseSimulation();
  yrkng::CyclicDataStore* store = cyclic(core->getStore("DS_SCI"));
  yrkng::DownlinkDevice* device = core->getDeviceByName("CAM");

  nextStep(10.0);
  generate(sci, 5.0);
  downlinkRate(cam, 0.2);
  core->simulationTimeStep();
  EXPECT_EQ(qent_test::executorCalls().calls, kRestOfTheCycle);
  EXPECT_TRUE(device->getDownlinkActive());
  EXPECT_NEAR(store->getFillState(), 3.0, 1e-9);
  EXPECT_NEAR(sci->resources.value[TE_RES_MEMORY], 3.0, 1e-9);
  EXPECT_NEAR(sci->resources.value[TE_RES_ACCUMULATED], 2.0, 1e-9);
  EXPECT_NEAR(cam->resources.value[TE_RES_ACCUMULATED], 2.0, 1e-9);
  // The 5 MB are dated over 10 s from the step's date, 1010 s; the oldest 2 MB left.
  EXPECT_NEAR(store->getOldestData(), 1010.0, 1e-6);
  EXPECT_NEAR(store->getOldestUndownlinkedData(), 1014.0, 1e-6);

  nextStep(10.0);
  generate(sci, 4.0, 1.0);
  downlinkRate(cam, 0.0);
  core->simulationTimeStep();
  EXPECT_FALSE(device->getDownlinkActive());
  EXPECT_NEAR(store->getFillState(), 6.0, 1e-9);
  EXPECT_NEAR(sci->resources.value[TE_RES_MEMORY], 6.0, 1e-9);
  EXPECT_NEAR(sci->resources.value[TE_RES_ACCUMULATED], 2.0, 1e-9);
  EXPECT_NEAR(cam->resources.value[TE_RES_ACCUMULATED], 2.0, 1e-9);
  EXPECT_EQ(core->getStepCount(), 2);
}

// The executor keeps its fill snapshots only with "COMPUTE_DS_LATENCY" on.
// Off, the snapshots stay as they were and the store follows the record's
// own change since the last step: no stale or negative volume reaches it.
TEST_F(YRKNGCoreTest, WithoutTheExecutorsSnapshotsTheStoreFollowsTheRecordsFill) {
  setting(COMPUTE_DS_LATENCY, false);
  TEExperiment_t* cam = addExperiment("CAM", {{"DS_SCI", true, false, 64.0, 1.0}},
                                      {{"VC_SCI", 1, {"DS_SCI"}, {1}, {}}});
  TEDataStore_t* sci = record("CAM", "DS_SCI");
  core->initialiseSimulation();
  yrkng::CyclicDataStore* store = cyclic(core->getStore("DS_SCI"));
  EXPECT_NEAR(store->getFillState(), 1.0, 1e-9);  // the initial fill

  struct Step {
    double generated, drained, downlinkMBs, fill, accumulated;
  };
  const Step steps[] = {
      {5.0, 0.0, 0.2, 4.0, 2.0},  // 1 + 5 in, 2 downlinked
      {4.0, 0.0, 0.2, 6.0, 4.0},  // 4 + 4 in, 2 downlinked
      {0.0, 1.5, 0.0, 4.5, 4.0},  // the executor drained 1.5 itself
      {0.0, 0.0, 1.0, 0.0, 8.5},  // everything downlinked, 5.5 MB capacity unused
  };
  for (const Step& step : steps) {
    nextStep(10.0);
    generate(sci, step.generated, step.drained);
    downlinkRate(cam, step.downlinkMBs);
    core->simulationTimeStep();
    EXPECT_NEAR(store->getFillState(), step.fill, 1e-9) << "after " << core->getStepCount() << " steps";
    EXPECT_NEAR(sci->resources.value[TE_RES_MEMORY], step.fill, 1e-9);
    EXPECT_NEAR(sci->resources.value[TE_RES_ACCUMULATED], step.accumulated, 1e-9);
  }
  EXPECT_NEAR(cam->resources.value[TE_RES_ACCUMULATED], 8.5, 1e-9);
}

TEST_F(YRKNGCoreTest, ChannelsWithoutStoresServeEveryMirroredStore) {
  TEExperiment_t* cam = addExperiment("CAM", {{"DS_A", true, false, 64.0, 10.0}}, {{"VC_ALL"}});
  // Channels whose stores the core does not mirror give the whole amount back.
  TEExperiment_t* spec = addExperiment("SPEC", {{"DS_B", true, true}}, {{"VC_X", 1, {"DS_NOPE"}, {1}, {}}});
  core->initialiseSimulation();
  ASSERT_EQ(core->getDeviceByName("CAM")->getVirtualChannel("VC_ALL")->getStores().size(), 2u);
  nextStep(10.0);
  generate(record("SPEC", "DS_B"), 3.0);
  downlinkRate(cam, 1.0);
  downlinkRate(spec, 1.0);
  core->simulationTimeStep();
  // CAM's channel drains both experiments' stores, 10 MB in all.
  const double a = record("CAM", "DS_A")->resources.value[TE_RES_MEMORY];
  const double b = record("SPEC", "DS_B")->resources.value[TE_RES_MEMORY];
  EXPECT_NEAR(a + b, 3.0, 1e-9);
  EXPECT_NEAR(cam->resources.value[TE_RES_ACCUMULATED], 10.0, 1e-9);
  EXPECT_NEAR(spec->resources.value[TE_RES_ACCUMULATED], 0.0, 1e-12);
  EXPECT_NEAR(core->getStore("DS_A")->getFillState(), a, 1e-12);
  EXPECT_NEAR(core->getStore("DS_B")->getFillState(), b, 1e-12);
}

TEST_F(YRKNGCoreTest, ChannelCommandsChangeTheChannelsAndReportWhatCannotBeDone) {
  addExperiment("CAM", {{"DS_SCI"}, {"DS_HK"}}, {{"VC_FTS", 1, {"DS_SCI"}, {}, {1048576.0}}});
  core->initialiseSimulation();
  nextStep(10.0);
  TEVirtualChannelCommand_t& grow = addCommand("cam", "VC_FTS", "DUMP");
  grow.storeDefined = 1;
  std::snprintf(grow.storeName, sizeof grow.storeName, "DS_HK");
  grow.entryUpdateDefined = 1;
  grow.entryUpdate = 1;
  grow.volumeDefined = 1;
  grow.volume = 3145728.0;  // bytes
  addCommand("NOPE", "VC_FTS", "DUMP");
  TEVirtualChannelCommand_t& missing = addCommand("CAM", "VC_FTS", "DUMP");
  missing.storeDefined = 1;
  std::snprintf(missing.storeName, sizeof missing.storeName, "DS_MISSING");
  core->simulationTimeStep();
  const yrkng::FileTransferList* list = core->getDeviceByName("CAM")->getVirtualChannel("VC_FTS")->getFileTransferList();
  ASSERT_EQ(list->getEntries().size(), 2u);
  EXPECT_EQ(list->getEntries()[1]->getStore(), core->getStore("DS_HK"));
  EXPECT_DOUBLE_EQ(list->getEntries()[1]->getRequestedAmount(), 3.0);
  EXPECT_EQ(qent_test::executorCalls().conflicts,
            (Lines{"NOPE UPDATE_VC ACTION 3: Experiment NOPE requested in action DUMP does not have virtual channels",
                   "CAM UPDATE_VC ACTION 3: Action DUMP: Could not find Data Store DS_MISSING"}));
  // A conflict that ends reaches the executor with its end flag.
  qent_test::executorCalls().conflicts.clear();
  core->reportConflict({"CAM", "VC_OVERRUN", "over", "DOWNLINK", 2, false});
  EXPECT_EQ(qent_test::executorCalls().conflicts, Lines{"CAM VC_OVERRUN DOWNLINK 2: over [END]"});
}

TEST_F(YRKNGCoreTest, TransferRequestsOfAStoreTakeItsDataBetweenTheirDates) {
  addExperiment("CAM", {{"DS_SEL", true, true}});
  TEDataStore_t* sel = record("CAM", "DS_SEL");
  core->initialiseSimulation();
  yrkng::CyclicDataStore* store = cyclic(core->getStore("DS_SEL"));
  nextStep(10.0);
  generate(sel, 10.0);
  core->simulationTimeStep();
  nextStep(10.0);
  generate(sel, 10.0);
  core->simulationTimeStep();
  ASSERT_NEAR(store->getOldestUndownlinkedData(), 1010.0, 1e-6);
  // The executor takes the first step's data out and asks the mirror to do the same.
  nextStep(10.0);
  generate(sel, 0.0, 10.0);
  const double reference = IRGetTimelineRefDate();
  addTransfer(sel, 1010.0 - reference, 1020.0 - reference, 10.0, true);
  addTransfer(sel, 5000.0, 5001.0, 1.0, true);  // nothing there
  core->simulationTimeStep();
  EXPECT_NEAR(store->getFillState(), 10.0, 1e-9);
  EXPECT_NEAR(store->getOldestUndownlinkedData(), 1020.0, 1e-6);
}

// The oldest-data report gets a line in each step that ends a pass and one
// at the end; the latency report one line per period.
TEST_F(YRKNGCoreTest, EndsOfPassWriteTheOldestDataAndStartLatencyPeriods) {
  qent_test::TempDir dir;
  qent_test::executorCalls().outputDirectory = dir.path().string();
  CRWriteOutputFile[33] = 1;
  CRWriteOutputFile[35] = 1;
  EHEventDef_t* pass = yrk_test::addEventDef({"PASS", 1, 0, 0, "PASS_START", "PASS_END"});
  EHStateItem_s* item = yrk_test::addStateItem(pass);
  CRLatencyEoPEventDefined = 1;
  std::snprintf(CRLatencyEoPEventLabel, sizeof CRLatencyEoPEventLabel, "PASS_END");
  TEExperiment_t* cam = addExperiment("CAM", {{"DS_SCI"}}, {{"VC_SCI", 1, {"DS_SCI"}, {1}, {}}});
  core->setGenerateOutputFiles(true);
  core->initialiseSimulation();
  const double passEnd = TECurrentDateTime + 20.0;
  for (int step = 1; step <= 3; ++step) {
    nextStep(10.0);
    generate(record("CAM", "DS_SCI"), 4.0);
    downlinkRate(cam, step == 2 ? 0.1 : 0.0);
    item->currentState = step == 2 ? 1 : 0;
    item->stateChanged = 1;
    core->simulationTimeStep();
  }
  core->finaliseSimulation();
  EXPECT_EQ(core->getStore("DS_SCI"), nullptr);

  char date[112];
  YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 1, 0, date, passEnd);
  const Lines oldest = qent_test::splitLines(qent_test::readText(dir / "ds_oldest_data.out"));
  ASSERT_EQ(oldest.size(), 5u);
  EXPECT_EQ(oldest[0], "Time,DS_SCI,DS_SCI,DS_SCI,DS_SCI");
  EXPECT_EQ(oldest[3].rfind(std::string(date) + ",", 0), 0u) << oldest[3];
  const Lines latency = qent_test::splitLines(qent_test::readText(dir / "cyclic_ds_latency.out"));
  ASSERT_EQ(latency.size(), 3u);
  EXPECT_EQ(latency[0], ",DS_SCI,DS_SCI,DS_SCI,DS_SCI,DS_SCI");
  EXPECT_EQ(latency[2].rfind(std::string(date) + ",", 0), 0u) << latency[2];

  // A next run configured without the event watches nothing, not the item
  // of the earlier run.
  CRLatencyEoPEventDefined = 0;
  core->initialiseSimulation();
  nextStep(10.0);
  item->currentState = 1;
  item->stateChanged = 1;
  core->simulationTimeStep();
  std::vector<yrkng::DataLatencyPeriod*> periods;
  ASSERT_TRUE(core->getLatencyModel().getLatencyPeriods(core->getStore("DS_SCI"), periods));
  EXPECT_TRUE(periods.empty());
  // The second run's reports are closed before their folder goes (Windows
  // removes no file that is open).
  core->finaliseSimulation();
}

// Without the output writer's directory the reports are not opened; the run
// goes on.
TEST_F(YRKNGCoreTest, WithoutAReportDirectoryNoReportIsOpened) {
  qent_test::executorCalls().outputDirectoryCreated = false;
  for (int id : {33, 34, 35}) CRWriteOutputFile[id] = 1;
  addExperiment("CAM", {{"DS_SCI"}});
  core->setGenerateOutputFiles(true);
  core->initialiseSimulation();
  EXPECT_FALSE(core->getLatencyModel().getEnabled());
  EXPECT_FALSE(core->getLatencyModel().isOpen());
  nextStep(10.0);
  generate(record("CAM", "DS_SCI"), 2.0);
  core->simulationTimeStep();
  core->finaliseSimulation();
  EXPECT_EQ(qent_test::executorCalls().calls.size(), kRestOfTheCycle.size());
}

// The PID report gets a line in the first step, then every reporting
// interval (every step when the interval is below 1), and one at the end; a
// PID joins when first enabled and the header, written last, names it.
TEST_F(YRKNGCoreTest, PidReportEveryIntervalWithTheHeaderOfEveryPidSeen) {
  TEPID_t* science = addPid(100, true);
  TEPID_t* late = addPid(101, false);
  struct Case {
    int interval;
    Lines dates;  // of the data lines, the last one written at the end
  };
  const Case cases[] = {
      {2, {"12:00:10", "12:00:30", "12:00:40"}},
      {1, {"12:00:10", "12:00:20", "12:00:30", "12:00:40", "12:00:40"}},
      // Below 1 the interval would divide by zero: every step is reported.
      {0, {"12:00:10", "12:00:20", "12:00:30", "12:00:40", "12:00:40"}},
      {-3, {"12:00:10", "12:00:20", "12:00:30", "12:00:40", "12:00:40"}},
  };
  for (const Case& c : cases) {
    qent_test::TempDir dir;
    qent_test::executorCalls().outputDirectory = dir.path().string();
    qent_test::executorCalls().reportingInterval = c.interval;
    CRWriteOutputFile[34] = 1;
    TECurrentDateTime = 0.0;  // the dates' origin: 01-Jan-2000_12:00:00
    late->enabled = 0;
    core->setGenerateOutputFiles(true);
    core->initialiseSimulation();
    for (int step = 0; step < 4; ++step) {
      nextStep(10.0);
      science->volume = 1.5 * (step + 1);
      science->selection.total = {1, 8000.0, 0};
      if (step == 2) late->enabled = 1;
      late->volume = 0.25;
      core->simulationTimeStep();
    }
    core->finaliseSimulation();
    const Lines lines = qent_test::splitLines(qent_test::readText(dir / "pid_data_rates.out"));
    ASSERT_EQ(lines.size(), 3 + c.dates.size()) << "interval " << c.interval;
    EXPECT_EQ(lines[0], "Time,100,100,101,101");
    EXPECT_EQ(lines[1], ",Accumulated Volume, Data Rate,Accumulated Volume, Data Rate");
    EXPECT_EQ(lines[2], ",[Mbytes],[bits/second],[Mbytes],[bits/second]");
    for (std::size_t i = 0; i < c.dates.size(); ++i)
      EXPECT_EQ(lines[3 + i].substr(0, 21), "01-Jan-2000_" + c.dates[i] + ",") << c.interval;
    if (c.interval == 2) {
      // The late PID has cells from the line after it was enabled; its rate is
      // 0 without a total.
      EXPECT_EQ(lines[3], "01-Jan-2000_12:00:10,0001.50,0008000");
      EXPECT_EQ(lines[4], "01-Jan-2000_12:00:30,0004.50,0008000,0000.25,0000000");
      EXPECT_EQ(lines[5], "01-Jan-2000_12:00:40,0006.00,0008000,0000.25,0000000");
    }
  }
}

TEST_F(YRKNGCoreTest, ASecondRunStartsFromScratchWithAPowerModel) {
  CRPowerAlgorithm = CR_POWER_ZORIX_SIMPLIFIED_MODEL;
  core->init();
  EXPECT_TRUE(core->isInitialised());
  addExperiment("CAM", {{"DS_SCI"}}, {{"VC_SCI", 1, {"DS_SCI"}, {1}, {}}});
  core->initialiseSimulation();
  nextStep(10.0);
  generate(record("CAM", "DS_SCI"), 5.0);
  core->simulationTimeStep();
  core->finaliseSimulation();
  EXPECT_EQ(core->getDeviceByName("CAM"), nullptr);
  // The teardown between runs deletes the power model; the next start has it again.
  yrkng::YRKNGSingletons::destroy();
  EXPECT_EQ(yrkng_PowerModel_isAvailable(), 0);
  core->initialiseSimulation();
  EXPECT_EQ(yrkng_PowerModel_isAvailable(), 1);
  EXPECT_EQ(core->getStepCount(), 0);
  // The new store starts from the record, as the executor left it.
  EXPECT_NEAR(core->getStore("DS_SCI")->getFillState(), 5.0, 1e-9);
  yrkng::YRKNGSingletons::destroy();
  CRPowerAlgorithm = CR_POWER_DEFAULT;
}

}  // namespace
