#include <stdexcept>
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"

#include "PluginFixture.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginValues.h"
#include "YRK/YRKNG/src/PluginApiImpl/Trigger.h"

namespace {

using namespace yrkng;

class TriggerTest : public PluginFixture {
 protected:
  void SetUp() override {
    PluginFixture::SetUp();
    describePlugins();
  }
  bool executorSaid(const std::string& text) const {
    for (const std::string& line : executorLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

// The delayed firing acts at the first step at or after the delay's end, with
// the record of the occurrence that started it.
TEST_F(TriggerTest, ADelayedTriggerActsAfterItsDelayWithTheFirstOccurrencesData) {
  YRKValue* exposure = nullptr;
  std::vector<double> seen;
  TestPlugin* plugin = addPlugin([&](IPluginApi& pluginApi, TestPlugin&) {
    const unsigned take = pluginApi.registerTrigger(TestPlugin::recorder(), TT_ACTION_START, "TAKE", 10.0);
    exposure = pluginApi.registerInputParameter(take, IPT_ACTION_PARAMETER, DT_DOUBLE, "EXPOSURE", 1);
  });
  plugin->onTrigger = [&](std::uint32_t) { seen.push_back(exposure->getDouble(0)); };
  action(20.0, "PLG", "TAKE", {{"EXPOSURE", realValue(2.5, "sec")}});
  initialise();
  step(0.0);
  runTo(40.0, 4.0);
  EXPECT_EQ(plugin->calls, (std::vector<std::string>{"1@32"}));
  EXPECT_EQ(seen, (std::vector<double>{2.5}));
}

TEST_F(TriggerTest, ACyclicTriggerRepeatsUntilItsModeIsLeft) {
  TestPlugin* plugin = addPlugin([](IPluginApi& pluginApi, TestPlugin&) {
    pluginApi.registerCyclicTrigger(TestPlugin::recorder(), TT_MODE_START, "SCIENCE", 60.0, 0.0);
  });
  CRDetailLevel = 0;  // timeline mode statements apply at this level only
  modeEntry(10.0, "PLG", "SCIENCE");
  modeEntry(150.0, "PLG", "IDLE");
  initialise();
  step(0.0);
  runTo(250.0, 10.0);
  EXPECT_EQ(plugin->calls, (std::vector<std::string>{"1@10", "1@70", "1@130"}));
  EXPECT_FALSE(api().getTrigger(1)->isTriggerActive());
}

TEST_F(TriggerTest, EventTriggersFollowTheEventStateAndItsCount) {
  loadEventFixtures();
  TestPlugin* plugin = addPlugin([](IPluginApi& pluginApi, TestPlugin&) {
    pluginApi.registerTrigger(TestPlugin::recorder(), TT_EVENT_ACTIVE, "LATENCY", 0.0);
    pluginApi.registerTrigger(TestPlugin::recorder(), TT_EVENT_INACTIVE, "LATENCY", 0.0);
    pluginApi.registerEventCountTrigger(TestPlugin::recorder(), TT_EVENT_ACTIVE, "LATENCY", 2, 0.0);
    // Count 2 with a delay: the first occurrence starts no delay at all.
    pluginApi.registerEventCountTrigger(TestPlugin::recorder(), TT_EVENT_ACTIVE, "LATENCY", 2, 5.0);
  });
  action(200.0, "PLG", "SCAN");  // keeps the timeline running
  initialise();
  step(0.0);
  runTo(80.0, 10.0);
  EXPECT_EQ(plugin->calls, (std::vector<std::string>{"1@10", "2@30", "1@60", "3@60", "4@70"}));
}

TEST_F(TriggerTest, ASecondOccurrenceDuringADelayStopsTheRunAndSaysWhy) {
  addPlugin([](IPluginApi& pluginApi, TestPlugin&) {
    pluginApi.registerTrigger(TestPlugin::recorder(), TT_ACTION_START, "SCAN", 30.0);
  });
  action(10.0, "PLG", "SCAN");
  action(20.0, "PLG", "SCAN");
  initialise();
  step(0.0);
  runTo(30.0, 10.0);
  EXPECT_EQ(TEExecutionState, TE_STATE_STOPPED);
  EXPECT_TRUE(executorSaid("Timeline Execution error, previous Trigger delay still active")) << allLines();
}

TEST_F(TriggerTest, ExceptionsOfThePluginStopTheExecutorWithTheirText) {
  const struct {
    std::function<void()> raise;
    const char* first;
  } cases[] = {
      {[] { throw abort_simulation("calibration lost"); }, "calibration lost"},
      {[] { throw std::runtime_error("boom"); }, "Exception caught during trigger execution of boom"},
  };
  for (const auto& c : cases) {
    YRKValue* memory = nullptr;
    TestPlugin* plugin = addPlugin([&](IPluginApi& pluginApi, TestPlugin&) {
      const unsigned take = pluginApi.registerTrigger(TestPlugin::recorder(), TT_ACTION_START, "TAKE", 0.0);
      memory = pluginApi.registerOutputUpdate(take, OU_MEMORY, "");
    });
    plugin->onTrigger = [&](std::uint32_t) {
      memory->setDouble(55.0, 0);
      c.raise();
    };
    action(10.0, "PLG", "TAKE");
    initialise();
    step(10.0);
    EXPECT_EQ(TEExecutionState, TE_STATE_STOPPED);
    EXPECT_TRUE(executorSaid(c.first)) << allLines();
    EXPECT_TRUE(executorSaid("Simulation aborted during the execution of test_plugin for experiment PLG"));
    EXPECT_NE(experiment("PLG")->resources.value[TE_RES_MEMORY], 55.0) << "no output is written after a failure";
    TearDown();
    SetUp();
  }
}

// An environment whose values cannot be had.
class BrokenEnvironment : public IEnv {
 public:
  int getParameterId(const char*) const override { return 1; }
  void getParameterValues(int, double*) const override { throw std::runtime_error("no ephemeris"); }
  unsigned getParameterSize(int) const override { return 3; }
  void getValuesAt(const char*, double, double*) const override {}
};

TEST_F(TriggerTest, AFailedInputRefreshStopsTheExecutorBeforeThePluginRuns) {
  BrokenEnvironment environment;
  api().setEnvironment(&environment);
  TestPlugin* plugin = addPlugin([](IPluginApi& pluginApi, TestPlugin&) {
    const unsigned take = pluginApi.registerTrigger(TestPlugin::recorder(), TT_ACTION_START, "TAKE", 0.0);
    pluginApi.registerInputParameter(take, IPT_ENVIRONMENT, DT_DOUBLE, "SUN", 3);
  });
  action(10.0, "PLG", "TAKE");
  initialise();
  step(10.0);
  EXPECT_TRUE(plugin->calls.empty());
  EXPECT_EQ(TEExecutionState, TE_STATE_STOPPED);
  EXPECT_TRUE(executorSaid("Caught exception during input parameter update: Object SUN : no ephemeris")) << allLines();
}

TEST_F(TriggerTest, ResetEndsDelaysAndCyclesAndOnlyOutputItemsDeactivateConstraints) {
  YRKValue* forcing = nullptr;
  YRKValue* memory = nullptr;
  addPlugin([&](IPluginApi& pluginApi, TestPlugin&) {
    const unsigned take = pluginApi.registerCyclicTrigger(TestPlugin::recorder(), TT_ACTION_START, "TAKE", 20.0, 5.0);
    forcing = pluginApi.registerOutputUpdate(take, OU_CONSTRAINT, "NO_SCAN");
    memory = pluginApi.registerOutputUpdate(take, OU_MEMORY, "");
  });
  Trigger* trigger = api().getTrigger(1);
  initialise();
  trigger->trigger(nullptr);
  trigger->reset();
  trigger->trigger(nullptr);  // a fresh delay, not "still active"
  EXPECT_NE(TEExecutionState, TE_STATE_STOPPED);
  api().notifySimulationEnd();
  EXPECT_FALSE(trigger->isTriggerActive());
  EXPECT_EQ(failure([&] { api().deactivateConstraintForcing(1, memory); }),
            "deactivateConstraintForcing called with a OutputValue that is not a constraint");
  EXPECT_EQ(failure([&] { api().deactivateConstraintForcing(1, nullptr); }),
            "deactivateConstraintForcing called with an invalid constraint pointer");
  YRKValueImpl plain(DT_BOOL, 1);
  EXPECT_EQ(failure([&] { api().deactivateConstraintForcing(1, &plain); }),
            "deactivateConstraintForcing called with an invalid constraint pointer");
  EXPECT_EQ(failure([&] { api().deactivateConstraintForcing(1, forcing); }), "");
}

}  // namespace

namespace {

// Driven by hand: the occurrence at 0 s waits 5 s, then starts a 20 s cycle; a
// new occurrence while the cycle runs acts at once, without a new delay.
TEST_F(TriggerTest, ANewOccurrenceDuringACycleActsAtOnce) {
  TestPlugin* plugin = addPlugin([](IPluginApi& pluginApi, TestPlugin&) {
    pluginApi.registerCyclicTrigger(TestPlugin::recorder(), TT_ACTION_START, "TAKE", 20.0, 5.0);
  });
  initialise();
  Trigger* trigger = api().getTrigger(1);
  auto at = [&](double time) { TECurrentDateTime = refDate + time; };
  at(0.0);
  trigger->trigger(nullptr);
  api().postTEStep();
  at(5.0);
  api().postTEStep();
  at(10.0);
  trigger->trigger(nullptr);
  at(20.0);
  api().postTEStep();
  at(25.0);
  api().postTEStep();
  EXPECT_EQ(plugin->calls, (std::vector<std::string>{"1@5", "1@10", "1@25"}));
  EXPECT_NE(TEExecutionState, TE_STATE_STOPPED);
  api().deactivateTrigger(1);  // the hook id of TAKE's start slot
  at(60.0);
  api().postTEStep();
  EXPECT_EQ(plugin->calls.size(), 3u);
}

}  // namespace
