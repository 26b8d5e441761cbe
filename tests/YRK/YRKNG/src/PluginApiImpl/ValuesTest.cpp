#include "PluginFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActions.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TETimeline.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginValues.h"

namespace {

using namespace yrkng;

class ValuesTest : public PluginFixture {
 protected:
  void SetUp() override {
    PluginFixture::SetUp();
    describePlugins();
  }
  const DRParamValue_t& stateValue(const char* parameter) const {
    return TEStateParam[TEGetStateParamID("PLG", parameter)]->value;
  }
};

TEST_F(ValuesTest, InputsReadTheExecutorWhenTheirTriggerFiresAndOnlyForThatStep) {
  struct Inputs {
    YRKValue *exposure, *mode, *detector, *images, *imagesFlag, *gain, *target, *status, *constraint, *mtl;
  } in{};
  std::vector<std::string> seen;
  TestPlugin* plugin = addPlugin([&](IPluginApi& p, TestPlugin&) {
    const unsigned t = p.registerTrigger(TestPlugin::recorder(), TT_ACTION_START, "TAKE", 0.0);
    in.exposure = p.registerInputParameter(t, IPT_ACTION_PARAMETER, DT_DOUBLE, "EXPOSURE", 1);
    in.mode = p.registerInputParameter(t, IPT_MODE, DT_STRING, "", 1);
    in.detector = p.registerInputParameter(t, IPT_MODULE_STATE, DT_STRING, "DET", 1);
    in.images = p.registerInputParameter(t, IPT_STATE_PARAMETER, DT_UINT, "IMAGES", 1);
    in.imagesFlag = p.registerInputParameter(t, IPT_STATE_PARAMETER, DT_BOOL, "IMAGES", 1);
    in.gain = p.registerInputParameter(t, IPT_STATE_PARAMETER, DT_INT, "GAIN", 1);
    in.target = p.registerInputParameter(t, IPT_STATE_PARAMETER, DT_STRING, "TARGET", 1);
    in.status = p.registerInputParameter(t, IPT_ACTION_STATUS, DT_BOOL, "TAKE", 1);
    in.constraint = p.registerInputParameter(t, IPT_CONSTRAINT, DT_BOOL, "NO_SCAN", 1);
    in.mtl = p.registerInputParameter(t, IPT_MTL_TOTAL, DT_UINT, "", 1);
  });
  plugin->onTrigger = [&](std::uint32_t) {
    seen = {std::to_string(in.exposure->getDouble(0)), in.mode->getString(),  in.detector->getString(),
            std::to_string(in.images->getUInt(0)),     std::to_string(in.imagesFlag->getBool(0)),
            std::to_string(in.gain->getInt(0)),        in.target->getString(),
            std::to_string(in.status->getBool(0)),     std::to_string(in.constraint->getBool(0)),
            std::to_string(in.mtl->getUInt(0))};
  };
  action(10.0, "PLG", "TAKE", {{"EXPOSURE", realValue(0.5, "sec")}});
  initialise();
  EXPECT_EQ(failure([&] { in.exposure->getDouble(0); }),
            "Error: Attempt to get Double when the value has not been updated by YRKNG\n");
  EXPECT_EQ(failure([&] { in.target->getString(); }),
            "Warning: Attempt to get string when the value has not been updated by YRKNG\n");
  TEConstraint[TEGetConstraintID("PLG", "NO_SCAN")]->violated = 1;
  step(0.0);
  step(10.0);
  const TEExperiment_t* plg = experiment("PLG");
  EXPECT_EQ(seen, (std::vector<std::string>{"0.500000", plg->modeLabel, module("PLG", "DET")->stateLabel, "4", "1", "-3",
                                            "MOON", "1", "1", "0"}));
  EXPECT_EQ(TETimelineGetMTLCmdsTotal(0), 1u) << "the command that fired the trigger is counted after it";
  // The step's end clears what the trigger refreshed.
  EXPECT_EQ(failure([&] { in.gain->getInt(0); }),
            "Error: Attempt to get Int when the value has not been updated by YRKNG\n");
}

TEST_F(ValuesTest, OutputsAndItemsWriteBackOnlyWhatThePluginSet) {
  struct Outputs {
    YRKValue *power, *rate, *images, *gain, *target, *forcing, *duration, *memory;
  } out{};
  TestPlugin* plugin = addPlugin([&](IPluginApi& p, TestPlugin&) {
    const unsigned t = p.registerTrigger(TestPlugin::recorder(), TT_ACTION_START, "TAKE", 0.0);
    out.power = p.registerOutputValue(t, RT_POWER, RL_ACTION, "", "");
    out.rate = p.registerOutputValue(t, RT_DATA_RATE, RL_ACTION, "", "");
    out.images = p.registerOutputUpdate(t, OU_STATE_PARAMETER, "IMAGES");
    out.gain = p.registerOutputUpdate(t, OU_STATE_PARAMETER, "GAIN");
    out.target = p.registerOutputUpdate(t, OU_STATE_PARAMETER, "TARGET");
    out.forcing = p.registerOutputUpdate(t, OU_CONSTRAINT, "NO_SCAN");
    out.duration = p.registerOutputUpdate(t, OU_ACTION_DURATION, "");
    out.memory = p.registerOutputUpdate(t, OU_MEMORY, "");
  });
  plugin->onTrigger = [&](std::uint32_t) {
    out.power->setDouble(12.0, 0);
    out.images->setUInt(9, 0);
    out.target->setString("MARS");
    out.forcing->setBool(true, 0);
    out.duration->setDouble(25.0, 0);
    out.memory->setDouble(64.0, 0);
  };
  action(10.0, "PLG", "TAKE");
  initialise();
  step(0.0);
  step(10.0);
  const TEAction_t* take = actionOf("PLG", "TAKE");
  EXPECT_EQ(take->powerOverride.overridden, 1);
  EXPECT_EQ(take->powerOverride.value, 12.0);
  EXPECT_EQ(take->dataRateOverride.overridden, 0);
  EXPECT_EQ(stateValue("IMAGES").uintValue, 9u);
  EXPECT_EQ(stateValue("GAIN").intValue, -3);
  EXPECT_STREQ(stateValue("TARGET").text, "MARS");
  EXPECT_EQ(paramChanges.size(), 2u) << "IMAGES and TARGET, not the untouched GAIN";
  const TEConstraint_t* constraint = TEConstraint[TEGetConstraintID("PLG", "NO_SCAN")];
  EXPECT_EQ(constraint->forced, 1);
  EXPECT_EQ(constraint->forcedValue, 1);
  EXPECT_EQ(experiment("PLG")->resources.value[TE_RES_MEMORY], 64.0);
  runTo(30.0, 10.0);
  EXPECT_EQ(take->state, TE_ACTION_RUNNING) << "25 s instead of the description's 10 s";
  api().deactivateConstraintForcing(1, out.forcing);
  EXPECT_EQ(constraint->forced, 0);
}

TEST_F(ValuesTest, AModeOutputProfilePlaysUntilTheModeIsLeft) {
  CRDetailLevel = 0;  // timeline mode statements apply at this level only
  YRKValue* power = nullptr;
  TestPlugin* plugin = addPlugin([&](IPluginApi& p, TestPlugin&) {
    const unsigned t = p.registerTrigger(TestPlugin::recorder(), TT_MODE_START, "SCIENCE", 0.0);
    power = p.registerOutputValue(t, RT_POWER, RL_MODE, "", "");
  });
  plugin->onTrigger = [&](std::uint32_t) {
    double offsets[] = {0.0, 10.0, 50.0};
    double values[] = {5.0, 7.0, 9.0};
    power->setProfile(offsets, values, 3);
  };
  modeEntry(10.0, "PLG", "SCIENCE");
  modeEntry(40.0, "PLG", "IDLE");
  action(100.0, "PLG", "SCAN");
  initialise();
  step(0.0);
  const DRMode_t* science = DRGetModeL("PLG", "SCIENCE");
  std::vector<double> applied;
  while (now < 70.0) {
    step(now + 5.0);
    applied.push_back(science->runTimePowerSet != 0 ? science->runTimePower : 0.0);
  }
  // 5 W from 10 s, 7 W from 20 s; leaving the mode at 40 s ends the profile.
  EXPECT_EQ(applied, (std::vector<double>{0, 5, 5, 7, 7, 7, 7, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(power->profileInProgress());
}

TEST_F(ValuesTest, ItemsChangeModesAndModuleStatesAsTheirTrigger) {
  YRKValue* mode = nullptr;
  YRKValue* state = nullptr;
  YRKValue* heating = nullptr;
  TestPlugin* plugin = addPlugin([&](IPluginApi& p, TestPlugin&) {
    const unsigned t = p.registerTrigger(TestPlugin::recorder(), TT_ACTION_START, "SCAN", 0.0);
    mode = p.registerOutputUpdate(t, OU_MODE, "");
    state = p.registerOutputUpdate(t, OU_MODULE_STATE, "DET");
    const unsigned on = p.registerTrigger(TestPlugin::recorder(), TT_MODULE_STATE_START, "DET ON", 0.0);
    heating = p.registerOutputValue(on, RT_POWER, RL_MODULE_STATE, "DET", "");
  });
  plugin->onTrigger = [&](std::uint32_t number) {
    if (number == 2) {
      heating->setDouble(6.0, 0);
      return;
    }
    mode->setString("SCIENCE");
    state->setString("ON");
  };
  action(10.0, "PLG", "SCAN");
  initialise();
  step(0.0);
  step(10.0);
  EXPECT_STREQ(experiment("PLG")->modeLabel, "SCIENCE");
  EXPECT_STREQ(module("PLG", "DET")->stateLabel, "ON");
  ASSERT_FALSE(modeChanges.empty());
  EXPECT_EQ(modeChanges.back().substr(modeChanges.back().size() - 2), " 2") << "changed by a trigger";
  // The state the item entered fired the module-state trigger, whose output
  // holds for that state only.
  const TEModule_t* detector = module("PLG", "DET");
  EXPECT_EQ(detector->runTimePowerSet, 1);
  EXPECT_EQ(detector->runTimePower, 6.0);
  TEUpdateModuleState("PLG", "DET", "OFF", "test", 0);
  heating->setDouble(8.0, 0);
  static_cast<YRKOutput*>(heating)->update();
  EXPECT_EQ(detector->runTimePower, 0.0);
}

TEST_F(ValuesTest, TheExperimentDataRateItemRefusesANegativeRate) {
  YRKOutputItem rate(OU_EXPERIMENT_DATA_RATE, "PLG", "");
  rate.setDouble(-1.0, 0);
  EXPECT_EQ(failure([&] { rate.update(nullptr); }), "Error, attempt to set Experiment data rate to a negative value");
  rate.setDouble(2.5, 0);
  rate.update(nullptr);
  EXPECT_EQ(DRGetExperimentL("PLG")->dataVolumeDataRate, 2.5);
  YRKOutputItem memory(OU_MEMORY, "PLG", "");
  EXPECT_EQ(failure([&] { memory.deactivateConstraint(); }),
            "deactivateConstraintForcing called with a OutputValue that is not a constraint");
}

}  // namespace

namespace {

// The executor checks a data flow only once it knows the experiment; an
// output for a flow the description lacks then sets no override at all.
TEST_F(ValuesTest, AnUnknownDataFlowIsRefusedOrLeftWithoutOverride) {
  CRDetailLevel = 0;
  YRKValue* rate = nullptr;
  TestPlugin* plugin = addPlugin([&](IPluginApi& p, TestPlugin&) {
    const unsigned t = p.registerTrigger(TestPlugin::recorder(), TT_MODE_START, "SCIENCE", 0.0);
    rate = p.registerOutputValue(t, RT_DATA_RATE, RL_MODE, "", "NOPE");
  });
  plugin->onTrigger = [&](std::uint32_t) { rate->setDouble(3.0, 0); };
  modeEntry(10.0, "PLG", "SCIENCE");
  action(100.0, "PLG", "SCAN");
  initialise();
  EXPECT_EQ(failure([&] { api().registerExternalOutputValue(1, "PLG", RT_DATA_RATE, RL_MODE, "", "NOPE"); }),
            "Attempt to register invalid data flow NOPE in experiment PLG");
  step(0.0);
  step(10.0);
  EXPECT_EQ(plugin->calls.size(), 1u);
  EXPECT_EQ(DRGetModeL("PLG", "SCIENCE")->nrOfRunTimeFlowOverrides, 0);
}

}  // namespace
