#include <functional>
#include <string>
#include <vector>

#include "PluginFixture.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceComputation.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "tests/support/TextFiles.h"

// A simulation plugin imposing the rate or the volume of one data flow on a
// running action (fixture plugins/flows.edf): TAKE runs from 20 s to 60 s and
// sends 1000 bits/sec to SCIENCE (store SCI); SPARE and the default flow lead
// to AUX. Steps of 10 s: the rate in force at 20, 30, 40 and 50 s each moves
// rate x 10 s. Expected fills are worked out by hand, in bytes.
namespace {

using namespace yrkng;

struct FlowCase {
  const char* name;
  ResourceType_t resource;
  const char* flow;
  std::vector<double> offsets;  // one value: set once; more: a profile
  std::vector<double> values;
  double sciBytes, auxBytes;
};

void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

class FlowOverrideTest : public PluginFixture, public ::testing::WithParamInterface<FlowCase> {
 protected:
  void SetUp() override {
    PluginFixture::SetUp();
    describe(qent_test::readText(qent_test::fixturePath("YRK/plugins/flows.edf")));
    afterStep = [] {
      TEUpdateDataValues(2, 0);
      TECheckTotalResources(1);
    };
  }

  // A plugin whose TAKE start trigger sets one output of the case.
  void plugIn(const FlowCase& c) {
    YRKValue** output = &value;
    TestPlugin* plugin = addPlugin([&c, output](IPluginApi& p, TestPlugin&) {
      const unsigned take = p.registerTrigger(TestPlugin::recorder(), TT_ACTION_START, "TAKE", 0.0);
      *output = p.registerOutputValue(take, c.resource, RL_ACTION, "", c.flow);
    });
    std::vector<double> offsets = c.offsets;
    std::vector<double> values = c.values;
    plugin->onTrigger = [this, offsets, values](std::uint32_t) mutable {
      if (values.size() == 1)
        value->setDouble(values[0], 0);
      else if (values.size() > 1)
        value->setProfile(offsets.data(), values.data(), static_cast<unsigned>(values.size()));
    };
  }

  double bytesIn(const char* store) const {
    const int ssmm = TEGetExperimentID("SSMM");
    const int s = TEGetDataStoreByName(ssmm, store);
    return TEExperiment[ssmm]->dataStores[s]->resources.value[TE_RES_MEMORY] * TEBytesPerMegaByte;
  }

  YRKValue* value = nullptr;
};

TEST_P(FlowOverrideTest, ThePluginsFlowValueMovesTheVolumes) {
  const FlowCase& c = GetParam();
  plugIn(c);
  action(20.0, "PLG", "TAKE");
  initialise();
  ASSERT_EQ(TEExecutionState, TE_STATE_INITIALISED) << allLines();
  step(0.0);
  runTo(80.0, 10.0);
  EXPECT_EQ(actionOf("PLG", "TAKE")->state, TE_ACTION_IDLE);
  EXPECT_NEAR(bytesIn("SCI"), c.sciBytes, 1e-6);
  EXPECT_NEAR(bytesIn("AUX"), c.auxBytes, 1e-6);
  EXPECT_EQ(actionOf("PLG", "TAKE")->nrOfRunTimeFlowOverrides, 0) << "the overrides end with their start";
  EXPECT_NE(TEExecutionState, TE_STATE_STOPPED) << allLines();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlowOverrideTest,
    ::testing::Values(
        // The plugin sets nothing: 1000 bits/sec x 40 s = 40000 bits.
        FlowCase{"nothing", RT_DATA_RATE, "SCIENCE", {}, {}, 5000.0, 0.0},
        // 3000 bits/sec replace the action's own 1000: 120000 bits.
        FlowCase{"rate", RT_DATA_RATE, "SCIENCE", {}, {3000.0}, 15000.0, 0.0},
        // 3000 bits/sec at 20 and 30 s, 500 at 40 and 50 s: 60000 + 10000 bits.
        // Kept as two entries the later value would add to the first
        // (3500 bits/sec) and give 130000 bits.
        FlowCase{"profile", RT_DATA_RATE, "SCIENCE", {0.0, 20.0}, {3000.0, 500.0}, 8750.0, 0.0},
        // Another flow of the experiment: SCIENCE keeps the action's 1000,
        // SPARE carries 2000 bits/sec x 40 s = 80000 bits into AUX.
        FlowCase{"other flow", RT_DATA_RATE, "SPARE", {}, {2000.0}, 5000.0, 10000.0},
        // A volume of 4096 bytes joins SCIENCE when the action ends, besides
        // the action's own rate.
        FlowCase{"volume", RT_DATA_VOLUME, "SCIENCE", {}, {4096.0}, 9096.0, 0.0}),
    [](const ::testing::TestParamInfo<FlowCase>& param) {
      std::string name = param.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

class FlowOverrideConflictTest : public FlowOverrideTest {};

// A negative rate cannot go to a store: the episode is reported once, traced
// to the action's override, and closed when the rate is valid again.
TEST_F(FlowOverrideConflictTest, ANegativeOverrideIsReportedAndTracedToTheAction) {
  const FlowCase c{"negative", RT_DATA_RATE, "SCIENCE", {0.0, 20.0}, {-100.0, 700.0}, 0.0, 0.0};
  plugIn(c);
  action(20.0, "PLG", "TAKE");
  initialise();
  step(0.0);
  step(10.0);
  step(20.0);
  const std::string all = [&] {
    std::string text;
    for (const std::string& line : conflicts) text += line + "\n";
    return text;
  }();
  EXPECT_NE(all.find("FLOW_NEGATIVE"), std::string::npos) << all;
  EXPECT_NE(all.find("In action TAKE increase override value"), std::string::npos) << all;
  step(30.0);
  EXPECT_TRUE(conflicts.empty()) << "reported once per episode";
  step(40.0);
  bool closed = false;
  for (const std::string& line : conflicts) closed = closed || line.find("FLOW_INVALID") != std::string::npos;
  EXPECT_TRUE(closed);
  runTo(80.0, 10.0);
  // 700 bits/sec at 40 and 50 s only.
  EXPECT_NEAR(bytesIn("SCI"), 1750.0, 1e-6);
}

// An override whose definition the experiment does not have stops the run
// with the action's internal error.
TEST_F(FlowOverrideConflictTest, AnOverrideOfAnUnknownDefinitionIsAnInternalError) {
  action(20.0, "PLG", "TAKE");
  initialise();
  step(0.0);
  step(20.0);
  TEAction_t* take = actionOf("PLG", "TAKE");
  ASSERT_EQ(take->state, TE_ACTION_RUNNING);
  TERunTimeFlowOverride_t* entry = TE_APPEND_NEW(take->runTimeFlowOverride, take->nrOfRunTimeFlowOverrides);
  ASSERT_NE(entry, nullptr);
  entry->flowDefIndex = 2;
  entry->value = 10.0;
  TEComputeExpModelling(experiment("PLG"));
  EXPECT_EQ(TEExecutionState, TE_STATE_STOPPED);
  EXPECT_NE(allLines().find("2140"), std::string::npos) << allLines();
}

}  // namespace
