#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEPeriods.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"

class FullResourceRunTest : public ExecutorFixture {
 protected:
  void SetUp() override {
    ExecutorFixture::SetUp();
    setting(COMPUTE_DS_LATENCY, true);
    setting(MTL_CMD_IS_GLOBAL, true);
    setting(SEQUENCE_IS_GLOBAL, true);
    CRLatencyEoPEventDefined = 1;
    std::snprintf(CRLatencyEoPEventLabel, sizeof CRLatencyEoPEventLabel, "%s", "PERIOD_END");
    describeFixture("resource_run.edf");
    TEStopTimeDefined = 1;
    TEStopAtDateTime = refDate + 200.0;
    loadEventFixtures("resource_run.evf");
    readTimelineFixture("resource_run.itl");
    EHResolveEvents(1, 0);
    ASSERT_EQ(EHExecutionState, EH_STATE_INITIALISED) << allLines();
    afterStep = [] {
      TEUpdateDataValues(2, 0);
      TECheckTotalResources(1);
      TEUpdateProfiles();
      TECheckConstraints();
    };
  }
  void TearDown() override {
    CRLatencyEoPEventDefined = 0;
    CRLatencyEoPEventLabel[0] = '\0';
    CRLatencyMethod = CR_LATENCY_FIRST_DATA;
    ExecutorFixture::TearDown();
  }
};

TEST_F(FullResourceRunTest, Probe) {
  CRLatencyMethod = std::atoi(std::getenv("LM"));
  initialise();
  ASSERT_EQ(TEExecutionState, TE_STATE_INITIALISED) << allLines();
  std::vector<std::string> records;
  step(0.0);
  const double bits = TEBitsPerMegaByte;
  while (TEExecutionState == TE_STATE_EXECUTING && now < 300.0) {
    step(now + 10.0);
    for (const auto& c : conflicts) records.push_back(std::to_string(now) + " " + c);
    TEExperiment_t* loc = experiment("LOC");
    TEExperiment_t* ssmm = experiment("SSMM");
    TEDataStore_t* d = ssmm->dataStores[0];
    TEDataStore_t* f = ssmm->dataStores[1];
    TEDataStore_t* s = ssmm->dataStores[2];
    std::printf("%g: locmem %.1f locacc %.1f | dumps %.1f acc %.1f lost %.1f | files %.1f acc %.1f | sel %.1f lost %.1f | bus %.1f\n",
                now, loc->resources.value[TE_RES_MEMORY] * bits, loc->resources.value[TE_RES_ACCUMULATED] * bits,
                d->resources.value[TE_RES_MEMORY] * bits, d->resources.value[TE_RES_ACCUMULATED] * bits,
                d->lostVolume * bits, f->resources.value[TE_RES_MEMORY] * bits,
                f->resources.value[TE_RES_ACCUMULATED] * bits, s->resources.value[TE_RES_MEMORY] * bits,
                s->lostVolume * bits, TEDataBus[0]->rate);
    for (TEFile_t* file = f->filesHead; file; file = file->next)
      std::printf("   file %s size %g dl %g open %g close %g start %g end %g\n", file->name, file->size,
                  file->downlinkedSize, file->openTime, file->closeTime, file->downlinkStartTime,
                  file->downlinkEndTime);
  }
  for (auto& r : records) std::printf("%s\n", r.c_str());
  std::printf("%s\n", allLines().c_str());
  TEDataStore_t* d = experiment("SSMM")->dataStores[0];
  TimelineExecutorFinish();
  for (int p = 0; p < d->nrOfLatencyPeriods; ++p)
    std::printf("period %d latency %g marker %g started %d\n", p, d->latencyPeriods[p].latency,
                d->latencyPeriods[p].markerLatency, d->latencyPeriods[p].started);
}
