/*
 * Reads small descriptions with module, module-state and mode keywords and checks the values
 * stored for them, including units, defaults and what remains after a refused entry. Each test
 * passes its lines to loadExperiment, which places them in an experiment labelled EXP, and then
 * fetches the records by label. Tables of cases cover the data rate and module state set forms,
 * and each round loads a description of its own. Faulty input is checked twice, once by the logged
 * message and once by the record left behind.
 */
#include "DescriptionReaderFixture.h"

namespace {

class ModuleKeywordsTest : public DescriptionReaderFixture {};

TEST_F(ModuleKeywordsTest, ModulesAndTheirStates) {
  loadExperiment(
      "Module: M \"main\"\n"
      "  Module_level: LEVEL2\n"
      "  Module_dataflow: TO_DS MM STORE BUS\n"
      "  Module_PID: 7\n"
      "  Sub_modules: A B\n"
      "  Module_state: ON \"powered\"\n"
      "    Module_param_dataflow: FLOW_PAR\n"
      "    MS_PID: 8\n"
      "    MS_power: 1 2 [W] 3000 [mW]\n"
      "    MS_power_parameter: PWR\n"
      "    MS_constraints: C1 C2\n"
      "    Repeat_action: SNAP (EXPOSURE=2 [sec] FLAG=1)\n"
      "    MS_pitch: 1 [rad]\n");
  const DRModule_t* module = DRGetModuleL("EXP", "M");
  ASSERT_NE(module, nullptr) << allLines();
  // Levels are stored from zero, so LEVEL2 becomes 1.
  EXPECT_EQ(module->level, 1);
  // After TO_DS the items are read in the order target experiment, store, data bus.
  EXPECT_EQ(module->dataflowType, DR_DATAFLOW_TO_DS);
  EXPECT_STREQ(module->dataflowStore, "STORE");
  EXPECT_STREQ(module->dataBus, "BUS");
  EXPECT_EQ(module->pid, 7);
  // The description gives no auxiliary PID, and -1 marks it as unset; 0 could not, because it is a
  // valid PID.
  EXPECT_EQ(module->auxPid, -1);
  EXPECT_EQ(module->nrOfSubModules, 2);
  EXPECT_STREQ(module->paramDataflow, "FLOW_PAR") << "a module-state section sets its module's parameter";
  const DRModuleState_t* state = DRGetModuleStateL("EXP", "M", "ON");
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->pid, 8);
  // A unit applies to the values written since the previous unit: [W] covers 1 and 2, [mW] covers
  // only 3000, which is stored as 3 W.
  EXPECT_EQ(state->power[0], 1.0);
  EXPECT_EQ(state->power[1], 2.0);
  EXPECT_EQ(state->power[2], 3.0);
  EXPECT_STREQ(state->powerParameter, "PWR");
  EXPECT_EQ(state->nrOfConstraints, 2);
  ASSERT_EQ(state->hasRepeatAction, 1);
  EXPECT_STREQ(state->repeatAction->label, "SNAP");
  ASSERT_EQ(state->repeatAction->nrOfParameters, 2);
  // Units inside an action call stay attached to their own parameter; FLAG, the second one, has
  // none.
  EXPECT_STREQ(state->repeatAction->parameter[0]->value->unit, "sec");
  // Angles are stored in degrees: 1 rad is 180/pi, about 57.2958.
  EXPECT_NEAR(state->pitch, 57.29577951308232, 1e-9);
}

// One data rate line with the entry expected from it. Rates are in bits per second, a flowType of
// 0 stands for a refused suffix, a null targetFlow means none was stored, and an empty message
// means the log is not checked.
struct RateCase {
  std::string line;
  double rate[3];
  int flowType;
  const char* targetFlow;
  int targetPID;
  std::string message;
};

TEST_F(ModuleKeywordsTest, DataRateEntriesTakeNumbersAndAFlowSuffix) {
  // The first two cases differ only in where the unit stands: after both numbers it scales both
  // (102400 and 204800), after the first it leaves the 200 unscaled. Rates not given stay 0,
  // except that MS_aux_data_rate copies its single value to all three. A bad suffix never costs
  // the numbers before it: the rate 5 is kept with flow type 0, and even the refused PID 70000
  // stays in the record.
  const RateCase cases[] = {
      {"MS_data_rate: 100 200 [Kbits/sec]", {102400, 204800, 0}, DR_FLOW_VALUE_DEFAULT, nullptr, 0, ""},
      {"MS_data_rate: 100 [Kbits/sec] 200", {102400, 200, 0}, DR_FLOW_VALUE_DEFAULT, nullptr, 0, ""},
      {"MS_data_rate: 1 2 3 TO_FLOW F1", {1, 2, 3}, DR_FLOW_VALUE_TO_FLOW, "F1", 0, ""},
      {"MS_data_rate: 5 TO_PID 300", {5, 0, 0}, DR_FLOW_VALUE_TO_PID, nullptr, 300, ""},
      {"MS_data_rate: 5 TO_PID 70000", {5, 0, 0}, 0, nullptr, 70000, "Error: Invalid PID number 70000"},
      {"MS_data_rate: 5 TO_LOCAL EXTRA", {5, 0, 0}, 0, nullptr, 0, "Error: Unexpected identifier for flow type TO_LOCAL"},
      {"MS_data_rate: 5 LOCAL_TO_FLOW", {5, 0, 0}, 0, nullptr, 0, "Error: Missing dataflow for flow type LOCAL_TO_FLOW"},
      {"MS_data_rate: 5 DEFAULT", {5, 0, 0}, 0, nullptr, 0, "Error: Invalid enumeration DEFAULT"},
      {"MS_aux_data_rate: 4 [Kbits/sec]", {4096, 4096, 4096}, DR_FLOW_VALUE_AUXILIARY, nullptr, 0, ""},
  };
  for (const RateCase& c : cases) {
    loadExperiment("Module: M\n  Module_state: S\n    " + c.line + "\n");
    const DRModuleState_t* state = DRGetModuleStateL("EXP", "M", "S");
    // Exactly one entry is expected in each round, refused suffix or not, which also shows that
    // nothing is carried over from the round before.
    ASSERT_EQ(state->nrOfDataRates, 1) << c.line << allLines();
    const DRFlowValue_t* entry = state->dataRate[0];
    for (int r = 0; r < 3; ++r) EXPECT_EQ(entry->rate[r], c.rate[r]) << c.line << " rate " << r;
    EXPECT_EQ(entry->flowType, c.flowType) << c.line;
    // EXPECT_STREQ accepts null pointers and treats two of them as equal, so the cases without a
    // target flow need no branch.
    EXPECT_STREQ(entry->targetFlow, c.targetFlow) << c.line;
    EXPECT_EQ(entry->targetPID, c.targetPID) << c.line;
    EXPECT_EQ(entry->isRate, 1);
    if (!c.message.empty()) {
      EXPECT_TRUE(logged(c.message)) << c.line << allLines();
    }
  }
  loadExperiment(
      "Mode: X\n"
      "  Nominal_data_rate: 5 [Kbits/sec] TO_FLOW F\n"
      "  Data_rate_parameter: RATE_PAR\n"
      "  Mode_aux_data_rate: 3\n"
      "  Equivalent_data_rate: 1 2\n");
  const DRMode_t* mode = DRGetModeL("EXP", "X");
  // Three different keywords append to this one list in the order written: a rate (5 Kbits/sec, so
  // 5120), a parameter name and an auxiliary rate.
  ASSERT_EQ(mode->nrOfNominalDataRates, 3) << allLines();
  EXPECT_EQ(mode->nominalDataRate[0]->rate[0], 5120.0);
  EXPECT_STREQ(mode->nominalDataRate[0]->targetFlow, "F");
  EXPECT_EQ(mode->nominalDataRate[1]->isParameter, 1);
  EXPECT_EQ(mode->nominalDataRate[1]->isRate, 0);
  EXPECT_STREQ(mode->nominalDataRate[1]->parameter, "RATE_PAR");
  EXPECT_EQ(mode->nominalDataRate[2]->flowType, DR_FLOW_VALUE_AUXILIARY);
  // Unlike the module-state keyword, the mode's auxiliary rate is not copied to the other rates.
  EXPECT_EQ(mode->nominalDataRate[2]->rate[1], 0.0);
  // Equivalent rates go to a list of their own and do not add to the nominal count.
  ASSERT_EQ(mode->nrOfEquivalentDataRates, 1);
  EXPECT_EQ(mode->equivalentDataRate[0]->rate[1], 2.0);
}

TEST_F(ModuleKeywordsTest, ModesCombineModuleStates) {
  loadExperiment(
      "Mode: A \"first\"\n"
      "  Mode_class: CALIBRATION\n"
      "  Module_states: CONDITION M1 S1 NOT M2 S2 CONDITION NOT M3 S3\n"
      "  Internal_clock: RESET\n"
      "  PID_enable_flags: 3 ENABLE 70000 DISABLE\n"
      "  Nominal_power: 2 [kW]\n"
      "  Power_parameter: PWR\n"
      "  Equivalent_power: 1 2\n"
      "  Mode_transitions: T1\n"
      "  Mode_actions: A1 A2\n"
      "  Mode_constraints: C\n");
  const DRMode_t* mode = DRGetModeL("EXP", "A");
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->modeClass, 4);
  ASSERT_EQ(mode->nrOfModuleStates, 3) << allLines();
  // CONDITION and NOT count only for the pair that follows them. The second pair has NOT alone, so
  // it is negated but not a condition; the third has both.
  EXPECT_EQ(mode->moduleState[0]->condition, 1);
  EXPECT_EQ(mode->moduleState[1]->condition, 0);
  EXPECT_EQ(mode->moduleState[1]->negated, 1);
  EXPECT_EQ(mode->moduleState[2]->condition, 1);
  EXPECT_EQ(mode->moduleState[2]->negated, 1);
  EXPECT_STREQ(mode->moduleState[2]->moduleState, "S3");
  // The style belongs to the experiment, not the mode, and becomes 2 once a set with CONDITION is
  // accepted. The next test shows the other form being refused afterwards.
  EXPECT_EQ(experiment()->moduleStatesStyle, 2);
  EXPECT_EQ(mode->internalClock, 1);
  ASSERT_EQ(mode->nrOfPIDFlags, 2);
  // An out-of-range PID is reported but still stored, so readers of this list can meet values
  // above 65535.
  EXPECT_EQ(mode->pidFlag[1]->pid, 70000);
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid enable flag PID number 70000", "   In file zorix.edf at line 6",
                        "   Info: PID number must be from 0 to 65535"}));
  // Power is stored in watts, so 2 kW becomes 2000.
  EXPECT_EQ(mode->nominalPower, 2000.0);
  EXPECT_STREQ(mode->powerParameter, "PWR");
  EXPECT_EQ(mode->equivalentPower[1], 2.0);
  EXPECT_EQ(mode->nrOfModeActions, 2);
}

// A description that always holds a mode B, the messages it must cause, and the number of module
// states B keeps.
struct StatesCase {
  std::string lines;
  std::vector<std::string> messages;
  int entries;
};

TEST_F(ModuleKeywordsTest, ModuleStateSetsKeepOneFormPerExperiment) {
  // The first mode fixes the form for its experiment, so the set of mode B is dropped whole when
  // it uses the other one. A set cut short keeps its complete pairs: "M1 S1 M2" leaves one entry.
  // NOT needs a CONDITION set, so on its own it stores nothing.
  const StatesCase cases[] = {
      {"Mode: A\n  Module_states: M1 S1\nMode: B\n  Module_states: CONDITION M1 S1\n",
       {"DescriptionReader: Error: CONDITION module state set not allowed", "   In file zorix.edf at line 5",
        "   Info: Incompatible with unconditional mode", "   Info: module state sets within the experiment"},
       0},
      {"Mode: A\n  Module_states: CONDITION M1 S1\nMode: B\n  Module_states: M1 S1\n",
       {"DescriptionReader: Error: Regular module state set not allowed", "   In file zorix.edf at line 5",
        "   Info: Incompatible with conditional mode", "   Info: module state sets within the experiment"},
       0},
      {"Mode: B\n  Module_states: NOT M2 S2\n",
       {"DescriptionReader: Error: NOT relation for module state not allowed"}, 0},
      {"Mode: B\n  Module_states: M1 S1 M2\n",
       {"DescriptionReader: Error: Incomplete module state set", "   In file zorix.edf at line 3",
        "   Info: No module state defined for module M2"},
       1},
      {"Mode: B\n  Module_states: CONDITION M1 S1 CONDITION NOT\n",
       {"DescriptionReader: Error: No module state set after NOT relation"}, 1},
  };
  for (const StatesCase& c : cases) {
    loadExperiment(c.lines);
    EXPECT_TRUE(hasLines(c.messages)) << c.lines;
    EXPECT_EQ(DRGetModeL("EXP", "B")->nrOfModuleStates, c.entries) << c.lines;
  }
}

TEST_F(ModuleKeywordsTest, ModuleDataflowsUseTheirOwnMessages) {
  loadExperiment("Module: M\n  Module_dataflow: RESET MM\n");
  EXPECT_TRUE(logged("Error: Module dataflow RESET not allowed"));
  // A refused dataflow leaves the type at 0; below, FROM_DS without its store leaves the target
  // null, so no half-filled dataflow remains.
  EXPECT_EQ(DRGetModuleL("EXP", "M")->dataflowType, 0);
  loadExperiment("Module: M\n  Module_dataflow: FROM_DS MM\n");
  EXPECT_TRUE(logged("Error: Module dataflow MM needs data store"));
  EXPECT_EQ(DRGetModuleL("EXP", "M")->dataflowTarget, nullptr);
}

}  // namespace
