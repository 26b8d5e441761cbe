#include <string>
#include <vector>

#include "StorageFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"

// The totals check of a step: store and local-memory overflows with their lost
// volumes and overflow records, the power model's conditions through its hooks
// (a scripted double here) and the data-bus levels. Each episode gives exactly
// one start and one end conflict.
namespace {

struct PowerModelDouble {
  std::vector<std::vector<int>> script;  // the four flags per call
  size_t call = 0;
  double totalPower = 0.0;
};
PowerModelDouble* powerModel = nullptr;

void addLoad(TEValue3_t* totals, TEValue3_t* load) {
  totals->average += load->average;
  totals->peak += load->peak;
  totals->low += load->low;
}

int update(double, TEValue3_t* totals, double* available, YRKBool_t* overdraw, YRKBool_t* battery, YRKBool_t* soft,
           YRKBool_t* hard) {
  powerModel->totalPower = totals->average;
  *available = 100.0 - totals->average;
  const std::vector<int>& flags = powerModel->script[powerModel->call++ % powerModel->script.size()];
  *overdraw = flags[0];
  *battery = flags[1];
  *soft = flags[2];
  *hard = flags[3];
  return 1;
}

class TotalResourcesTest : public StorageFixture {
 protected:
  void TearDown() override {
    yrkng_PowerModel_addExperimentPowerLoad = nullptr;
    yrkng_PowerModel_update = nullptr;
    powerModel = nullptr;
    TEPPowerFromBattOverdrawConflictSeverity = 0;
    StorageFixture::TearDown();
  }
  // One totals check at a relative time; returns its conflicts.
  std::vector<std::string> checkAt(double relative, YRKBool_t buses = 0) {
    TEResetConflicts();
    at(relative);
    TECheckTotalResources(buses);
    return currentConflicts();
  }
  using Lines = std::vector<std::string>;
};

TEST_F(TotalResourcesTest, AStoreFullEpisodeReportsOnceAndKeepsItsOverflowRecord) {
  TEDataStore_t* cam = store("CAM");  // 500 MB, packets of 1024 bytes
  const double bit = 1.0 / TEBitsPerMegaByte;
  const double packet = 1024.0 / TEBytesPerMegaByte;
  struct Case {
    double fill;  // before the check
    double expectedFill;
    Lines expected;
  };
  const Case cases[] = {
      {500.0, 500.0, {}},                 // exactly full is not yet full
      {500.0 + bit / 2, 500.0 + bit / 2, {}},
      {500.0 + bit, 500.0, {"SSMM DATA_STORE_FULL 3: Data store for exp CAM full"}},
      {503.0, 500.0, {}},                 // 3 MB lost
      {500.0 - packet / 2, 500.0 - packet / 2, {}},  // not a whole packet below the size
      {502.0, 500.0, {}},                 // 2 MB more
      {499.0, 499.0,
       {"SSMM DATA_STORE_FULL 1: Data store for exp CAM full RECOVERED",
        "SSMM DATA_STORE_LOST 2: Lost 5 [Mbytes] of data store CAM memory"}},
      {450.0, 450.0, {}},
  };
  double time = 0.0;
  for (const Case& c : cases) {
    setFill(cam, c.fill);
    EXPECT_EQ(checkAt(time += 10.0), c.expected) << c.fill;
    EXPECT_EQ(fill(cam), c.expectedFill) << c.fill;
  }
  ASSERT_EQ(cam->nrOfOverflows, 1);
  EXPECT_EQ(cam->overflowOpen, 0);
  EXPECT_EQ(cam->overflows[0].start - refDate, 30.0);
  EXPECT_EQ(cam->overflows[0].end - refDate, 70.0);
  EXPECT_NEAR(cam->overflows[0].lostVolume, 5.0, 1e-6);
  // The mass memory's memory is the sum of its stores.
  EXPECT_EQ(experiment("SSMM")->resources.value[TE_RES_MEMORY], 450.0);
}

// A store of files whose file in flight has left the fill already: the packet
// to make room for is the next file waiting. SPARE holds 100 MB; A, 20 MB with
// 5 MB sent, is in flight, B of 5 MB waits behind it. At 96 MB the store is
// 4 MB below its size, less than B: still full. At 90 MB, 10 MB below, it is
// no longer full and reports the 1 MB lost at 101 MB. (Measured against A's
// 15 MB still to send, the store would stay full down to 85 MB.)
TEST_F(TotalResourcesTest, AStoreOfFilesInFlightMakesRoomForTheFileWaitingNext) {
  TEDataStore_t* spare = store("SPARE");
  spare->filesLayer = 1;
  TEFile_t* inFlight = closedFile(spare, "A", 20.0 * TEBytesPerMegaByte);
  inFlight->downlinkStartTime = 5.0;
  inFlight->downlinkedSize = 5.0 * TEBytesPerMegaByte;
  closedFile(spare, "B", 5.0 * TEBytesPerMegaByte);
  TEExperiment_t* memory = experiment("SSMM");
  memory->packetActive = 1;
  memory->packetStore = storeIndex("SPARE");
  struct Case {
    double fill;
    Lines expected;
  };
  const Case cases[] = {
      {101.0, {"SSMM DATA_STORE_FULL 3: Data store for exp SPARE full"}},
      {96.0, {}},
      {90.0,
       {"SSMM DATA_STORE_FULL 1: Data store for exp SPARE full RECOVERED",
        "SSMM DATA_STORE_LOST 2: Lost 1 [Mbytes] of data store SPARE memory"}},
  };
  double time = 0.0;
  for (const Case& c : cases) {
    setFill(spare, c.fill);
    EXPECT_EQ(checkAt(time += 10.0), c.expected) << c.fill;
  }
}

TEST_F(TotalResourcesTest, ASelectiveStoreOverflowsSilentlyUnlessAskedToReport) {
  for (bool report : {false, true}) {
    setting(REPORT_CONFLICTS_ON_SELECTIVE_DS, report);
    TEDataStore_t* sel = store("SEL");
    setFill(sel, 120.0);
    const Lines full = checkAt(10.0);
    setFill(sel, 50.0);
    const Lines recovered = checkAt(20.0);
    EXPECT_EQ(fill(sel), 50.0);
    if (report) {
      EXPECT_EQ(full, Lines{"SSMM DATA_STORE_FULL 3: Data store for exp SEL full"});
      EXPECT_EQ(recovered.size(), 2u);
      EXPECT_EQ(sel->nrOfOverflows, 1);
    } else {
      EXPECT_EQ(full, Lines{});
      EXPECT_EQ(recovered, Lines{});
      EXPECT_EQ(sel->nrOfOverflows, 0);
    }
  }
}

TEST_F(TotalResourcesTest, LocalMemoryFillsUpAndRecoversWithItsLostVolume) {
  TEExperiment_t* cam = experiment("CAM");
  cam->description->localMemory = 10.0;
  double& memory = cam->resources.value[TE_RES_MEMORY];
  const double values[] = {10.0, 12.0, 11.0, 10.0, 9.0, -1.0};
  const Lines expected[] = {{},
                            {"CAM MEMORY_FULL 3: Local memory full"},
                            {},
                            {},
                            {"CAM MEMORY_FULL 1: Local memory full RECOVERED",
                             "CAM MEMORY_LOST 2: Lost 3 [Mbytes] of experiment local memory"},
                            {}};
  for (int i = 0; i < 6; ++i) {
    memory = values[i];
    EXPECT_EQ(checkAt(10.0 * i), expected[i]) << values[i];
  }
  EXPECT_EQ(memory, 0.0);
  // Local memory and output of the camera count in the spacecraft totals.
  memory = 4.0;
  cam->resources.value[TE_RES_ACCUMULATED] = 7.0;
  cam->resources.value[TE_RES_AVG_UPLOAD] = 2048.0;
  checkAt(100.0);
  EXPECT_EQ(TETotalResources.value[TE_RES_MEMORY], 4.0);
  EXPECT_EQ(TETotalResources.value[TE_RES_ACCUMULATED], 7.0);
  EXPECT_EQ(TETotalResources.value[TE_RES_AVG_UPLOAD], 2048.0);
  cam->description->localMemory = 0.0;
}

TEST_F(TotalResourcesTest, PowerConditionsOfTheModelReportWhenTheyChange) {
  PowerModelDouble model;
  // overdraw, battery overdraw, soft DOD, hard DOD
  model.script = {{0, 0, 0, 0}, {1, 1, 1, 0}, {1, 1, 1, 1}, {0, 0, 1, 0}, {0, 0, 0, 0}};
  powerModel = &model;
  yrkng_PowerModel_addExperimentPowerLoad = addLoad;
  yrkng_PowerModel_update = update;
  TEPPowerFromBattOverdrawConflictSeverity = 2;
  experiment("CAM")->resources.value[TE_RES_AVG_POWER] = 12.0;
  experiment("ALTIM")->resources.value[TE_RES_AVG_POWER] = 5.0;
  const Lines expected[] = {
      {},
      {"SPACECRAFT POWER_OVERDRAW 3: Total power overdraw", "SPACECRAFT POWER_OVERDRAW 2: Power from Battery Overdraw",
       "SPACECRAFT POWER_OVERDRAW 2: DOD has reached the soft limit"},
      {"SPACECRAFT POWER_OVERDRAW 3: DOD has reached the hard limit"},
      {"SPACECRAFT POWER_OVERDRAW 1: Total power overdraw RECOVERED",
       "SPACECRAFT POWER_OVERDRAW 2: Power from Battery Overdraw RECOVERED",
       "SPACECRAFT POWER_OVERDRAW 3: DOD has reached the hard limit RECOVERED"},
      {"SPACECRAFT POWER_OVERDRAW 2: DOD has reached the soft limit RECOVERED"}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(checkAt(i, 1), expected[i]) << i;
  EXPECT_EQ(model.totalPower, 17.0);
  EXPECT_EQ(TEAvailablePower, 83.0);

  // The check after a transfer or deletion leaves the model alone: it would
  // integrate the step's energy a second time. Its conditions stay latched.
  model.script = {{1, 1, 1, 1}};
  model.call = 0;
  experiment("CAM")->resources.value[TE_RES_AVG_POWER] = 40.0;
  EXPECT_EQ(checkAt(5.0, 0), Lines{});
  EXPECT_EQ(model.call, 0u);
  EXPECT_EQ(TEAvailablePower, 83.0);
  EXPECT_EQ(TETotalResources.value[TE_RES_AVG_POWER], 45.0);  // the totals are still summed

  // A battery severity of 0 keeps the battery condition silent.
  TEPPowerFromBattOverdrawConflictSeverity = 0;
  model.script = {{0, 1, 0, 0}, {0, 0, 0, 0}};
  model.call = 0;
  EXPECT_EQ(checkAt(10.0, 1), Lines{});
  EXPECT_EQ(checkAt(11.0, 1), Lines{});
}

TEST_F(TotalResourcesTest, BusRatesReportCrossingsOfTheirWarningLevelAndLimit) {
  TEDataBus_t* bus = TEDataBus[0];
  bus->description->rateWarning = 1000.0;
  bus->description->rateLimit = 2000.0;
  struct Case {
    double rate;
    Lines expected;
  };
  const Case cases[] = {
      {1000.0, {}},
      {1500.0, {"SPACECRAFT BUS_RATE_WARNING 2: Data bus PAYLOAD warning level exceeded"}},
      {2500.0, {"SPACECRAFT BUS_RATE_LIMIT 3: Data bus PAYLOAD rate limit exceeded"}},
      {2500.0, {}},
      {500.0,
       {"SPACECRAFT BUS_RATE_WARNING 1: Data bus PAYLOAD warning level exceeded RECOVERED",
        "SPACECRAFT BUS_RATE_LIMIT 1: Data bus PAYLOAD rate limit exceeded RECOVERED"}},
  };
  for (const Case& c : cases) {
    bus->previousRate = bus->rate;
    bus->rate = c.rate;
    TEDataBus[1]->rate = 10.0;
    EXPECT_EQ(checkAt(1.0, 1), c.expected) << c.rate;
    EXPECT_EQ(TETotalDataBusRate, c.rate + 10.0);
  }
  // Not checked after a transfer.
  bus->previousRate = 0.0;
  EXPECT_EQ(checkAt(2.0, 0), Lines{});
}

// A memory still full at the period's end reports what it lost from its last
// "full" on, the volume its overflow record keeps: CAM's store of 500 MB took
// 600 MB and then 20 MB more (120 MB lost), the camera's local memory of 10 MB
// took 12 and then 11 (3 MB lost). A selective store, full and silent, stays
// silent at the end too.
TEST_F(TotalResourcesTest, TheFinishReportsTheLossOfEveryMemoryStillFullAndClosesItsRecord) {
  // The mass memory is not the only kind of experiment with stores.
  experiment("SSMM")->description->dataflow = DR_DATAFLOW_TO;
  setting(REPORT_CONFLICTS_ON_SELECTIVE_DS, false);
  TEExperiment_t* camera = experiment("CAM");
  camera->description->localMemory = 10.0;
  setFill(store("CAM"), 600.0);
  setFill(store("SEL"), 120.0);
  camera->resources.value[TE_RES_MEMORY] = 12.0;
  checkAt(10.0);
  setFill(store("CAM"), 520.0);
  camera->resources.value[TE_RES_MEMORY] = 11.0;
  checkAt(20.0);
  ASSERT_EQ(store("CAM")->overflowOpen, 1);
  TEResetConflicts();
  at(50.0);
  TimelineExecutorFinish();
  EXPECT_EQ(currentConflicts(), (Lines{"SSMM DATA_STORE_LOST 2: Lost 120 [Mbytes] of data store CAM memory",
                                       "CAM MEMORY_LOST 2: Lost 3 [Mbytes] of experiment local memory"}));
  TEDataStore_t* cam = store("CAM");
  EXPECT_EQ(cam->overflowOpen, 0);
  ASSERT_EQ(cam->nrOfOverflows, 1);
  EXPECT_EQ(cam->overflows[0].end - refDate, 50.0);
  EXPECT_EQ(cam->overflows[0].lostVolume, 120.0);
  experiment("SSMM")->description->dataflow = DR_DATAFLOW_MASS_MEMORY;
  camera->description->localMemory = 0.0;
}

}  // namespace
