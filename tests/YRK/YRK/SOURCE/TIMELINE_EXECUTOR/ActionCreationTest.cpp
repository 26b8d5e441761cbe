/*
 * Loads a small instrument description, initialises the executor from it and inspects the global
 * tables that this builds: actions, state parameters and sub-systems. The description is read in
 * SetUp, but each test calls initialise() itself, so that one of them can put initial state values
 * in place first. Expected ids and indexes are positions in those tables and follow from the order
 * of the description text.
 */
#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionState.h"

// The action records: look-ups by label, state parameters with their initial
// values, the sub-systems of the overlap checks and nested-sequence durations.

namespace {

// Action ids count through all experiments in this order: OPT's seven actions get 0 to 6, EMPTY
// adds none and RADAR's two get 7 and 8. Inserting an action shifts the ids expected below.
const char* const kDescription =
    "Nr_of_experiments: 3\n"
    "Experiment: OPT \"Optics\"\n"
    "  Exclusive_subsystems: WHEEL\n"
    "  Nr_of_parameters: 1\n"
    "  Parameter: TEMPERATURE \"Set point\"\n"
    "    Parameter_alias: TSET\n"
    "    State_parameter: YES\n"
    "    Raw_type: UINT\n"
    "    Default_value: 5\n"
    "  Nr_of_actions: 7\n"
    "  Action: ABS \"Absolute\"\n"
    "    Action_type: SEQUENCE\n"
    "    Run_type: ABSOLUTE\n"
    "    Run_actions: 00:00:10 CMD 00:00:20 CMD\n"
    "  Action: CMD \"Command\"\n"
    "    Action_alias: DO\n"
    "    Action_type: COMMAND\n"
    "  Action: INNER1 \"Five seconds\"\n"
    "    Action_type: SEQUENCE\n"
    "    Run_type: RELATIVE\n"
    "    Run_actions: 00:00:05 CMD\n"
    "  Action: INNER2 \"No time\"\n"
    "    Action_type: SEQUENCE\n"
    "    Run_type: RELATIVE\n"
    "    Run_actions: CMD\n"
    "  Action: MOVE \"Wheel move\"\n"
    "    Action_type: COMMAND\n"
    "    Action_subsystem: WHEEL\n"
    "  Action: OUTER \"Relative\"\n"
    "    Action_type: SEQUENCE\n"
    "    Run_type: RELATIVE\n"
    "    Run_actions: 00:00:10 INNER1 00:00:20 INNER2\n"
    "  Action: STEP \"Wheel step\"\n"
    "    Action_type: COMMAND\n"
    "    Action_subsystem: WHEEL\n"
    "Experiment: EMPTY \"No actions\"\n"
    "Experiment: RADAR \"Radar\"\n"
    "  Exclusive_subsystems: RADAR\n"
    "  Nr_of_actions: 2\n"
    "  Action: PING \"Ping\"\n"
    "    Action_type: COMMAND\n"
    "  Action: PULSE \"Pulse\"\n"
    "    Action_type: COMMAND\n"
    "    Action_subsystem: WHEEL\n";

// Builds a parameter call holding one unsigned value. Both the call and its value are allocated
// separately, and the caller has to free the two.
DRParameterCall_t* stateValue(unsigned number) {
  DRParameterCall_t* call = static_cast<DRParameterCall_t*>(IR_ALLOCATE(sizeof(DRParameterCall_t)));
  *call = DRParameterCall_t{};
  call->hasValue = 1;
  call->value = static_cast<DRParamValue_t*>(IR_ALLOCATE(sizeof(DRParamValue_t)));
  *call->value = uintValue(number);
  return call;
}

}  // namespace

class ActionCreationTest : public ExecutorFixture {
 protected:
  void SetUp() override {
    ExecutorFixture::SetUp();
    describe(kDescription);
  }
  // "experiment/sub-system exclusive: links" of every entry.
  std::vector<std::string> subSystems() const {
    // An experiment's own entry has an empty sub-system name and so reads "OPT/:". The numbers
    // after the colon are indexes into this same list.
    std::vector<std::string> entries;
    for (int s = 0; s < TENrOfSubSystems; ++s) {
      const TESubSystem_t* entry = TESubSystemList[s];
      std::string text = std::string(entry->experimentName) + "/" + entry->subSystemName +
                         (entry->exclusive != 0 ? " exclusive" : "") + ":";
      for (int l = 0; l < entry->nrOfExclusiveLinks; ++l) text += " " + std::to_string(entry->exclusiveLinks[l]);
      entries.push_back(text);
    }
    return entries;
  }
};

TEST_F(ActionCreationTest, ActionsAreFoundInTheirExperimentsSlice) {
  initialise();
  ASSERT_EQ(TEExecutionState, TE_STATE_INITIALISED) << allLines();
  // Names match in any case, as "opt" and "outer" show. The alias DO is not accepted for an
  // action, and CMD gives -1 under RADAR because only that experiment's own actions are searched.
  const struct {
    const char* experiment;
    const char* action;
    int id;
  } cases[] = {{"OPT", "ABS", 0},   {"OPT", "STEP", 6},   {"opt", "outer", 5}, {"RADAR", "PING", 7},
               {"RADAR", "PULSE", 8}, {"RADAR", "CMD", -1}, {"EMPTY", "CMD", -1}, {"OPT", "DO", -1},
               {"NONE", "CMD", -1}};
  for (const auto& c : cases) EXPECT_EQ(TEGetActionID(c.experiment, c.action), c.id) << c.experiment << " " << c.action;
  // The counts are running totals, so EMPTY, which has no actions, repeats the total of OPT before
  // it.
  EXPECT_EQ(TENrOfExpActions[1], TENrOfExpActions[0]);
}

TEST_F(ActionCreationTest, StateParametersTakeTheLastInitialValueAndAnswerToTheirAlias) {
  IRInitSP_t first = {"OPT", "TEMPERATURE", stateValue(7)};
  IRInitSP_t second = {"OPT", "TEMPERATURE", stateValue(9)};
  IRInitSP_t* records[2] = {&first, &second};
  // The records must be in place before initialise(), which reads them. They are local variables,
  // so the global pointer is cleared again right afterwards.
  IRInitSP = records;
  IRNrOfInitSP = 2;
  initialise();
  IRInitSP = nullptr;
  IRNrOfInitSP = 0;
  ASSERT_EQ(TENrOfStateParams, 1);
  // The later record wins: 9 replaces both the 7 of the first record and the default of 5.
  EXPECT_EQ(TEStateParam[0]->value.uintValue, 9u);
  EXPECT_EQ(TEGetStateParamID("OPT", "TSET"), 0);
  EXPECT_EQ(TEGetStateParamID("OPT", "TEMPERATURE"), 0);
  EXPECT_EQ(TEGetStateParamID("RADAR", "TEMPERATURE"), -1);
  for (IRInitSP_t* record : records) {
    // The value goes first, since it can only be reached through the call that is freed next.
    IRFreeMemory(record->value->value);
    IRFreeMemory(record->value);
  }
}

TEST_F(ActionCreationTest, SubSystemsAreSharedWithinAnExperimentAndLinkedWhenExclusive) {
  initialise();
  // Entries: the three experiments, then the sub-systems in the order actions name them.
  EXPECT_EQ(subSystems(), (std::vector<std::string>{"OPT/: 3", "EMPTY/:", "RADAR/ exclusive: 4", "OPT/WHEEL exclusive: 0",
                                                    "RADAR/WHEEL: 2"}));
  // MOVE and STEP both name WHEEL within OPT and share entry 3. PULSE names WHEEL too, but under
  // RADAR, so it gets entry 4. CMD names no sub-system and falls back to the entry of its
  // experiment.
  EXPECT_EQ(actionOf("OPT", "MOVE")->subSystemIndex, 3);
  EXPECT_EQ(actionOf("OPT", "STEP")->subSystemIndex, 3);
  EXPECT_EQ(actionOf("RADAR", "PULSE")->subSystemIndex, 4);
  EXPECT_EQ(actionOf("OPT", "CMD")->subSystemIndex, 0);
}

TEST_F(ActionCreationTest, NestedSequenceDurationsAddRelativeOffsetsAndKeepTheLastAbsoluteOne) {
  initialise();
  // Relative offsets and nested durations add up: 10 + 5 for INNER1 + 20 + 0 for INNER2 = 35. In
  // ABS the times count from the sequence start, so the last one, 20, is the result and not the
  // sum of 30.
  EXPECT_DOUBLE_EQ(TEGetNestedSeqDuration("OPT", DRGetActionL("OPT", "OUTER"), 0), 35.0);
  EXPECT_DOUBLE_EQ(TEGetNestedSeqDuration("OPT", DRGetActionL("OPT", "ABS"), 0), 20.0);
  // OUTER's calls of sequences carry their own nested durations.
  const TEAction_t* outer = actionOf("OPT", "OUTER");
  // Stops the test here if the count differs, as the lines below index both calls.
  ASSERT_EQ(outer->nrOfNestedCalls, 2);
  EXPECT_EQ(outer->nestedCalls[0]->hasSequenceDuration, 1);
  EXPECT_DOUBLE_EQ(outer->nestedCalls[0]->sequenceDuration, 5.0);
  EXPECT_DOUBLE_EQ(outer->nestedCalls[1]->sequenceDuration, 0.0);
  logger.clear();
  // The last argument is the recursion level. Starting at 999 exceeds the limit at once, which
  // gives a duration of 0 and the logged error instead of a descent into the sequence.
  EXPECT_DOUBLE_EQ(TEGetNestedSeqDuration("OPT", DRGetActionL("OPT", "OUTER"), 999), 0.0);
  EXPECT_EQ(executorLines(), (std::vector<std::string>{"TimelineExecutor: Error: Maximum recursion level exceeded",
                                                       "   Info: Either an internal error occurred, or the",
                                                       "   Info: action hierarchy complexity is too high",
                                                       "   Info: TE_MAX_RECURSION_LEVEL might need updating"}));
}
