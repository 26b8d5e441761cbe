#include <string>
#include <vector>

#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"

// A run of the whole resource side: an imager writes into a small store of a
// mass memory that a telemetry experiment dumps more slowly than it fills,
// until the imager goes idle and the dump drains the store; meanwhile the
// imager's power profile rises above its modelled power for a while.
namespace {

const char* const kRun =
    "Nr_of_experiments: 3\n"
    "Experiment: SSMM \"Mass memory\"\n"
    "  Nr_of_data_stores: 1\n"
    "  Data_store: IMG 0.02 [Mbytes] 1024 [bytes] 5 1\n"
    "Experiment: IMG \"Imager\"\n"
    "  Dataflow: TO_DS SSMM IMG\n"
    "  Nr_of_modes: 2\n"
    "  Mode: OBSERVE \"Observing\"\n"
    "    Nominal_power: 5 [W]\n"
    "    Nominal_data_rate: 4000\n"
    "  Mode: IDLE \"Idle\"\n"
    "    Nominal_power: 5 [W]\n"
    "Experiment: TM \"Telemetry\"\n"
    "  Dataflow: FROM_DS SSMM IMG\n"
    "  Nr_of_modes: 1\n"
    "  Mode: DUMP \"Dump\"\n"
    "    Nominal_data_rate: 1000\n";

class ResourceRunTest : public ExecutorFixture {};

TEST_F(ResourceRunTest, VolumesAreConservedAndEachEpisodeIsReportedOnce) {
  describe(kRun);
  initialise();
  ASSERT_EQ(TEExecutionState, TE_STATE_INITIALISED) << allLines();
  TEExperiment_t* img = experiment("IMG");
  TEExperiment_t* tm = experiment("TM");
  TEDataStore_t* store = experiment("SSMM")->dataStores[0];
  std::vector<std::string> episodes;
  // A power profile above the modelled 5 W from 50 s to 100 s: one limit episode.
  DRProfileValue_t points[] = {{0.0, 4.0}, {50.0, 7.0}, {70.0, 9.0}, {100.0, 3.0}};
  DRProfileValue_t* pointers[] = {&points[0], &points[1], &points[2], &points[3]};
  img->powerProfile.active = 1;
  img->powerProfile.nrOfPoints = 4;
  img->powerProfile.points = pointers;
  img->hasProfiles = 1;
  img->processingSource[0] = TE_SOURCE_MODELLING;
  ASSERT_EQ(TEUpdateMode("IMG", "OBSERVE", "test", 0), 1);
  ASSERT_EQ(TEUpdateMode("TM", "DUMP", "test", 0), 1);
  for (double t = 0.0; t <= 300.0; t += 10.0) {
    if (t == 150.0) {
      ASSERT_EQ(TEUpdateMode("IMG", "IDLE", "test", 0), 1);  // the dump now drains the store
    }
    TimelineExecutorTimeStepPreReset();
    now = t;
    TECurrentDateTime = refDate + t;
    TimelineExecutorTimeStep();
    TECheckTotalResources(1);
    for (int c = 0; c < TENrOfConflicts; ++c)
      episodes.push_back(std::to_string(static_cast<int>(t)) + " " + TEConflict[c].conflict + " " +
                         std::to_string(TEConflict[c].recovered));
    TimelineExecutorTimeStepResetChanges();
    TEResetConflicts();
  }
  double lost = store->overflowOpen != 0 ? store->lostVolume : 0.0;
  for (int o = 0; o < store->nrOfOverflows; ++o) lost += store->overflows[o].lostVolume;
  const double generated = img->resources.value[TE_RES_ACCUMULATED];
  const double downlinked = store->resources.value[TE_RES_ACCUMULATED];
  const double stored = store->resources.value[TE_RES_MEMORY];
  std::string all;
  for (const std::string& e : episodes) all += e + "\n";
  // 4000 bits/sec for the 14 steps of 10 s up to the idle mode at 150 s; the
  // dump takes 1000 bits/sec in all 30 steps after the first.
  EXPECT_NEAR(generated, 140.0 * 4000.0 / TEBitsPerMegaByte, 1e-12);
  EXPECT_NEAR(downlinked, 300.0 * 1000.0 / TEBitsPerMegaByte, 1e-12);
  EXPECT_GT(lost, 0.0) << all;
  EXPECT_NEAR(generated, stored + downlinked + lost, 1e-9) << all;
  EXPECT_NEAR(tm->resources.value[TE_RES_ACCUMULATED], downlinked, 1e-9);
  int starts = 0;
  int ends = 0;
  for (const std::string& e : episodes) {
    if (e.find("DATA_STORE_FULL 0") != std::string::npos) ++starts;
    if (e.find("DATA_STORE_FULL 1") != std::string::npos) ++ends;
  }
  EXPECT_EQ(starts, 1) << all;
  EXPECT_EQ(ends, 1) << all;
  const std::vector<std::string> power = {"50 POWER_LIMIT 0", "50 LIMIT_VALUE 0", "100 POWER_LIMIT 1",
                                          "100 MAXIMUM_VALUE 1"};
  std::vector<std::string> limits;
  for (const std::string& e : episodes)
    if (e.find("POWER_LIMIT") != std::string::npos || e.find("_VALUE") != std::string::npos) limits.push_back(e);
  EXPECT_EQ(limits, power) << all;
  EXPECT_EQ(img->work.power.maximum, 9.0);
  img->powerProfile = TEStepProfile_t{};
}

}  // namespace
