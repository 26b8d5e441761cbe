#include <string>
#include <vector>

#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"

// A run of the whole resource side: an imager writes into a small store of a
// mass memory that a telemetry experiment dumps more slowly than it fills,
// until the imager goes idle and the dump drains the store.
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
    "Experiment: TM \"Telemetry\"\n"
    "  Dataflow: FROM_DS SSMM IMG\n"
    "  Nr_of_modes: 1\n"
    "  Mode: DUMP \"Dump\"\n"
    "    Nominal_data_rate: 1000\n";

class ResourceRunTest : public ExecutorFixture {};

TEST_F(ResourceRunTest, VolumesAreConservedAndTheOverflowIsReportedOnce) {
  describe(kRun);
  initialise();
  ASSERT_EQ(TEExecutionState, TE_STATE_INITIALISED) << allLines();
  TEExperiment_t* img = experiment("IMG");
  TEExperiment_t* tm = experiment("TM");
  TEDataStore_t* store = experiment("SSMM")->dataStores[0];
  std::vector<std::string> episodes;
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
  EXPECT_GT(generated, 0.0);
  EXPECT_GT(downlinked, 0.0);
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
}

}  // namespace
