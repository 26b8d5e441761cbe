#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActions.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEPeriods.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"

// The resource side end to end on the fixture resource_run.edf with its
// timeline resource_run.itl and event file resource_run.evf: steps of 10 s
// from 0 to 200 s through the executor's step and then, where the
// next-generation core takes its part of the step, the data values after the
// downlink, the totals check, the profiles and the constraints. Every
// expected figure below is worked out by hand from the fixture's rates, in
// bits (a step moves rate x 10 s):
//   LOC gathers 3000 bits/sec into its 4 Kbyte (32768 bit) local memory until
//   100 s and sends 2000 bits/sec of it over PAYLOAD into DUMPS: the memory
//   holds 10000, 20000, 30000 and then is full at 40 s (7232 lost), loses
//   10000 in each of 50 to 90 s and leaves full at 100 s with 12768, which
//   the step of 110 s sends: 10 x 20000 + 12768 sent in all.
//   DUMPS (12 Kbytes, 98304 bits, packets of 8192 bits) thus receives 20000
//   per step up to 100 s and 12768 at 110 s; FTSDL takes 15000 per step from
//   50 s on: the fill is full at 80 s (1696 lost), loses 5000 at 90 and
//   100 s, leaves full at 120 s (81072 < 98304 - 8192) and is empty at 180 s
//   (6072 in the last drain).
//   CAM writes 8000 bits/sec into the file IMG1 of FILES from 20 s to 50 s
//   (four steps, 40000 bytes); the file closes at 60 s, where TM starts it
//   as one packet and sends 5000 bytes a step (4000 bits/sec) until 130 s.
//   SPEC writes 1000 bits/sec into the selective store SEL (2 Kbytes, 16384
//   bits): full at 20 s and then losing the rest silently; at 150 s COPY moves
//   1024 bytes (8192 bits) of it into ARCHIVE.
//   PAYLOAD carries LOC's 2000 bits/sec (1276.8 at 110 s) and CAM's 8000.
namespace {

constexpr double kStep = 10.0;
constexpr double kEnd = 200.0;

const char* const kStoreLabels[] = {"DUMPS", "FILES", "SEL", "ARCHIVE"};

double bitsOf(double megabytes) { return megabytes * TEBitsPerMegaByte; }

class ResourceEndToEndTest : public ExecutorFixture {
 protected:
  void SetUp() override {
    ExecutorFixture::SetUp();
    setting(COMPUTE_DS_LATENCY, true);
    // The timeline calls the actions without their experiment's sequence.
    setting(MTL_CMD_IS_GLOBAL, true);
    setting(SEQUENCE_IS_GLOBAL, true);
    // The configuration's latency event and method go back to their defaults
    // with the configuration reader's at tear-down.
    CRLatencyEoPEventDefined = 1;
    std::snprintf(CRLatencyEoPEventLabel, sizeof CRLatencyEoPEventLabel, "%s", "PERIOD_END");
    describeFixture("resource_run.edf");
    TEStopTimeDefined = 1;
    TEStopAtDateTime = refDate + kEnd;
    loadEventFixtures("resource_run.evf");
    readTimelineFixture("resource_run.itl");
    EHResolveEvents(1, 0);
    ASSERT_EQ(EHExecutionState, EH_STATE_INITIALISED) << allLines();
    // The next-generation core's part of the step, in its order.
    afterStep = [] {
      TEUpdateDataValues(2, 0);
      TECheckTotalResources(1);
      TEUpdateProfiles();
      TECheckConstraints();
    };
  }

  // Runs the whole timeline, keeping every step's conflicts as "time text" and
  // the interior values, then finishes the run.
  void run() {
    initialise();
    ASSERT_EQ(TEExecutionState, TE_STATE_INITIALISED) << allLines();
    step(0.0);
    while (now < kEnd && TEExecutionState == TE_STATE_EXECUTING) {
      step(now + kStep);
      const int t = static_cast<int>(now);
      for (const std::string& conflict : conflicts) episodes.push_back(std::to_string(t) + " " + conflict);
      incomingRates.insert(incomingRates.end(), storeChanges.begin(), storeChanges.end());
      localMemory[t] = bitsOf(experiment("LOC")->resources.value[TE_RES_MEMORY]);
      dumpsFill[t] = bitsOf(store("DUMPS")->resources.value[TE_RES_MEMORY]);
      busRate[t] = TEDataBus[0]->rate;
      const TEFile_t* file = store("FILES")->filesHead;
      fileSent[t] = file != nullptr ? file->downlinkedSize : -1.0;
      fileQueued[t] = store("FILES")->downloadHead != nullptr;
      for (int r = 0; r < TENrOfDataTransfers; ++r) {
        const TEDataTransfer_t* transfer = TEDataTransfer[r];
        transfers.push_back(std::to_string(t) + " " + transfer->sourceStore + "->" + transfer->targetStore + " " +
                            std::to_string(transfer->hasTimes));
        transferred += bitsOf(transfer->volume);
      }
    }
    ASSERT_EQ(now, kEnd) << allLines();
    TimelineExecutorFinish();
  }

  TEDataStore_t* store(const char* label) const {
    TEExperiment_t* ssmm = experiment("SSMM");
    const int index = TEGetDataStoreByName(TEGetExperimentID("SSMM"), label);
    return index >= 0 ? ssmm->dataStores[index] : nullptr;
  }
  double fillOf(const char* label) const { return bitsOf(store(label)->resources.value[TE_RES_MEMORY]); }
  double leftOf(const char* label) const { return bitsOf(store(label)->resources.value[TE_RES_ACCUMULATED]); }
  double accumulatedOf(const char* experimentLabel) const {
    return bitsOf(experiment(experimentLabel)->resources.value[TE_RES_ACCUMULATED]);
  }

  std::vector<std::string> episodes;
  std::map<int, double> localMemory;
  std::map<int, double> dumpsFill;
  std::map<int, double> busRate;
  std::map<int, double> fileSent;  // bytes; -1 before the file exists
  std::map<int, bool> fileQueued;
  std::vector<std::string> incomingRates;  // the data-store change records, "time: DUMPS FILES SEL ARCHIVE"
  std::vector<std::string> transfers;      // "time SOURCE->TARGET hasTimes"
  double transferred = 0.0;            // bits
};

// Each holder keeps what entered it: generated or moved in = held + sent on
// (downlinked or copied out) + lost; and so does the whole.
TEST_F(ResourceEndToEndTest, VolumesAreConservedInEveryHolderAndInTotal) {
  run();
  ASSERT_FALSE(HasFatalFailure());
  const double gathered = 3000.0 * 90.0;  // LOC, 10 s to 90 s
  const double imaged = 8000.0 * 40.0;    // CAM, 20 s to 50 s
  const double measured = 1000.0 * kEnd;  // SPEC, every step after the first
  // The local memory.
  const double sent = accumulatedOf("LOC");
  const double localLost = bitsOf(experiment("LOC")->memoryLostVolume);
  EXPECT_NEAR(sent, 10.0 * 20000.0 + 12768.0, 1e-6);
  EXPECT_NEAR(localLost, 7232.0 + 5.0 * 10000.0, 1e-6);
  EXPECT_NEAR(gathered, localMemory[200] + sent + localLost, 1e-6);
  // DUMPS: what LOC sent, drained by the FTS downlink, lost once.
  TEDataStore_t* dumps = store("DUMPS");
  ASSERT_EQ(dumps->nrOfOverflows, 1);
  const double dumpsLost = bitsOf(dumps->overflows[0].lostVolume);
  EXPECT_NEAR(dumpsLost, 1696.0 + 2.0 * 5000.0, 1e-6);
  EXPECT_NEAR(leftOf("DUMPS"), 13.0 * 15000.0 + 6072.0, 1e-6);
  EXPECT_NEAR(accumulatedOf("FTSDL"), leftOf("DUMPS"), 1e-6);
  EXPECT_NEAR(sent, fillOf("DUMPS") + leftOf("DUMPS") + dumpsLost, 1e-6);
  // FILES: the whole file went down as one packet.
  EXPECT_NEAR(accumulatedOf("CAM"), imaged, 1e-6);
  EXPECT_NEAR(leftOf("FILES"), imaged, 1e-6);
  EXPECT_NEAR(accumulatedOf("TM"), imaged, 1e-6);
  EXPECT_EQ(fillOf("FILES"), 0.0);
  // SEL keeps its size, 8192 bits left for ARCHIVE, the rest is lost (and
  // reported nowhere: no overflow record for a selective store).
  TEDataStore_t* sel = store("SEL");
  EXPECT_NEAR(accumulatedOf("SPEC"), measured, 1e-6);
  EXPECT_NEAR(fillOf("SEL"), 16384.0, 1e-6);
  EXPECT_NEAR(leftOf("SEL"), 8192.0, 1e-6);
  EXPECT_NEAR(bitsOf(sel->lostVolume), measured - 16384.0 - 8192.0, 1e-6);
  EXPECT_EQ(sel->nrOfOverflows, 0);
  EXPECT_EQ(transfers, std::vector<std::string>{"150 SEL->ARCHIVE 1"});
  EXPECT_NEAR(transferred, 8192.0, 1e-6);
  EXPECT_NEAR(fillOf("ARCHIVE"), 8192.0, 1e-6);
  EXPECT_EQ(leftOf("ARCHIVE"), 0.0);
  // The whole: the copy stays inside.
  double held = localMemory[200];
  for (const char* label : kStoreLabels) held += fillOf(label);
  const double downlinked = accumulatedOf("FTSDL") + accumulatedOf("TM");
  const double lost = localLost + dumpsLost + bitsOf(sel->lostVolume);
  EXPECT_NEAR(gathered + imaged + measured, held + downlinked + lost, 1e-6);
}

// The fills step by step, where the gains, drains and cuts meet.
TEST_F(ResourceEndToEndTest, FillsFollowTheRatesStepByStep) {
  run();
  ASSERT_FALSE(HasFatalFailure());
  const std::map<int, double> local = {{10, 10000.0}, {20, 20000.0}, {30, 30000.0}, {40, 32768.0},
                                       {90, 32768.0}, {100, 12768.0}, {110, 0.0},    {200, 0.0}};
  for (const auto& [t, bits] : local) EXPECT_NEAR(localMemory[t], bits, 1e-6) << "LOC at " << t;
  const std::map<int, double> dumps = {{10, 20000.0},  {40, 80000.0},  {50, 85000.0},  {70, 95000.0},
                                       {80, 98304.0},  {100, 98304.0}, {110, 96072.0}, {120, 81072.0},
                                       {170, 6072.0},  {180, 0.0}};
  for (const auto& [t, bits] : dumps) EXPECT_NEAR(dumpsFill[t], bits, 1e-6) << "DUMPS at " << t;
  const std::map<int, double> bus = {{10, 2000.0}, {20, 10000.0}, {50, 10000.0}, {60, 2000.0},
                                     {100, 2000.0}, {110, 1276.8}, {120, 0.0}};
  for (const auto& [t, rate] : bus) EXPECT_NEAR(busRate[t], rate, 1e-9) << "PAYLOAD at " << t;
  // A store's incoming rate is its share of what arrived in the step; a record
  // only in the steps in which a rate changed.
  EXPECT_EQ(incomingRates, (std::vector<std::string>{"10: 2000 0 1000 0", "20: 2000 8000 1000 0",
                                                     "60: 2000 0 1000 0", "110: 1276.8 0 1000 0",
                                                     "120: 0 0 1000 0"}));
}

// Overflows, limits and constraints: one start and one end per episode, at the
// steps worked out above, and nothing for the selective store.
TEST_F(ResourceEndToEndTest, EachEpisodeGivesOneStartAndOneEnd) {
  run();
  ASSERT_FALSE(HasFatalFailure());
  char localLost[160];
  std::snprintf(localLost, sizeof localLost, "100 LOC MEMORY_LOST 2: Lost %g [Mbytes] of experiment local memory",
                57232.0 / TEBitsPerMegaByte);
  char dumpsLost[160];
  std::snprintf(dumpsLost, sizeof dumpsLost, "120 SSMM DATA_STORE_LOST 2: Lost %g [Mbytes] of data store DUMPS memory",
                11696.0 / TEBitsPerMegaByte);
  EXPECT_EQ(episodes, (std::vector<std::string>{
                          "10 SPACECRAFT BUS_RATE_WARNING 2: Data bus PAYLOAD warning level exceeded",
                          "20 SPACECRAFT BUS_RATE_LIMIT 3: Data bus PAYLOAD rate limit exceeded",
                          "40 LOC MEMORY_FULL 3: Local memory full",
                          "50 SSMM FILLED 2: Dump store above 10 Kbytes",
                          "60 SPACECRAFT BUS_RATE_LIMIT 1: Data bus PAYLOAD rate limit exceeded RECOVERED",
                          "80 SSMM DATA_STORE_FULL 3: Data store for exp DUMPS full",
                          "100 LOC MEMORY_FULL 1: Local memory full RECOVERED",
                          localLost,
                          "110 SPACECRAFT BUS_RATE_WARNING 1: Data bus PAYLOAD warning level exceeded RECOVERED",
                          "120 SSMM DATA_STORE_FULL 1: Data store for exp DUMPS full RECOVERED",
                          dumpsLost,
                          "120 SSMM FILLED 2: Dump store above 10 Kbytes RECOVERED",
                      }))
      << allLines();
  const TEOverflow_t& overflow = store("DUMPS")->overflows[0];
  EXPECT_EQ(overflow.start, refDate + 80.0);
  EXPECT_EQ(overflow.end, refDate + 120.0);
}

// The file opens, grows with CAM's data, closes into the download queue, goes
// down over eight steps and is marked downloaded.
TEST_F(ResourceEndToEndTest, TheFileIsOpenedClosedQueuedAndDownlinked) {
  run();
  ASSERT_FALSE(HasFatalFailure());
  const TEFile_t* file = store("FILES")->filesHead;
  ASSERT_NE(file, nullptr);
  EXPECT_STREQ(file->name, "IMG1");
  EXPECT_EQ(file->next, nullptr);
  EXPECT_EQ(file->size, 40000.0);
  EXPECT_EQ(file->openTime, 20.0);
  EXPECT_EQ(file->closeTime, 60.0);
  EXPECT_EQ(file->downlinkStartTime, 60.0);
  EXPECT_EQ(file->downlinkEndTime, 130.0);
  EXPECT_EQ(file->deletionTime, 130.0);
  EXPECT_EQ(file->downlinkedSize, 40000.0);
  EXPECT_EQ(fileSent[10], -1.0);
  for (int t = 20; t <= 50; t += 10) {
    EXPECT_EQ(fileSent[t], 0.0) << t;
    EXPECT_FALSE(fileQueued[t]) << "open at " << t;
  }
  for (int t = 60; t <= 120; t += 10) {
    EXPECT_EQ(fileSent[t], 5000.0 * (t - 50) / 10.0) << t;
    EXPECT_TRUE(fileQueued[t]) << "going down at " << t;
  }
  EXPECT_FALSE(fileQueued[130]);
  EXPECT_EQ(fileSent[200], 40000.0);
}

// The latency figures of DUMPS for each method. Periods begin at 10 s and
// 60 s (the event file). The data of a step count as written evenly over the
// following 10 s and leave first in, first out; a drain's age is the time
// from the writing of its oldest bit to the step of the drain. By hand:
//   period 0: 100000 bits written 10 s to 50 s at 2000 bits/sec, drained
//   15000 a step from 50 s: ages 40, 42.5, ... 52.5 and the last 10000 at
//   110 s aged 55.
//   period 1: 40000 (60 s to 80 s at 2000 bits/sec), 18304 (80 s to 90 s,
//   after the cut), 30000 (90 s to 110 s at 1500) and 12768 (110 s to 120 s),
//   drained from 110 s (after period 0's last 10000) to 180 s.
struct Drain {
  double age;
  double bits;
};
struct PeriodDrains {
  double start;      // the period's beginning
  double firstDump;  // the writing time of the first bit drained
  double lastDrain;  // the step of the last drain
  std::vector<Drain> drains;
};

std::vector<PeriodDrains> drainsByHand() {
  const double eStart = 90.0 + 20.0 * 6696.0 / 30000.0;  // 90 s item after 6696 bits left at 150 s
  const double fRest = 110.0 + 10.0 * 6696.0 / 12768.0;  // 110 s item after 6696 bits left at 170 s
  return {
      {10.0, 10.0, 110.0,
       {{40.0, 15000.0}, {42.5, 15000.0}, {45.0, 15000.0}, {47.5, 15000.0}, {50.0, 15000.0}, {52.5, 15000.0},
        {55.0, 10000.0}}},
      {60.0, 60.0, 180.0,
       {{110.0 - 60.0, 5000.0},
        {120.0 - 62.5, 15000.0},
        {130.0 - 70.0, 15000.0},
        {140.0 - 77.5, 5000.0},
        {140.0 - 80.0, 10000.0},
        {150.0 - (80.0 + 10.0 * 10000.0 / 18304.0), 8304.0},
        {150.0 - 90.0, 6696.0},
        {160.0 - eStart, 15000.0},
        {170.0 - (eStart + 10.0), 8304.0},
        {170.0 - 110.0, 6696.0},
        {180.0 - fRest, 6072.0}}},
  };
}

double expectedFigure(int method, const PeriodDrains& period) {
  switch (method) {
    case CR_LATENCY_FIRST_DATA:
      return period.drains.front().age;
    case CR_LATENCY_LAST_DATA:
      return period.drains.back().age;
    case CR_LATENCY_ALL_DATA:
      return period.lastDrain - period.firstDump;
    default: {
      double weighted = 0.0;
      double total = 0.0;
      for (const Drain& drain : period.drains) {
        weighted += drain.age * drain.bits;
        total += drain.bits;
      }
      return weighted / total;
    }
  }
}

class ResourceLatencyTest : public ResourceEndToEndTest, public ::testing::WithParamInterface<int> {};

TEST_P(ResourceLatencyTest, FiguresOfEachPeriodFollowTheMethod) {
  CRLatencyMethod = GetParam();
  run();
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<PeriodDrains> periods = drainsByHand();
  TEDataStore_t* dumps = store("DUMPS");
  ASSERT_EQ(TEGetNrOfLatencyPeriods(), 2);
  ASSERT_EQ(dumps->nrOfLatencyPeriods, 2);
  double period1Bits = 0.0;
  for (const Drain& drain : periods[1].drains) period1Bits += drain.bits;
  EXPECT_NEAR(period1Bits, 40000.0 + 18304.0 + 30000.0 + 12768.0, 1e-9);
  for (int p = 0; p < 2; ++p) {
    const TELatencyPeriod_t& period = dumps->latencyPeriods[p];
    EXPECT_EQ(TEGetLatencyPeriodTime(p), periods[p].start);
    EXPECT_NEAR(period.latency, expectedFigure(GetParam(), periods[p]), 1e-9) << "period " << p;
    EXPECT_EQ(period.started, 1);
    EXPECT_EQ(period.complete, 1) << "period " << p;
    // The period's marker left with the first data drained after it.
    EXPECT_EQ(period.markerReached, 1);
    EXPECT_NEAR(period.markerLatency, p == 0 ? 50.0 - 10.0 : 110.0 - 60.0, 1e-9);
  }
}

std::string methodName(const ::testing::TestParamInfo<int>& method) {
  static const char* const kNames[] = {"FirstData", "LastData", "AllData", "UseAverage"};
  return kNames[method.param];
}

INSTANTIATE_TEST_SUITE_P(Methods, ResourceLatencyTest,
                         ::testing::Values(CR_LATENCY_FIRST_DATA, CR_LATENCY_LAST_DATA, CR_LATENCY_ALL_DATA,
                                           CR_LATENCY_USE_AVERAGE),
                         methodName);

}  // namespace
