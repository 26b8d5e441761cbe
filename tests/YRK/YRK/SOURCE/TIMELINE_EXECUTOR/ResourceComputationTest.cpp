/*
 * Exercises the resource computation from the inside out: totals of an experiment or a PID first,
 * then single flow values, then envelope hooks, and last whole executor steps. The fixtures stack
 * up in the same way: one loads an experiment file and finds CAM, the next fixes the scale factors
 * and clears old results, a further one adds a hand-built flow value. Tests write tracked values,
 * priority orders and change flags straight into the executor's structures, run a computation and
 * read back resources, flow maps or store fills. Conflicts collect in a global table, so they must
 * be taken right after the call they belong to. Reporting marks and sums persist between calls,
 * which makes the order of the calls within a test part of what is checked.
 */
#include <string>
#include <vector>

#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActions.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceComputation.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"

// The resource computation of an experiment: which source a value comes
// from, when it is invalid or over its limit (one start and one end conflict
// per episode), how a flow value is cut, checked and booked, and what one
// executor step moves through the processing stages.
namespace {

// The conflicts recorded since the last call, as "TYPE severity: text [RECOVERED]".
std::vector<std::string> takeConflicts() {
  // Copies the texts out before the reset, because the reset empties the global table they are
  // read from. A second call with no computation in between therefore returns an empty list.
  std::vector<std::string> texts;
  for (int c = 0; c < TENrOfConflicts; ++c)
    texts.push_back(std::string(TEConflict[c].conflict) + " " + std::to_string(TEConflict[c].severity) + ": " +
                    TEConflict[c].description + (TEConflict[c].recovered != 0 ? " RECOVERED" : ""));
  TEResetConflicts();
  return texts;
}

// Overwrites all four priority slots, so nothing of the order loaded from the experiment file
// remains. A shorter order is padded with TE_SOURCE_NONE.
void setOrder(int order[TE_NR_OF_SOURCES_IN_ORDER], int a, int b, int c, int d) {
  order[0] = a;
  order[1] = b;
  order[2] = c;
  order[3] = d;
}

// The camera of storage.edf (or of another fixture), initialised.
class CameraFixture : public ExecutorFixture {
 protected:
  // Virtual so that a derived class can run the same set-up on another file. It is called from
  // SetUp, when the object is fully constructed, so the override takes effect.
  virtual const char* fixture() const { return "storage.edf"; }

  void SetUp() override {
    ExecutorFixture::SetUp();
    initialiseOnFixture(fixture());
    cam = experiment("CAM");
    ASSERT_NE(cam, nullptr);
  }

  TEExperiment_t* cam = nullptr;
};

// Base for tests that call the total computations directly, without an executor step. It gives
// known scale factors and an empty starting point.
class ResourceTotalsTest : public CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    // Power is scaled by 2 and data rates by 1, so a scaled power can be told apart from the
    // tracked one: an envelope of 130 must appear as 260 in the resources.
    cam->description->powerFactor = 2.0;
    cam->description->dataRateFactor = 1.0;
    // The totals start from this snapshot, so zeroing it keeps modelled values of the loaded
    // experiment out of the expected sums.
    cam->work.modellingSnapshot = TEResources_t{};
    // Drops whatever the initialisation reported, so the first check in a test sees its own
    // conflicts only.
    takeConflicts();
  }

  // Totals from a clean modelling result with the given power envelope.
  void totalsWithPowerEnvelope(YRKBool_t present, double value) {
    // The braces give presence first, then the value. An absent value may still carry a number,
    // which must not be used.
    cam->work.envelopePower = TETrackedValue_t{present, value, 0};
    TEComputeExpTotals(cam, 1);
  }
};

// The envelope is first in the order and supplies the power, while processingSource names the
// profile as the limit. The scaled values run 200.005, 200.0051, 260, 220, 180 and 190 against
// 200, so the excursion opens at the second step and closes at the fifth with the maximum of 260.
TEST_F(ResourceTotalsTest, APowerExcursionGivesOneStartAndOneEndCarryingTheMaximum) {
  setOrder(cam->processingOrder[0], TE_SOURCE_ENVELOPE, TE_SOURCE_BASELINE, TE_SOURCE_PROFILE, TE_SOURCE_MODELLING);
  cam->processingSource[0] = TE_SOURCE_PROFILE;
  cam->powerProfile.tracked = TETrackedValue_t{1, 200.0, 0};  // the limit, compared with the scaled power
  struct Step {
    double envelope;
    std::vector<std::string> conflicts;
  };
  // The steps form one sequence and cannot be reordered: the open excursion and its maximum are
  // kept in the experiment between the calls.
  const std::vector<Step> steps = {
      {100.0025, {}},  // 200.005 W: exactly 0.005 above is not over
      {100.00255,
       {"POWER_LIMIT 3: Power envelope exceeds profile", "LIMIT_VALUE 1: Limit (profile) value 200 [Watts]"}},
      {130.0, {}},
      {110.0, {}},  // below the maximum: nothing new
      {90.0,
       {"POWER_LIMIT 1: Power envelope exceeds profile RECOVERED",
        "MAXIMUM_VALUE 1: Maximum (envelope) value 260 [Watts] RECOVERED"}},
      {95.0, {}},
  };
  for (size_t s = 0; s < steps.size(); ++s) {
    // No reset happens between steps, so a conflict repeated while the excursion lasts would show
    // up here as an extra text.
    totalsWithPowerEnvelope(1, steps[s].envelope);
    EXPECT_EQ(takeConflicts(), steps[s].conflicts) << "step " << s;
    EXPECT_DOUBLE_EQ(cam->resources.value[TE_RES_AVG_POWER], 2.0 * steps[s].envelope) << "step " << s;
    EXPECT_EQ(cam->work.power.total.value, steps[s].envelope) << "the tracked total stays unscaled";
  }
}

// The episode opens with -5, stays silent at -3 and closes at 4, where the power becomes 2 * 4 =
// 8. The closing conflict has its own type, DEF_PW_INVALID, rather than repeating DEF_PW_NEGATIVE.
TEST_F(ResourceTotalsTest, ANegativePowerIsReportedOnceCountsAsAbsentAndIsClosedWhenValid) {
  setOrder(cam->processingOrder[0], TE_SOURCE_ENVELOPE, TE_SOURCE_BASELINE, TE_SOURCE_PROFILE, TE_SOURCE_MODELLING);
  totalsWithPowerEnvelope(1, -5.0);
  EXPECT_EQ(takeConflicts(), (std::vector<std::string>{"DEF_PW_NEGATIVE 3: Negative power value -5",
                                                       "RESOURCE_VALUE 1: Using envelope resource value"}));
  // The invalid value is dropped entirely instead of being passed on as a negative resource, hence
  // the 0 in the next check.
  EXPECT_EQ(cam->work.power.total.present, 0);
  EXPECT_EQ(cam->resources.value[TE_RES_AVG_POWER], 0.0);
  totalsWithPowerEnvelope(1, -3.0);
  EXPECT_TRUE(takeConflicts().empty());
  totalsWithPowerEnvelope(1, 4.0);
  EXPECT_EQ(takeConflicts(), (std::vector<std::string>{"DEF_PW_INVALID 1: Invalid power value RECOVERED"}));
  EXPECT_EQ(cam->resources.value[TE_RES_AVG_POWER], 8.0);
}

// The sources carry 10, 20 and 30, so the resulting power reveals which was taken: 20, 60, 40, 60
// and 0 after scaling by 2.
TEST_F(ResourceTotalsTest, TheFirstPresentSourceInThePriorityOrderIsSelected) {
  struct Case {
    int order[4];
    bool envelope, profile, modelling;
    int selected;
    double power;
  };
  // In the orders, 2 is the profile, 3 the modelling and 4 none. In the last case the envelope is
  // present but not listed, so it cannot be selected and the power is 0.
  const std::vector<Case> cases = {
      {{0, 1, 2, 3}, true, true, true, TE_SOURCE_ENVELOPE, 10.0},
      {{0, 1, 2, 3}, false, false, true, TE_SOURCE_MODELLING, 30.0},
      {{2, 3, 4, 4}, true, true, true, TE_SOURCE_PROFILE, 20.0},
      {{2, 3, 4, 4}, true, false, true, TE_SOURCE_MODELLING, 30.0},
      {{2, 3, 4, 4}, true, false, false, TE_SOURCE_NONE, 0.0},  // "none" ends the walk
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    setOrder(cam->processingOrder[0], c.order[0], c.order[1], c.order[2], c.order[3]);
    // The numbers stay filled in even when the present flag is 0, which proves that the flag and
    // not the value decides.
    cam->work.envelopePower = TETrackedValue_t{c.envelope ? 1 : 0, 10.0, 0};
    cam->powerProfile.tracked = TETrackedValue_t{c.profile ? 1 : 0, 20.0, 0};
    cam->work.modellingPower = TETrackedValue_t{c.modelling ? 1 : 0, 30.0, 0};
    TEComputeExpTotals(cam, 1);
    EXPECT_EQ(cam->work.power.selected, c.selected) << "case " << i;
    EXPECT_EQ(cam->resources.value[TE_RES_AVG_POWER], 2.0 * c.power) << "case " << i;
  }
}

// The four cases bracket both margins. 100.4 exceeds 100 by 0.4 percent but by too little in
// absolute terms, whereas 0.6 above 1000 is enough. At one million, 4 above is too small relative
// to the limit and 6 above is over, so the relative margin lies between 4e-6 and 6e-6.
TEST_F(ResourceTotalsTest, DataRateLimitsNeedBothTheRelativeAndTheAbsoluteMargin) {
  setOrder(cam->processingOrder[1], TE_SOURCE_ENVELOPE, TE_SOURCE_BASELINE, TE_SOURCE_PROFILE, TE_SOURCE_MODELLING);
  cam->processingSource[1] = TE_SOURCE_MODELLING;
  struct Case {
    double limit, rate;
    bool over;
  };
  const std::vector<Case> cases = {{100.0, 100.4, false}, {1000.0, 1000.6, true}, {1e6, 1e6 + 4.0, false},
                                   {1e6, 1e6 + 6.0, true}};
  for (const Case& c : cases) {
    // Forgets the over-limit state of the previous case. Without this the last case, for instance,
    // could depend on how the earlier ones ended.
    cam->work.dataRate = TESelection_t{};
    cam->work.modellingDataRate = TETrackedValue_t{1, c.limit, 0};
    cam->work.envelopeDataRate = TETrackedValue_t{1, c.rate, 0};
    TEComputeExpTotals(cam, 1);
    const std::vector<std::string> found = takeConflicts();
    EXPECT_EQ(cam->work.dataRate.overLimit, c.over ? 1 : 0) << c.rate << " against " << c.limit;
    // Compares two truth values: the limit conflict must come first when the rate is over and must
    // not come first when it is not.
    EXPECT_EQ(!found.empty() && found[0] == "DATA_RATE_LIMIT 3: Data rate envelope exceeds modelling", c.over)
        << c.rate << " against " << c.limit;
  }
}

TEST_F(ResourceTotalsTest, RecomputedTotalsDoNotAddTheDefaultFlowTwiceToItsDefinition) {
  // The default flow through the definition SCIENCE: every recomputation of
  // the totals starts again from what the modelling left in the definition.
  setOrder(cam->processingOrder[1], TE_SOURCE_ENVELOPE, TE_SOURCE_BASELINE, TE_SOURCE_PROFILE, TE_SOURCE_MODELLING);
  // Sends the experiment's default flow into its first data flow definition, so the envelope's 500
  // is expected there on top of the modelled 100.
  cam->nominalFlowDefIndex = 0;
  cam->work.envelopeDataRate = TETrackedValue_t{1, 500.0, 0};
  TEDataFlowDef_t* science = cam->dataFlowDefs[0];
  // With modelling as the sole source, the definition's total shows directly what was added to its
  // modelled value.
  setOrder(science->processingOrder, TE_SOURCE_MODELLING, TE_SOURCE_NONE, TE_SOURCE_NONE, TE_SOURCE_NONE);
  science->modelling = TETrackedValue_t{1, 100.0, 0};
  // This call with 0 comes right after the modelled value is set, and the repeats pass 1. Adding
  // to an earlier sum instead of restarting would give 1100 where 600 is expected.
  TEComputeExpTotals(cam, 0);
  for (int step = 0; step < 3; ++step) {
    TEComputeExpTotals(cam, 1);
    EXPECT_EQ(science->modelling.value, 600.0) << "step " << step;
    EXPECT_EQ(science->selection.total.value, 600.0) << "step " << step;
    EXPECT_EQ(cam->resources.value[TE_RES_AVG_UPLOAD], 600.0) << "the default flow's rate counts once, in its definition";
  }
}

// An unmapped PID is an error only when its rate comes from outside the modelling. The modelled
// 800 passes silently, but a profile of 300, which is first in the order, raises the conflict and
// leaves the total absent.
TEST_F(ResourceTotalsTest, APIDRaisesNoUnmappedConflictWhenItsSourceIsModelling) {
  TEPID_t* pid = TEGetPID(100);
  ASSERT_NE(pid, nullptr);
  pid->flowData.kind = TE_FLOW_UNMAPPED;
  TEFlowData_t target = pid->flowData;
  TEFlowMap_t* map = TEGetOrCreateFlowMap(cam, &target, nullptr);
  ASSERT_NE(map, nullptr);
  // The map is created from a copy of the PID's flow data and pointed at PID 100 afterwards, by
  // number and by index, so that its 800 counts as the modelled rate of that PID.
  map->target.pidNumber = 100;
  map->target.pidIndex = TEGetPIDIndex(100);
  map->rate = 800.0;
  setOrder(pid->processingOrder, TE_SOURCE_PROFILE, TE_SOURCE_MODELLING, TE_SOURCE_NONE, TE_SOURCE_NONE);
  TEComputePIDTotals(TEGetExperimentID("CAM"), 0);
  EXPECT_TRUE(takeConflicts().empty());
  EXPECT_EQ(pid->selection.selected, TE_SOURCE_MODELLING);
  EXPECT_EQ(pid->selection.total.value, 800.0);
  pid->dataRateProfile.tracked = TETrackedValue_t{1, 300.0, 0};  // now from the profile
  TEComputePIDTotals(TEGetExperimentID("CAM"), 0);
  EXPECT_EQ(takeConflicts(), (std::vector<std::string>{"PID_DR_UNMAPPED 3: Unmapped data rate in PID 100",
                                                       "RESOURCE_VALUE 1: Using profile resource value"}));
  EXPECT_EQ(pid->selection.total.present, 0);
}

// --- Flow values -------------------------------------------------------------

class FlowValueTest : public ResourceTotalsTest {
 protected:
  // Builds one nominal flow value from mode SCIENCE into store 0 of SSMM. Tests change the parts
  // they need and call compute.
  void SetUp() override {
    ResourceTotalsTest::SetUp();
    cam->resources = TEResources_t{};
    // Empties the table of maps left by the initialisation, so tests can count maps from zero and
    // address the first one as index 0.
    TEFreeTable(cam->flowMaps, cam->nrOfFlowMaps, TEFreeBlock<TEFlowMap_t>);
    data = TEEmptyFlowData();
    data.kind = TE_FLOW_TO_EXPERIMENT;
    data.experiment = TEGetExperimentID("SSMM");
    data.dataStore = 0;
    item = DRFlowValue_t{};
    item.flowType = DR_FLOW_VALUE_TO_FLOW;
    item.isRate = 1;
    value = TEFlowValue_t{};
    // The value refers to the members item and data by pointer, so later changes to them take
    // effect without building the value again.
    value.definition = &item;
    value.stateParamIndex = TE_NONE;
    value.factor = 1.0;
    // The data pointer has to be set after this assignment, which replaces the whole target.
    value.target = TEEmptySourceFlow();
    value.target.data = &data;
    value.traceKind = TE_TRACE_MODE_RATE;
    value.modeName = "SCIENCE";
  }

  // Fills the three rates in the order average, peak, low and books them. Resources, flow maps and
  // values are not cleared here, so repeated calls in one test add up.
  void compute(double average, double peak, double low, const TEFlowOverride_t* overrides = nullptr) {
    item.rate[0] = average;
    item.rate[1] = peak;
    item.rate[2] = low;
    TEComputeFlowValue(cam, &value, 0, &values, overrides, nullptr);
  }

  TEFlowData_t data{};
  DRFlowValue_t item{};
  TEFlowValue_t value{};
  TEModellingValues_t values{};
};

// The sign of the rate chooses the side of the local memory: +200 is an upload into it, -50 a
// download out of it. Both are booked as positive amounts, so the second map holds 50 and the
// download resources 50, 60 and 40.
TEST_F(FlowValueTest, WithLocalMemoryPositiveRatesFillItAndNegativeRatesLeaveIt) {
  cam->description->localMemory = 10.0;
  compute(200.0, 250.0, 150.0);
  ASSERT_EQ(cam->nrOfFlowMaps, 1);
  EXPECT_EQ(cam->flowMaps[0]->target.kind, TE_FLOW_TO_LOCAL);
  EXPECT_EQ(cam->flowMaps[0]->rate, 200.0);
  EXPECT_EQ(cam->flowMaps[0]->modelledRate, 200.0);
  compute(-50.0, -60.0, -40.0);
  // The negative rate gets a map of its own, because its kind of destination differs from that of
  // the first map.
  ASSERT_EQ(cam->nrOfFlowMaps, 2);
  EXPECT_EQ(cam->flowMaps[1]->target.kind, TE_FLOW_VIA_LOCAL);
  EXPECT_EQ(cam->flowMaps[1]->target.dataStore, 0);
  EXPECT_EQ(cam->flowMaps[1]->rate, 50.0);
  const double* r = cam->resources.value;
  EXPECT_EQ(r[TE_RES_AVG_UPLOAD], 200.0);
  EXPECT_EQ(r[TE_RES_PEAK_UPLOAD], 250.0);
  EXPECT_EQ(r[TE_RES_LOW_UPLOAD], 150.0);
  EXPECT_EQ(r[TE_RES_AVG_DOWNLOAD], 50.0);
  EXPECT_EQ(r[TE_RES_PEAK_DOWNLOAD], 60.0);
  EXPECT_EQ(r[TE_RES_LOW_DOWNLOAD], 40.0);
  EXPECT_TRUE(takeConflicts().empty());
}

TEST_F(FlowValueTest, WithoutLocalMemoryTheRateGoesDirectlyToTheStore) {
  cam->description->localMemory = 0.0;
  compute(300.0, 300.0, 300.0);
  ASSERT_EQ(cam->nrOfFlowMaps, 1);
  // The same target as in the test with local memory, yet one direct map replaces the two-stage
  // route, as there is nothing to buffer in.
  EXPECT_EQ(cam->flowMaps[0]->target.kind, TE_FLOW_DIRECT);
  EXPECT_EQ(cam->resources.value[TE_RES_AVG_UPLOAD], 300.0);
}

// The sum in values runs on through the three calls: +100 is cut to 0 by the upload override, -50
// adds 50 since only uploads are cut, and the last -50 adds nothing under the download override,
// so 50 remains.
TEST_F(FlowValueTest, OverridesCutTheUploadOrDownloadPartOfInheritedValues) {
  value.target.inherited = 1;
  cam->description->localMemory = 10.0;
  TEFlowOverride_t acquisition{};
  acquisition.entry[TE_OVERRIDE_EXP_UPLOAD].set = 1;
  compute(100.0, 100.0, 100.0, &acquisition);
  EXPECT_EQ(values.dataRate, 0.0) << "an upload override zeroes the positive rate";
  compute(-50.0, 0.0, 0.0, &acquisition);
  EXPECT_EQ(values.dataRate, 50.0) << "the download part stays";
  TEFlowOverride_t dump{};
  dump.entry[TE_OVERRIDE_EXP_DOWNLOAD].set = 1;
  compute(-50.0, 0.0, 0.0, &dump);
  EXPECT_EQ(values.dataRate, 50.0);
}

TEST_F(FlowValueTest, ANegativeRateIsReportedOncePerEpisodeWithItsTrace) {
  data.housekeeping = 1;  // negative rates may leave only the local memory
  cam->description->localMemory = 10.0;
  // The field is a non-const pointer, hence the cast. It points to a string literal, so nothing
  // may write through it.
  value.definition->targetFlow = const_cast<char*>("SCIENCE");
  compute(-10.0, -10.0, -10.0);
  const std::vector<std::string> first = takeConflicts();
  ASSERT_EQ(first.size(), 2u);
  // A search with rfind from position 0 succeeds only for a prefix, so the flow's full description
  // is left out of the comparison.
  EXPECT_EQ(first[0].rfind("FLOW_NEGATIVE 3: Negative data rate in flow ", 0), 0u) << first[0];
  EXPECT_NE(first[0].find(" SCIENCE"), std::string::npos) << first[0];
  EXPECT_EQ(first[1], "VALUE_TRACE 1: In mode SCIENCE nominal value");
  // A rejected rate creates no map, so the single map counted at the end comes from the valid +10.
  EXPECT_EQ(cam->nrOfFlowMaps, 0);
  compute(-10.0, -10.0, -10.0);
  EXPECT_TRUE(takeConflicts().empty());
  compute(10.0, 10.0, 10.0);
  const std::vector<std::string> end = takeConflicts();
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0].rfind("FLOW_INVALID 1: Invalid data rate in flow ", 0), 0u) << end[0];
  EXPECT_EQ(cam->nrOfFlowMaps, 1);
}

// Both cases fail for lack of a destination, one because the flow is unmapped and one because mass
// memory data are aimed at an experiment with a store. The first call reports and traces, the
// second stays silent, and neither creates a map or adds to the peak upload.
TEST_F(FlowValueTest, ValuesWithNowhereToGoAreReportedOncePerEpisodeAndBookNothing) {
  struct Case {
    const char* name;
    int kind, flowType, storesOfTheDescription;
    std::string conflict;
  };
  const std::vector<Case> cases = {
      {"unmapped", TE_FLOW_UNMAPPED, 0, 0, "FLOW_UNMAPPED 3: Unmapped data rate in flow "},
      {"memory into a store", TE_FLOW_NONE, DR_DATAFLOW_MASS_MEMORY, 1,
       "FLOW_DS_MEMORY 3: Invalid data store memory flow "}};
  cam->description->localMemory = 10.0;
  const int stores = cam->description->nrOfDataStores;
  for (const Case& c : cases) {
    data.kind = c.kind;
    data.flowType = c.flowType;
    cam->description->nrOfDataStores = c.storesOfTheDescription;
    // Starts a new episode for the case. A mark left by the previous case could otherwise silence
    // the report that is expected here.
    value.reported = 0;
    compute(100.0, 100.0, 100.0);
    const std::vector<std::string> first = takeConflicts();
    ASSERT_EQ(first.size(), 2u) << c.name;
    EXPECT_EQ(first[0].rfind(c.conflict, 0), 0u) << first[0];
    EXPECT_EQ(first[1], "VALUE_TRACE 1: In mode SCIENCE nominal value") << c.name;
    compute(100.0, 100.0, 100.0);
    EXPECT_TRUE(takeConflicts().empty()) << c.name;
    EXPECT_EQ(cam->nrOfFlowMaps, 0) << c.name;
    EXPECT_EQ(cam->resources.value[TE_RES_PEAK_UPLOAD], 0.0) << c.name;
  }
  // The loop leaves the count of its last case in the description, so the real number of stores is
  // put back.
  cam->description->nrOfDataStores = stores;
}

// The camera of instruments.edf, which has state parameters.
class ParameterFlowValueTest : public FlowValueTest {
 protected:
  const char* fixture() const override { return "instruments.edf"; }
};

// The parameter supplies the number in place of the item's own rate: 3 images times the factor 100
// times the data rate factor 2 gives 600.
TEST_F(ParameterFlowValueTest, AStateParameterGivesTheRateScaledByItsFactor) {
  TEExperiment_t* instrument = cam;
  const int images = TEGetStateParamID("CAM", "IMAGES");
  ASSERT_GE(images, 0);
  TEStateParam[images]->value.valueType = DR_VALUE_UINT;
  TEStateParam[images]->value.uintValue = 3;
  instrument->description->dataRateFactor = 2.0;
  instrument->description->localMemory = 0.0;
  value.stateParamIndex = images;
  value.factor = 100.0;
  item.rate[0] = 1.0;  // replaced by the parameter's value
  // Calls the computation directly because compute passes 0 as the third argument. With 1 the
  // nominal value is used for the peak and low rates too.
  TEComputeFlowValue(instrument, &value, 1, &values, nullptr, nullptr);
  ASSERT_EQ(instrument->nrOfFlowMaps, 1);
  EXPECT_EQ(instrument->flowMaps[0]->rate, 600.0);
  EXPECT_EQ(instrument->resources.value[TE_RES_PEAK_UPLOAD], 600.0) << "nominal only: peak and low follow";
  // Only the type is changed, so the failure comes from the type and not from the number. This
  // must stay the last step, since it stops the executor.
  TEStateParam[images]->value.valueType = DR_VALUE_STRING;
  TEComputeFlowValue(instrument, &value, 1, &values, nullptr, nullptr);
  EXPECT_EQ(TEExecutionState, TE_STATE_STOPPED) << "a parameter without a number is an internal error";
}

TEST_F(FlowValueTest, TraceTextsNameTheOriginOfTheValue) {
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "In mode SCIENCE equivalent value"},        {3, "In module DET MS ON value"},
      {6, "In action DUMP increase override value"},  {9, "In experiment default upload value"},
      {12, "In module DET default download value"},   {14, "In action DUMP default download value"},
      {15, ""}};
  // All names are filled in for all kinds, so a text that picks the wrong one, such as the mode
  // for a module state, would differ from the expected text.
  value.moduleName = "DET";
  value.stateName = "ON";
  value.actionName = "DUMP";
  for (const auto& c : cases) {
    value.traceKind = c.first;
    TEReportFlowValueTrace(cam, &value);
    EXPECT_EQ(takeConflicts(), std::vector<std::string>{"VALUE_TRACE 1: " + c.second}) << c.first;
  }
}

// Different factors or definitions give separate maps, while a different PID index finds the
// existing one. The three maps are half, quarter, and half with a definition.
TEST_F(FlowValueTest, FlowMapsAreKeyedByDestinationCompressionAndDefinition) {
  TEFlowData_t half = data;
  half.kind = TE_FLOW_DIRECT;
  half.pidNumber = 101;
  half.hasFactor = 1;
  half.factor = 0.5;
  TEFlowData_t quarter = half;
  quarter.factor = 0.25;
  TEFlowData_t otherIndex = half;
  otherIndex.pidIndex = 7;  // the PID index is not part of the key
  TEFlowMap_t* first = TEGetOrCreateFlowMap(cam, &half, nullptr);
  EXPECT_EQ(TEGetOrCreateFlowMap(cam, &otherIndex, nullptr), first);
  EXPECT_NE(TEGetOrCreateFlowMap(cam, &quarter, nullptr), first);
  EXPECT_NE(TEGetOrCreateFlowMap(cam, &half, cam->dataFlowDefs[0]), first);
  EXPECT_EQ(cam->nrOfFlowMaps, 3);
  // The table holds pointers to the maps, so the first one can still be read after two more have
  // been added.
  EXPECT_EQ(first->rate, 0.0);
}

// --- Envelopes from the resource baseline ------------------------------------

int envelopePower(int experiment, double* value) {
  *value = 42.0;
  // The return value tells whether a value exists. Only experiment 1 has one, although 42 is
  // written for any index.
  return experiment == 1 ? 1 : 0;
}
// Reports an absent power and leaves the output untouched, which lets a test take a present value
// away again.
int noPower(int, double*) { return 0; }
int envelopeVolume(int, double* value, int dataFlow, YRKBool_t* triggered, double* amount) {
  *value = 7.0;
  // Every flow gets the volume 7, but only flow 0 triggers an amount, so exactly one queued volume
  // is expected.
  if (dataFlow == 0) {
    *triggered = 1;
    *amount = 2048.0;
  }
  return 1;
}

// The fixture's tear-down unsets the hooks.
class EnvelopeTest : public ResourceTotalsTest {};

TEST_F(EnvelopeTest, HookValuesAreTrackedAndTriggeredVolumesQueued) {
  const int index = TEGetExperimentID("CAM");
  // The power hook answers for index 1 alone, so the test depends on CAM having that index.
  ASSERT_EQ(index, 1);
  // Clears the flags left by the initialisation, so that totalsChanged can only come from the
  // envelope check.
  cam->changes = TEStepChanges_t{};
  TECheckExpEnvelopes(index, 0);
  EXPECT_EQ(cam->work.envelopePower.present, 0) << "absent values are queried only when forced";
  EXPECT_EQ(cam->changes.totalsChanged, 0);
  yrkngGetExpPowerResource = envelopePower;
  yrkngGetExpDataVolumeResource = envelopeVolume;
  TECheckExpEnvelopes(index, 1);
  EXPECT_EQ(cam->work.envelopePower.present, 1);
  EXPECT_EQ(cam->work.envelopePower.value, 42.0);
  EXPECT_EQ(cam->changes.totalsChanged, 1);
  EXPECT_EQ(cam->work.envelopeDataRate.present, 0) << "no data-rate hook: absent";
  EXPECT_EQ(cam->dataFlowDefs[0]->envelopeDataVolume.value, 7.0);
  ASSERT_EQ(cam->nrOfDataVolumes, 1);
  EXPECT_EQ(cam->dataVolumes[0]->volume, 2048.0);
  EXPECT_EQ(cam->dataVolumes[0]->definition, cam->dataFlowDefs[0]);
  cam->changes = TEStepChanges_t{};
  // The value is present now, so the unforced check asks the hook again. Its disappearance counts
  // as a change just as its arrival did.
  yrkngGetExpPowerResource = noPower;
  TECheckExpEnvelopes(index, 0);  // present values are queried every step
  EXPECT_EQ(cam->work.envelopePower.present, 0);
  EXPECT_EQ(cam->changes.totalsChanged, 1);
}

// --- One executor step ---------------------------------------------------------

class ResourceStepTest : public CameraFixture {
 protected:
  // Looks the store up by name within its experiment and returns its memory fill, in the same
  // megabytes as the volumes computed from rate and time.
  double fillOf(const char* label, const char* store) {
    const int e = TEGetExperimentID(label);
    return TEExperiment[e]->dataStores[TEGetDataStoreByName(e, store)]->resources.value[TE_RES_MEMORY];
  }
};

TEST_F(ResourceStepTest, AModuleStateRateReachesTheStoreOfItsPID) {
  ASSERT_EQ(TEUpdateModuleState("CAM", "DET", "ON", "test", 0), 1);
  step(10.0);
  TEPID_t* pid = TEGetPID(101);
  ASSERT_NE(pid, nullptr);
  EXPECT_EQ(pid->selection.selected, TE_SOURCE_MODELLING);
  EXPECT_EQ(pid->selection.total.value, 2048.0);  // 2 Kbits/sec
  // The step covers the 10 seconds from the start, so 20480 bits are expected, converted to
  // megabytes.
  const double volume = 10.0 * 2048.0 / TEBitsPerMegaByte;
  EXPECT_DOUBLE_EQ(pid->volume, volume);
  EXPECT_DOUBLE_EQ(fillOf("SSMM", "HKSTORE"), volume) << "PID 101 writes to the store with ID 2";
  EXPECT_EQ(fillOf("SSMM", "CAM"), 0.0);
  EXPECT_EQ(TEInitialResourcesComputed, 1);
}

// With the profile at 8192 and the modelled rate at 2048, booking the flow maps would fill the
// store with only a quarter of the expected volume.
TEST_F(ResourceStepTest, APIDWithATotalFromOutsideTheModelMovesItsOwnVolume) {
  ASSERT_EQ(TEUpdateModuleState("CAM", "DET", "ON", "test", 0), 1);
  TEPID_t* pid = TEGetPID(101);
  pid->dataRateProfile.tracked = TETrackedValue_t{1, 8192.0, 0};  // the profile wins over the modelled 2048
  step(10.0);
  EXPECT_EQ(pid->selection.selected, TE_SOURCE_PROFILE);
  EXPECT_DOUBLE_EQ(fillOf("SSMM", "HKSTORE"), 10.0 * 8192.0 / TEBitsPerMegaByte)
      << "the PID's own total, not the flow maps routed through it";
  pid->dataRateProfile.tracked = TETrackedValue_t{};
}

TEST_F(ResourceStepTest, AStepThatOnlyRecomputesThePIDsKeepsTheDefinitionsFlowMaps) {
  TEDataFlowDef_t* science = cam->dataFlowDefs[0];
  science->dataRateProfile.tracked = TETrackedValue_t{1, 3000.0, 0};
  step(10.0);
  ASSERT_EQ(science->selection.selected, TE_SOURCE_PROFILE);
  const int maps = cam->nrOfFlowMaps;
  ASSERT_GT(maps, 0);
  // Flags the PID totals alone, so the second step does not rebuild the flows. If it dropped the
  // definition's maps, the store would gain nothing and stay at one volume instead of two.
  cam->changes.pidTotalsChanged = 1;
  step(20.0);
  EXPECT_EQ(cam->nrOfFlowMaps, maps);
  const double volume = 10.0 * 3000.0 / TEBitsPerMegaByte;
  EXPECT_DOUBLE_EQ(fillOf("SSMM", "CAM"), 2 * volume) << "the science data reach their store in both steps";
}

}  // namespace

namespace {

// A record is the time followed by one rate for each store in table order, unchanged ones
// included. At 30 seconds the camera's 3000 is repeated because HKSTORE went from 0 to 2048.
TEST_F(ResourceStepTest, OneStoreChangeRecordHoldsTheRatesOfAllStoresWhenAnyChanged) {
  TEDataFlowDef_t* science = cam->dataFlowDefs[0];
  science->dataRateProfile.tracked = TETrackedValue_t{1, 3000.0, 0};
  step(10.0);
  // SSMM's stores CAM, HKSTORE, SPARE and SEL; the camera writes to CAM.
  EXPECT_EQ(storeChanges, (std::vector<std::string>{"10: 3000 0 0 0"}));
  step(20.0);
  EXPECT_TRUE(storeChanges.empty()) << "the same rates: no record";
  ASSERT_EQ(TEUpdateModuleState("CAM", "DET", "ON", "test", 0), 1);
  step(30.0);
  EXPECT_EQ(storeChanges, (std::vector<std::string>{"30: 3000 2048 0 0"})) << "PID 101 writes to HKSTORE";
  science->dataRateProfile.tracked.present = 0;
  // Removing the profile by hand raises no flag, so the change is announced here. Without another
  // source the science rate falls to 0.
  cam->changes.totalsChanged = 1;
  step(40.0);
  EXPECT_EQ(storeChanges, (std::vector<std::string>{"40: 0 2048 0 0"}));
}

// Built on the plain fixture, as the test loads its own file and needs no camera.
class OpenFileTimeTest : public ExecutorFixture {};

TEST_F(OpenFileTimeTest, TheStateParameterFollowsTheFirstOpenFileOfItsStore) {
  initialiseOnFixture("resources.edf");
  TEUpdateDataStoreParamId("IMG", "SSMM", "OPEN_SECS", "OPEN_FILE_ELAPSED_TIME");
  const int parameter = TEGetStateParamID("SSMM", "OPEN_SECS");
  ASSERT_GE(parameter, 0);
  TEDataStore_t* store = experiment("SSMM")->dataStores[0];
  store->filesLayer = 1;
  step(0.0);
  EXPECT_EQ(TEStateParam[parameter]->value.intValue, 0) << "no open file";
  // The clock is set by hand before a file is opened or closed, because elapsed time counts from
  // that moment: opened at 10 and read at 25.7 gives 15.7, cut to 15.
  TECurrentDateTime = refDate + 10.0;
  TEOpenFile(store, "F1");
  step(25.7);
  EXPECT_EQ(TEStateParam[parameter]->value.intValue, 15) << "whole seconds since the opening";
  TECurrentDateTime = refDate + 30.0;
  TECloseFile(store, "F1");
  // From here F2 is the first open file. At 42 the parameter shows 12 seconds since 30, where F1
  // would have given 32.
  TEOpenFile(store, "F2");
  step(42.0);
  EXPECT_EQ(TEStateParam[parameter]->value.intValue, 12) << "the closed file no longer counts";
  TECurrentDateTime = refDate + 50.0;
  TECloseFile(store, "F2");
  step(60.0);
  EXPECT_EQ(TEStateParam[parameter]->value.intValue, 0);
}

}  // namespace

namespace {

// Two steps of 10 seconds at 2 Mbytes per second offer 40 Mbytes. Each uses 3, so 6 are booked as
// used and 34 as unused.
TEST_F(ResourceStepTest, AnOngoingPassBooksTheDownlinkCapacityOfTheStep) {
  TEExperiment_t* ssmm = experiment("SSMM");
  ssmm->description->dataflow = DR_DATAFLOW_FROM;  // SSMM downlinks in passes
  step(0.0);
  TEStartOfPass();
  ASSERT_EQ(TEPassOngoing, 1);
  // The ongoing pass is read at index TENrOfPasses itself, here and after the loop.
  ASSERT_EQ(TEPasses[TENrOfPasses].nrOfExperiments, 1);
  for (int s = 0; s < 2; ++s) {
    ssmm->resources.value[TE_RES_AVG_UPLOAD] = 2.0 * TEBitsPerMegaByte;  // 2 Mbytes/sec
    ssmm->resources.value[TE_RES_ACCUMULATED] += 3.0;                    // 3 Mbytes left in the step
    // The computation is called directly instead of through step, so the test has to provide the
    // length of the step.
    TEDeltaTime = TEBookingTime = 10.0;
    TEComputeResources();
    // The previous total must catch up after each computation. Otherwise the second step would
    // count the first 3 Mbytes again and the used capacity would come to 9.
    EXPECT_EQ(ssmm->resources.value[TE_RES_PREVIOUS_ACCUMULATED], ssmm->resources.value[TE_RES_ACCUMULATED]);
  }
  const TEPassExperiment_t& entry = TEPasses[TENrOfPasses].experiments[0];
  EXPECT_EQ(entry.experimentIndex, TEGetExperimentID("SSMM"));
  EXPECT_DOUBLE_EQ(entry.passCapacity, 40.0);
  EXPECT_DOUBLE_EQ(entry.usedCapacity, 6.0);
  EXPECT_DOUBLE_EQ(entry.unusedCapacity, 34.0);
}

}  // namespace

namespace {

// A global, since the hook is a plain function without a context argument. The test sets it to
// zero before use.
int baselineUpdates = 0;
int countBaselineUpdate() { return ++baselineUpdates; }

TEST_F(ResourceStepTest, OnlyExperimentsWithAChangeAreRecomputed) {
  // The first step computes the initial resources, so the markers are placed after it. They would
  // otherwise be overwritten whether or not a change was flagged.
  step(10.0);
  TEExperiment_t* altimeter = experiment("ALTIM");
  cam->resources.value[TE_RES_PEAK_POWER] = 77.0;  // marks a result left alone
  altimeter->resources.value[TE_RES_PEAK_POWER] = 77.0;
  cam->changes.modellingChanged = 1;
  step(20.0);
  EXPECT_EQ(cam->resources.value[TE_RES_PEAK_POWER], 0.0) << "recomputed";
  EXPECT_EQ(altimeter->resources.value[TE_RES_PEAK_POWER], 77.0) << "no change: not recomputed";
}

// The first step runs without observation profiles and must not call the hook. The two steps after
// switching them on give the count of 2.
TEST_F(ResourceStepTest, WithObservationProfilesTheBaselineIsUpdatedEveryStep) {
  baselineUpdates = 0;
  yrkngUpdateResourceBaseline = countBaselineUpdate;
  step(10.0);
  EXPECT_EQ(baselineUpdates, 0);
  TESetUseObservationProfiles(1);
  step(20.0);
  step(30.0);
  EXPECT_EQ(baselineUpdates, 2);
  // The setting names no experiment and so holds for the whole executor. It is switched off again
  // so that it does not outlast the test.
  TESetUseObservationProfiles(0);
}

TEST_F(ResourceStepTest, HousekeepingDataAccumulateFromTheStartEventAndArePendingAfterTheEnd) {
  EHStateItem_t start{};
  EHStateItem_t end{};
  TEHousekeeping_t& housekeeping = cam->housekeeping;
  // The configuration is about to point at the local items start and end, so a copy is kept and
  // restored before those items go out of scope.
  const TEHousekeeping_t saved = housekeeping;
  housekeeping.enabled = 1;
  housekeeping.startItem = &start;
  housekeeping.startState = 1;
  housekeeping.endItem = &end;
  housekeeping.endState = 2;
  cam->description->hkDataVolume = 2.5;
  struct Step {
    int startState, startChanged, endState, endChanged;
    double accumulated, pending;
  };
  // An event needs both the configured state and the changed flag: the second row has only the
  // state, the third only the change, and neither adds the 2.5. Two start events give 5, which the
  // end event moves to pending while the accumulator returns to 0.
  const std::vector<Step> steps = {
      {1, 1, 0, 0, 2.5, 0.0},  // start event
      {1, 0, 0, 0, 2.5, 0.0},  // no change: nothing more
      {0, 1, 0, 0, 2.5, 0.0},  // a change to another state
      {1, 1, 0, 0, 5.0, 0.0},  // a second start
      {1, 0, 2, 1, 0.0, 5.0},  // end event: all of it becomes pending
  };
  double time = 10.0;
  for (size_t s = 0; s < steps.size(); ++s, time += 10.0) {
    start.currentState = steps[s].startState;
    start.stateChanged = steps[s].startChanged;
    end.currentState = steps[s].endState;
    end.stateChanged = steps[s].endChanged;
    step(time);
    EXPECT_EQ(housekeeping.startAccumulator, steps[s].accumulated) << "step " << s;
    EXPECT_EQ(cam->work.pendingHousekeeping, steps[s].pending) << "step " << s;
  }
  housekeeping = saved;
}

}  // namespace
