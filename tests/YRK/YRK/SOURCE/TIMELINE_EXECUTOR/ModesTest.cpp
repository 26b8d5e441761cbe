#include <utility>

#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"

// Modes and module states: conditional modes, the initial mode and states of
// the timeline header and their agreement, changes during the run with their
// records, conflicts, clocks, repeat actions and plugin triggers.

namespace {

std::vector<std::string> fired;

int recordTrigger(unsigned trigger, void* record) {
  fired.push_back(std::to_string(trigger) + " " + (record != nullptr ? static_cast<const char*>(record) : "null"));
  return 0;
}

int recordDeactivation(unsigned trigger, void*) {
  fired.push_back("off " + std::to_string(trigger));
  return 0;
}

}  // namespace

class ModesTest : public ExecutorFixture {
 protected:
  void SetUp() override {
    ExecutorFixture::SetUp();
    fired.clear();
  }
  void initialMode(const char* experiment, const char* mode) {
    IRInitMode_t* record = static_cast<IRInitMode_t*>(IR_ALLOCATE(sizeof(IRInitMode_t)));
    *record = IRInitMode_t{};
    YRKSafeStrCopy(record->experiment, sizeof record->experiment, experiment);
    YRKSafeStrCopy(record->mode, sizeof record->mode, mode);
    IRInitMode = static_cast<IRInitMode_t**>(IRReallocateMemory(IRInitMode, IRNrOfInitModes, sizeof record, __FILE__, __LINE__));
    IRInitMode[IRNrOfInitModes++] = record;
  }
  void initialState(const char* experiment, const char* module, const char* state) {
    IRInitMS_t* record = static_cast<IRInitMS_t*>(IR_ALLOCATE(sizeof(IRInitMS_t)));
    *record = IRInitMS_t{};
    YRKSafeStrCopy(record->experiment, sizeof record->experiment, experiment);
    YRKSafeStrCopy(record->module, sizeof record->module, module);
    YRKSafeStrCopy(record->moduleState, sizeof record->moduleState, state);
    IRInitMS = static_cast<IRInitMS_t**>(IRReallocateMemory(IRInitMS, IRNrOfInitMSs, sizeof record, __FILE__, __LINE__));
    IRInitMS[IRNrOfInitMSs++] = record;
  }
};

TEST_F(ModesTest, ConditionalModesHoldByGroupsAlternativesAndNegation) {
  describe(
      "Nr_of_experiments: 1\n"
      "Experiment: X \"Conditions\"\n"
      "  Nr_of_modules: 2\n"
      "  Module: A \"A\"\n"
      "    Nr_of_module_states: 3\n"
      "    Module_state: S1 \"1\"\n"
      "    Module_state: S2 \"2\"\n"
      "    Module_state: S3 \"3\"\n"
      "  Module: B \"B\"\n"
      "    Nr_of_module_states: 2\n"
      "    Module_state: P \"P\"\n"
      "    Module_state: Q \"Q\"\n"
      "  Nr_of_modes: 2\n"
      "  Mode: M1 \"A in S1 or S2, and B in P\"\n"
      "    Module_states: CONDITION A S1 A S2 B P\n"
      "  Mode: M2 \"A not S1, or B in Q\"\n"
      "    Module_states: CONDITION NOT A S1 CONDITION B Q\n");
  initialise();
  ASSERT_EQ(TEExecutionState, TE_STATE_INITIALISED) << allLines();
  TEExperiment_t* x = experiment("X");
  const DRMode_t* m1 = DRGetModeL("X", "M1");
  const DRMode_t* m2 = DRGetModeL("X", "M2");
  const struct {
    const char* a;
    const char* b;
    bool m1;
    bool m2;
  } cases[] = {{"S1", "P", true, false}, {"S2", "P", true, true}, {"S3", "P", false, true},
               {"S1", "Q", false, true}, {"S2", "Q", false, true}};
  for (const auto& c : cases) {
    YRKSafeStrCopy(module("X", "A")->stateLabel, TE_LABEL_SIZE, c.a);
    YRKSafeStrCopy(module("X", "B")->stateLabel, TE_LABEL_SIZE, c.b);
    EXPECT_EQ(TEModeConditionHolds(x, m1), c.m1) << c.a << " " << c.b;
    EXPECT_EQ(TEModeConditionHolds(x, m2), c.m2) << c.a << " " << c.b;
  }
}

TEST_F(ModesTest, InitialConditionalModeFollowsTheModuleStates) {
  describeFixture("instruments.edf");
  // The lamp starts off: DARK holds, LIT is restored to DARK.
  initialMode("SPEC", "LIT");
  initialise();
  EXPECT_STREQ(experiment("SPEC")->modeLabel, "DARK");
  EXPECT_EQ(experiment("SPEC")->modeFromStates, TE_CHANGE_BY_STATE);
  EXPECT_EQ(conflicts, (std::vector<std::string>{
                           "SPEC INIT_MODE_MS 2: SPEC: Initial mode LIT inconsistent with the module states - setting "
                           "mode to DARK"}));
}

TEST_F(ModesTest, InitialStateOfAConditionalExperimentSetsItsMode) {
  describeFixture("instruments.edf");
  initialState("SPEC", "LAMP", "ON");
  initialMode("SPEC", "LIT");
  initialise();
  EXPECT_STREQ(experiment("SPEC")->modeLabel, "LIT");
  EXPECT_STREQ(module("SPEC", "LAMP")->stateLabel, "ON");
  EXPECT_TRUE(conflicts.empty());
}

TEST_F(ModesTest, InitialStateContradictingAnUnconditionalModeTakesTheModesState) {
  describeFixture("instruments.edf");
  initialMode("CAM", "SCIENCE");
  initialState("CAM", "DET", "OFF");
  initialState("CAM", "HTR", "IDLE");
  initialise();
  EXPECT_EQ(conflicts,
            (std::vector<std::string>{
                "CAM INIT_MODE_MS 2: CAM: Initial module state OFF inconsistent with mode SCIENCE - setting state to ON",
                "CAM INIT_MODE_MS 2: CAM: Initial module state IDLE inconsistent with mode SCIENCE - setting state to "
                "CYCLING"}));
  EXPECT_STREQ(module("CAM", "DET")->stateLabel, "ON");
  EXPECT_STREQ(module("CAM", "HTR")->stateLabel, "CYCLING");
  // The cycling state's repeat action runs from the start.
  EXPECT_EQ(actionOf("CAM", "TOGGLE")->state, TE_ACTION_RUNNING);
  EXPECT_EQ(actionOf("CAM", "TOGGLE")->source, TE_SOURCE_REPEAT_ACTION);
}

TEST_F(ModesTest, ActionThatSetsAModeChangesItsModuleStatesAndClock) {
  describeFixture("instruments.edf");
  action(0.0, "CAM", "POWER_UP");
  initialise();
  step(0.0);
  EXPECT_STREQ(experiment("CAM")->modeLabel, "IDLE");
  step(10.0);
  EXPECT_TRUE(modeChanges.empty());
  step(20.0);
  EXPECT_EQ(modeChanges, (std::vector<std::string>{"CAM IDLE->SCIENCE 0"}));
  EXPECT_EQ(stateChanges, (std::vector<std::string>{"CAM DET OFF->ON 1", "CAM HTR IDLE->CYCLING 1"}));
  EXPECT_EQ(actionChanges, (std::vector<std::string>{"CAM TOGGLE RUNNING 0", "CAM POWER_UP IDLE 0"}));
  const TEExperiment_t* camera = experiment("CAM");
  EXPECT_EQ(camera->clockState, 1);
  EXPECT_DOUBLE_EQ(camera->clockTime, 0.0);
  EXPECT_EQ(camera->changes.modeChanged, 0);  // cleared by the step reset
  step(30.0);
  EXPECT_DOUBLE_EQ(camera->clockTime, 10.0);
  // The same mode again records nothing and reports nothing.
  EXPECT_EQ(TEUpdateMode("CAM", "SCIENCE", "TESTER", TE_CHANGE_DIRECT), 1);
  EXPECT_EQ(TENrOfModeChanges, 0);
  EXPECT_EQ(TENrOfModuleStateChanges, 0);
  EXPECT_EQ(TENrOfConflicts, 0);
}

TEST_F(ModesTest, ChangesThatOverwriteADerivedModeOrStateAreConflicts) {
  describeFixture("instruments.edf");
  action(0.0, "SPEC", "LAMP_ON");
  initialise();
  step(0.0);
  // The lamp's state makes LIT hold; the change says so.
  EXPECT_EQ(stateChanges, (std::vector<std::string>{"SPEC LAMP OFF->ON 0"}));
  EXPECT_EQ(modeChanges, (std::vector<std::string>{"SPEC DARK->LIT 1"}));
  TEResetConflicts();
  TEUpdateMode("SPEC", "DARK", "TESTER", TE_CHANGE_DIRECT);
  TEUpdateMode("CAM", "SCIENCE", "TESTER", TE_CHANGE_DIRECT);
  TEUpdateModuleState("CAM", "DET", "OFF", "PLANNER", TE_CHANGE_DIRECT);
  ASSERT_EQ(TENrOfConflicts, 2);
  EXPECT_STREQ(TEConflict[0].description, "TESTER updating DARK overwrites MS condition");
  EXPECT_STREQ(TEConflict[0].conflict, "UPDATE_MODE_MS");
  EXPECT_STREQ(TEConflict[1].description, "PLANNER updating DET OFF overwrites mode");
  EXPECT_STREQ(TEConflict[1].conflict, "UPDATE_MS_MODE");
  EXPECT_STREQ(TEConflict[1].group, "MODE_MS");
}

TEST_F(ModesTest, TriggersGetTheNewModeAndTheStateBeingLeft) {
  describeFixture("instruments.edf");
  initialise();
  YRKNG_PluginAPI = recordTrigger;
  YRKNG_DeactivationPtr = recordDeactivation;
  DRMode_t* idle = DRGetModeL("CAM", "IDLE");
  DRMode_t* science = DRGetModeL("CAM", "SCIENCE");
  science->entryTrigger = 1;
  idle->exitTrigger = 2;
  idle->cyclicTrigger = 3;
  idle->transitionTrigger = 4;
  YRKSafeStrCopy(idle->transitionTarget, sizeof idle->transitionTarget, "SCIENCE");
  DRModuleState_t* off = DRGetModuleStateL("CAM", "DET", "OFF");
  DRGetModuleStateL("CAM", "DET", "ON")->entryTrigger = 5;
  off->exitTrigger = 6;
  off->transitionTrigger = 7;
  YRKSafeStrCopy(off->transitionTarget, sizeof off->transitionTarget, "STANDBY");
  TEUpdateMode("CAM", "SCIENCE", "TESTER", TE_CHANGE_DIRECT);
  EXPECT_EQ(fired, (std::vector<std::string>{"5 ON", "6 OFF", "1 SCIENCE", "2 SCIENCE", "off 3", "4 SCIENCE"}));
}

TEST_F(ModesTest, StatesThatSwitchEachOtherBackStopTheRunInsteadOfRecursingWithoutEnd) {
  describe(
      "Nr_of_experiments: 1\n"
      "Experiment: LOOP \"States switching back\"\n"
      "  Nr_of_modules: 1\n"
      "  Module: M \"Module\"\n"
      "    Nr_of_module_states: 2\n"
      "    Module_state: A \"A\"\n"
      "      Repeat_action: GO_B\n"
      "    Module_state: B \"B\"\n"
      "      Repeat_action: GO_A\n"
      "  Nr_of_actions: 2\n"
      "  Action: GO_A \"To A\"\n"
      "    Action_type: COMMAND\n"
      "    Duration: 10 [sec]\n"
      "    Update_at_start: MS M A\n"
      "  Action: GO_B \"To B\"\n"
      "    Action_type: COMMAND\n"
      "    Duration: 10 [sec]\n"
      "    Update_at_start: MS M B\n");
  initialise();
  EXPECT_EQ(TEExecutionState, TE_STATE_STOPPED);
  EXPECT_TRUE(logged("TimelineExecutor: Error: Maximum recursion level exceeded")) << allLines();
  EXPECT_TRUE(logged("   Info: While changing experiment LOOP M to "));
  EXPECT_TRUE(logged("   Info: mode and module state changes form a cycle"));
}

// A module state set at the start stops the repeat action of the state it
// leaves and starts that of the state it enters, as a change during the run
// does. Without an initial mode an experiment starts in the mode whose label
// sorts first, each module in its first state so sorted: HI and HO start in
// HIGH (its 37 s pulse running), LO and LN in AOFF (no pulse). HI's initial mode OFF and
// HO's initial state OFF stop the pulse; LO's initial mode HIGH and LN's
// initial state HIGH start it, and it restarts when it ends at 37 s.
TEST_F(ModesTest, ModuleStatesSetAtTheStartSwitchTheirRepeatActions) {
  const struct {
    const char* label;
    bool highFirst;  // HIGH and OFF, else AOFF and HIGH
    bool modes;      // a mode for each state, the first mode's state first
  } experiments[] = {{"HI", true, true}, {"HO", true, false}, {"LO", false, true}, {"LN", false, false}};
  std::string edf = "Nr_of_experiments: 4\n";
  for (const auto& x : experiments) {
    const std::string first = x.highFirst ? "HIGH" : "AOFF";
    const std::string second = x.highFirst ? "OFF" : "HIGH";
    edf += std::string("Experiment: ") + x.label + " \"Pulsed\"\n" +
           "  Nr_of_modules: 1\n"
           "  Module: M \"Module\"\n"
           "    Nr_of_module_states: 2\n" +
           (x.highFirst ? "" : "    Module_state: AOFF \"Off\"\n") +
           "    Module_state: HIGH \"Pulsing\"\n"
           "      Repeat_action: PUL\n" +
           (x.highFirst ? "    Module_state: OFF \"Off\"\n" : "");
    if (x.modes)
      edf += "  Nr_of_modes: 2\n  Mode: " + first + " \"First\"\n    Module_states: M " + first + "\n  Mode: " +
             second + " \"Second\"\n    Module_states: M " + second + "\n";
    edf +=
        "  Nr_of_actions: 1\n"
        "  Action: PUL \"Pulse\"\n"
        "    Action_type: BLOCK\n"
        "    Duration: 37 [sec]\n"
        "    Power_increase: 0.25 [W]\n";
  }
  describe(edf);
  initialMode("HI", "OFF");
  initialState("HO", "M", "OFF");
  initialMode("LO", "HIGH");
  initialState("LN", "M", "HIGH");
  action(1000.0, "HO", "PUL");  // keeps the run going
  initialise();
  ASSERT_EQ(TEExecutionState, TE_STATE_INITIALISED) << allLines();
  EXPECT_EQ(conflicts, std::vector<std::string>{});
  EXPECT_STREQ(module("HI", "M")->stateLabel, "OFF");
  EXPECT_STREQ(module("HO", "M")->stateLabel, "OFF");
  EXPECT_STREQ(module("LO", "M")->stateLabel, "HIGH");
  EXPECT_STREQ(module("LN", "M")->stateLabel, "HIGH");
  step(0.0);
  runTo(80.0, 10.0);
  ASSERT_EQ(TEExecutionState, TE_STATE_EXECUTING) << allLines();
  // The pulse's starts and ends after the start of the run, by experiment.
  auto pulses = [this](const char* label) {
    std::vector<std::string> lines;
    for (const std::string& line : history)
      if (std::stod(line) > 0.0 && line.find(std::string(" ") + label + " PUL ") != std::string::npos)
        lines.push_back(line);
    return lines;
  };
  for (const char* label : {"HI", "HO"}) {
    EXPECT_EQ(actionOf(label, "PUL")->state, TE_ACTION_IDLE) << label;
    EXPECT_EQ(pulses(label), std::vector<std::string>{}) << label;
  }
  for (const char* label : {"LO", "LN"}) {
    SCOPED_TRACE(label);
    EXPECT_EQ(actionOf(label, "PUL")->state, TE_ACTION_RUNNING);
    EXPECT_EQ(actionOf(label, "PUL")->source, TE_SOURCE_REPEAT_ACTION);
    const std::string name = std::string(" ") + label + " PUL ";
    EXPECT_EQ(pulses(label),
              (std::vector<std::string>{"40" + name + "IDLE", "40" + name + "RUNNING", "80" + name + "IDLE",
                                        "80" + name + "RUNNING"}));
  }
}
