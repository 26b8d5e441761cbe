/*
 * Reads experiments with one action and checks the record that the action keywords fill in. Each
 * test passes the body of an action to the fixture, which reads it as zorix.edf, and then looks
 * the action up again by its label. Along with the stored values, the tests pin down what a
 * refused line leaves behind and the file and line given in its message. Settings, telemetry check
 * and excluded actions are global configuration that has to be in place before the read.
 */
#include "DescriptionReaderFixture.h"

namespace {

class ActionKeywordsTest : public DescriptionReaderFixture {
 protected:
  // Looks the action up anew on each call. A pointer from before another read must not be kept,
  // since the records are built again.
  const DRAction_s* action() const { return DRGetActionL("EXP", "A"); }
  int readAction(const std::string& body) { return readExperiment("Action: A \"described\"\n" + body); }
};

TEST_F(ActionKeywordsTest, DefinitionFieldsAndLists) {
  // The units differ from the ones held inside, so a value stored without its conversion would
  // show: 2 [min] becomes 120 seconds and 3 [kW] becomes 3000 watts.
  readAction(
      "  Action_alias: AA\n"
      "  Action_level: LEVEL3\n"
      "  Action_type: MODELLING_BLOCKING\n"
      "  Action_subsystem: SUB\n"
      "  Action_parameters: P1 P2=4 [RAW] P3 [FIXED]\n"
      "  Internal_variables: V1 V2=2.5\n"
      "  Computed_parameters: ADD ADD V1 2 V1 MUL P1 V2\n"
      "  Duration: 2 [min]\n"
      "  Minimum_duration: 30\n"
      "  Compression: 1.5\n"
      "  Separation: 00:01:00\n"
      "  Action_PID: 12\n"
      "  Power_increase: 1 2 3 [kW]\n"
      "  Nr_of_data_rate_incs: 1\n"
      "  Data_rate_increase: 1 [Kbits/sec]\n"
      "  Data_volume: 2 [Kbytes] TO_PID 9\n"
      "  Write_to_Z_record: true\n"
      "  Action_power_check: OPTIONAL\n"
      "  Obs_ID: O1 O2\n"
      "  Action_constraints: C1\n"
      "  Run_type: ABSOLUTE\n"
      "  Run_start_time: START_PAR\n"
      "  Save_state_at_start: MS MOD STATE_PAR\n");
  const DRAction_s* record = action();
  ASSERT_NE(record, nullptr);
  // The alias leads to the same record, not to a copy.
  EXPECT_EQ(DRGetActionL("EXP", "AA"), record);
  EXPECT_STREQ(record->description, "described");
  EXPECT_STREQ(record->alias, "AA");
  // Levels are held from 0, so LEVEL3 is 2.
  EXPECT_EQ(record->level, 2);
  EXPECT_EQ(record->actionType, DR_ACTION_MODELLING_BLOCKING);
  EXPECT_STREQ(record->subsystem, "SUB");
  ASSERT_EQ(record->nrOfParameters, 3);
  EXPECT_EQ(record->parameter[1]->value->calibType, DR_CALIB_RAW);
  EXPECT_EQ(record->parameter[2]->fixed, 1);
  ASSERT_EQ(record->nrOfVariables, 2);
  // The value of a variable is kept as the text that was written, not as a number.
  EXPECT_STREQ(record->variable[1]->value->text, "2.5");
  // The eight words form two groups of four: result, operator and two operands. The first is ADD
  // ADD V1 2 and the second V1 MUL P1 V2.
  ASSERT_EQ(record->nrOfComputedParams, 2);
  const DRComputedParam_t* add = record->computedParam[0];
  // The result of the first group is an operator and not a name. The flag has to be read first,
  // because resultOperator 0 is a real operator, ADD.
  EXPECT_EQ(add->resultIsOperator, 1);
  EXPECT_EQ(add->resultOperator, 0);
  EXPECT_EQ(add->operatorCode, 0);
  EXPECT_EQ(add->operand1IsReal, 0);
  EXPECT_EQ(add->operand2IsReal, 1);
  EXPECT_EQ(add->operand2Value, 2.0);
  EXPECT_EQ(record->computedParam[1]->resultIsOperator, 0);
  EXPECT_EQ(record->computedParam[1]->operatorCode, 2);
  EXPECT_EQ(record->duration, 120.0);
  EXPECT_EQ(record->minimumDuration, 30.0);
  EXPECT_EQ(record->compression, 1.5);
  EXPECT_EQ(record->separation, 60.0);
  EXPECT_EQ(record->pid, 12);
  EXPECT_EQ(record->powerIncrease[2], 3000.0);
  ASSERT_EQ(record->nrOfDataRateIncreases, 1);
  EXPECT_EQ(record->dataRateIncrease[0]->rate[0], 1024.0);
  ASSERT_EQ(record->nrOfDataVolumes, 1);
  EXPECT_EQ(record->dataVolume[0]->rate[0], 2048.0) << "data volumes are held in bytes";
  EXPECT_EQ(record->dataVolume[0]->targetPID, 9);
  EXPECT_EQ(record->writeToZRecord, 1);
  EXPECT_EQ(record->powerCheck, 2);
  EXPECT_EQ(record->nrOfObsIds, 2);
  EXPECT_EQ(record->runType, DR_RUN_ABSOLUTE);
  EXPECT_STREQ(record->runStartTime, "START_PAR");
  EXPECT_EQ(record->stateOperation, 1);
  // The state parameter is always in stateLabel. The module, which just the MS form has, goes into
  // stateSecondLabel.
  EXPECT_STREQ(record->stateLabel, "STATE_PAR");
  EXPECT_STREQ(record->stateSecondLabel, "MOD");
}

TEST_F(ActionKeywordsTest, RunTypeFollowsTheSettings) {
  // The first index is ACTION_RUN_TYPE_MDB and the second ACTION_RUN_TYPE_REL. The first setting
  // chooses the pair of run types and the second one picks within it.
  const int expected[2][2] = {{DR_RUN_PARALLEL, DR_RUN_SEQUENTIAL}, {DR_RUN_ABSOLUTE, DR_RUN_RELATIVE}};
  for (int mdb = 0; mdb < 2; ++mdb) {
    for (int relative = 0; relative < 2; ++relative) {
      // The settings are written directly and before the read, because the run type is fixed while
      // the action is read. The empty body has no Run_type line that could override them.
      CRSetting[ACTION_RUN_TYPE_MDB].value.boolValue = mdb;
      CRSetting[ACTION_RUN_TYPE_REL].value.boolValue = relative;
      readAction("");
      EXPECT_EQ(action()->runType, expected[mdb][relative]) << mdb << relative;
    }
  }
}

// A null text means that the field must be null as well: EXPECT_STREQ does not take an empty
// string for null. An empty message means that no refusal is expected.
struct DataflowCase {
  std::string line;
  int type;
  const char* target;
  const char* store;
  const char* bus;
  std::string message;
};

TEST_F(ActionKeywordsTest, DataflowsByType) {
  // The messages use other names than the lines: TO is reported as SEND and FROM as RECEIVE. The
  // number of words decides their meaning, so the second word after TO is a bus, while after
  // FROM_DS it is a store.
  const DataflowCase cases[] = {
      {"TO MM BUS", DR_DATAFLOW_TO, "MM", nullptr, "BUS", ""},
      {"FROM_DS MM STORE BUS", DR_DATAFLOW_FROM_DS, "MM", "STORE", "BUS", ""},
      {"COMPRESS_DS MM", DR_DATAFLOW_COMPRESS_DS, "MM", nullptr, nullptr, ""},
      {"RESET", DR_DATAFLOW_RESET, nullptr, nullptr, nullptr, ""},
      {"TO", 0, nullptr, nullptr, nullptr, "Error: Dataflow SEND needs a target exp"},
      {"FROM MM BUS X", 0, nullptr, nullptr, nullptr, "Error: Too many identifiers for dataflow RECEIVE"},
      {"TO_DS MM", 0, nullptr, nullptr, nullptr, "Error: Flow SEND_DS needs a target exp and DS"},
      {"COMPRESS MM", 0, nullptr, nullptr, nullptr, "Error: Exp not allowed for dataflow COMPRESS"},
      {"RESET_DS MM BUS", 0, nullptr, nullptr, nullptr, "Error: Data bus not allowed on flow RESET_DS"},
      {"TO_FLOW F BUS", 0, nullptr, nullptr, nullptr, "Error: Too many identifiers for dataflow TO_FLOW"},
      {"FROM_FTS MM", 0, nullptr, nullptr, nullptr, "Error: Action dataflow FROM_FTS not allowed"},
  };
  for (const DataflowCase& c : cases) {
    readAction("  Action_dataflow: " + c.line + "\n");
    const DRAction_s* record = action();
    // For a refused line the type is 0 and all three names are null, so nothing of a half-read
    // dataflow is left in the record.
    EXPECT_EQ(record->dataflowType, c.type) << c.line;
    EXPECT_STREQ(record->dataflowTarget, c.target) << c.line;
    EXPECT_STREQ(record->dataflowStore, c.store) << c.line;
    EXPECT_STREQ(record->dataBus, c.bus) << c.line;
    if (!c.message.empty()) {
      EXPECT_TRUE(logged(c.message)) << c.line << allLines();
    }
  }
}

TEST_F(ActionKeywordsTest, ProfilesNeedIncreasingTimesAndPositiveValues) {
  // The times below differ by thousandths of a second, which needs the finer resolution. It is
  // global, so it is set again before the profile in whole seconds.
  YRKSetTimeResolution(1, 0);
  // The third time equals the second, 10 seconds, and is refused: times have to increase strictly.
  // The two points before it are kept.
  readAction("  Power_profile: -00:00:00.001 1 00:00:10 2 [kW] 00:00:10.000 3\n");
  ASSERT_EQ(action()->nrOfPowerProfileValues, 2) << allLines();
  EXPECT_EQ(action()->powerProfile[0]->timeOffset, -0.001) << "a first time just below zero is accepted";
  EXPECT_EQ(action()->powerProfile[1]->value, 2000.0);
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid power profile delta time 00:00:10.000",
                        "   In file zorix.edf at line 3", "   Info: Delta time values should be increasing"}));
  // The tolerance for the first time ends at one thousandth: -0.001 was taken above and -0.002 is
  // refused.
  readAction("  Power_profile: -00:00:00.002 1\n");
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid power profile delta time -00:00:00.002",
                        "   In file zorix.edf at line 3", "   Info: First time value should be non-negative"}));
  YRKSetTimeResolution(0, 0);
  readAction("  Data_rate_profile: 00:00:00 1 00:00:01 -2\n");
  // The point at 0 seconds stays, and the one with the negative value is dropped.
  ASSERT_EQ(action()->nrOfDataRateProfileValues, 1);
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid data rate profile value -2", "   In file zorix.edf at line 3",
                        "   Info: Profile value shall not be negative"}));
}

TEST_F(ActionKeywordsTest, UpdateListsWithConditions) {
  // The line holds seven updates: MODE M, MS MOD ON, SP S1=5, MP PAR ST, MSP MOD2 PAR2, PID 4
  // ENABLE and SP S2 V. The condition is not one of them; it belongs to the update that follows
  // it, SP S1=5.
  readAction(
      "  Update_at_start: MODE M MS MOD ON CONDITION (NOT P1=1 P2=3 [RANGE_START] P2=7 [RANGE_END]) SP S1=5 "
      "MP PAR ST MSP MOD2 PAR2 PID 4 ENABLE SP S2 V\n");
  const DRAction_s* record = action();
  ASSERT_EQ(record->nrOfUpdatesAtStart, 7) << allLines();
  EXPECT_STREQ(record->updateAtStart[0]->mode, "M");
  EXPECT_EQ(record->updateAtStart[0]->hasCondition, 0);
  const DRUpdateChange_t* conditional = record->updateAtStart[2];
  ASSERT_EQ(conditional->hasCondition, 1);
  const DRActionCall_t* condition = conditional->condition;
  ASSERT_EQ(condition->nrOfParameters, 3) << "the NOT word is no term of its own";
  // NOT is kept as a flag on the term after it, here P1=1.
  EXPECT_EQ(condition->parameter[0]->negated, 1);
  // The marks 1 and 2 open and close a range, so the two terms for P2 together mean from 3 to 7.
  EXPECT_EQ(condition->parameter[1]->rangeMark, 1);
  EXPECT_EQ(condition->parameter[2]->rangeMark, 2);
  // The mark stands in brackets where a unit could be, and must not be taken for one.
  EXPECT_EQ(condition->parameter[1]->value->hasUnit, 0);
  EXPECT_EQ(conditional->hasValue, 1);
  EXPECT_STREQ(conditional->value.text, "5");
  EXPECT_STREQ(record->updateAtStart[3]->parameter, "PAR");
  EXPECT_STREQ(record->updateAtStart[3]->moduleState, "ST");
  EXPECT_STREQ(record->updateAtStart[4]->module, "MOD2");
  EXPECT_STREQ(record->updateAtStart[4]->parameter, "PAR2");
  EXPECT_EQ(record->updateAtStart[5]->pidState, 1);
  // A value after = is stored in the update itself, as with S1=5. A second label, as with S2 V,
  // goes into valueLabel instead.
  EXPECT_STREQ(record->updateAtStart[6]->valueLabel, "V");
}

TEST_F(ActionKeywordsTest, MalformedUpdateListsKeepTheUpdatesBeforeTheError) {
  // Each line begins with the good update MODE M and then goes wrong. Where MODE X follows the bad
  // condition, it must be dropped too, because reading stops at the first error.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"MODE M CONDITION (P=1 [RANGE_START] Q=2)", "Error: No RANGE_END found after RANGE_START"},
      {"MODE M CONDITION (P=1 [RANGE_END])", "Error: RANGE_END not allowed outside range"},
      {"MODE M CONDITION (P=1 [RANGE_START] P=2 [RANGE_START])", "Error: Can not define RANGE_START inside range"},
      {"MODE M CONDITION (NOT NOT P=1) MODE X", "Error: NOT relation not allowed on NOT label"},
      {"MODE M CONDITION (NOT P=1 [RANGE_START] P=2 [RANGE_END]) MODE X", "Error: NOT relation combined with RANGE invalid"},
      {"MODE M CONDITION (P=1 NOT) MODE X", "Error: Invalid NOT relation at end of condition"},
      {"MODE M CONDITION (P=1)", "Error: No update type defined after CONDITION"},
      {"MODE M SP S", "Error: Keyword Update_when_ready type SP expects 2 labels"},
      {"MODE M SP", "Error: Keyword Update_when_ready type SP expects 1 or 2 labels"},
      {"MODE M MP PAR", "Error: Keyword Update_when_ready type MP expects 2 labels"},
      {"MODE M PID 70000 ENABLE", "Error: Invalid PID number 70000"},
      {"MODE M NOPE X", "Error: Invalid enumeration NOPE"},
  };
  for (const auto& c : cases) {
    readAction("  Update_when_ready: " + c.first + "\n");
    EXPECT_TRUE(logged(c.second)) << c.first << allLines();
    // Exactly one update is left. The ASSERT also protects the access to element 0 below.
    ASSERT_EQ(action()->nrOfUpdatesWhenReady, 1) << c.first;
    EXPECT_STREQ(action()->updateWhenReady[0]->mode, "M");
  }
}

// Refused lines expect the operation 0 and empty texts. Unlike the dataflow names, these labels
// are never null.
struct StateCase {
  std::string line;
  int operation;
  const char* state;
  const char* second;
  std::string message;
};

TEST_F(ActionKeywordsTest, SavedAndLoadedStates) {
  // The operations 2, 3 and 4 are save when ready, load at start and load when ready; 1 is save at
  // start. MODE and MS decide how many words must follow: one state parameter, or a module and a
  // state parameter.
  const StateCase cases[] = {
      {"Save_state_when_ready: MODE PAR", 2, "PAR", "", ""},
      {"Load_state_at_start: PAR", 3, "PAR", "", ""},
      {"Load_state_when_ready: PAR", 4, "PAR", "", ""},
      {"Save_state_at_start: MODE", 0, "", "",
       "Error: At least 2 values expected for keyword: Save_state_at_start"},
      {"Save_state_at_start: MODE A B", 0, "", "",
       "Error: Too many values after 'Save_state_at_start: MODE ...', just a state parameter is expected."},
      {"Save_state_when_ready: MS M", 0, "", "",
       "Error: Wrong values after 'Save_state_when_ready: MS ...', expecting module name and state parameter label."},
      {"Save_state_at_start: OTHER X", 0, "", "",
       "Error: Invalid value 'OTHER' found after 'Save_state_at_start:', expected MODE or MS."},
      {"Load_state_when_ready: A B", 0, "", "",
       "Error: Invalid values after keyword: Load_state_when_ready , just a state parameter is expected."},
  };
  for (const StateCase& c : cases) {
    readAction("  " + c.line + "\n");
    EXPECT_EQ(action()->stateOperation, c.operation) << c.line;
    EXPECT_STREQ(action()->stateLabel, c.state) << c.line;
    EXPECT_STREQ(action()->stateSecondLabel, c.second) << c.line;
    if (!c.message.empty()) {
      EXPECT_TRUE(logged(c.message)) << c.line << allLines();
    }
  }
}

TEST_F(ActionKeywordsTest, RunActionsTakeDelaysAndDropTelemetryChecks) {
  // The check is set up by hand: the key TM at offset 2 matches XXTM_CHECK, whose characters from
  // position 2 are TM.
  CRTelemetryCheck.defined = 1;
  YRKSafeStrCopy(CRTelemetryCheck.key, sizeof CRTelemetryCheck.key, "TM");
  CRTelemetryCheck.offset = 2;
  // A time applies to the next action only, and the parameters in brackets to the action before
  // them. Of the four actions named, the telemetry check is dropped.
  readAction("  Run_actions: 00:00:05 B1 (X=1 Y=2) B2 00:01:00 XXTM_CHECK B3\n");
  const DRAction_s* record = action();
  ASSERT_EQ(record->nrOfRunActions, 3) << allLines();
  EXPECT_EQ(record->runAction[0]->hasTime, 1);
  EXPECT_EQ(record->runAction[0]->time, 5.0);
  EXPECT_EQ(record->runAction[0]->nrOfParameters, 2);
  EXPECT_STREQ(record->runAction[1]->label, "B2");
  EXPECT_EQ(record->runAction[1]->hasTime, 0);
  EXPECT_STREQ(record->runAction[2]->label, "B3");
  EXPECT_EQ(record->runAction[2]->hasTime, 0) << "the delay belonged to the dropped telemetry check";
}

TEST_F(ActionKeywordsTest, ExcludedActionsAreNotRead) {
  write("yrk.cfg", "Exclude_actions: EXP B\n");
  ConfigReaderSetBaseDir(dir.path().string().c_str());
  // The directory and the file name have to be set before the reader is initialised, which is when
  // the file is read.
  ConfigReaderSetFileName("yrk.cfg");
  ASSERT_LE(ConfigReaderInitialise(), YRK_SEVERITY_INFO) << allLines();
  // The configuration has no Mission line, so the mission is set by hand, and after the
  // initialisation so that the load cannot replace it.
  YRKSafeStrCopy(CRMissionID, sizeof CRMissionID, "Zorix");
  // Nr_of_actions still counts B. Leaving B out must not lead to a complaint about the number or
  // about the keywords in its body.
  readExperiment(
      "Nr_of_actions: 3\n"
      "Action: A\n"
      "Action: B\n"
      "  Duration: 5\n"
      "  Nr_of_data_rate_incs: 1\n"
      "  Data_rate_increase: 1\n"
      "Action: C\n");
  EXPECT_EQ(DRGetNrOfActionsL("EXP"), 2);
  EXPECT_EQ(DRGetActionL("EXP", "B"), nullptr);
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Unknown keyword Unchecked found", "   In file zorix.edf at line 9"}));
  EXPECT_EQ(DRErrorBuffer.nrOfMessages, 1) << allLines();
}

TEST_F(ActionKeywordsTest, SeparationAndZRecordRefuseBadValues) {
  // A separation of zero is refused along with negative ones and leaves the field at 0, so 0 in
  // the record means that there is none.
  readAction("  Separation: 00:00:00\n  Write_to_Z_record: maybe\n");
  EXPECT_EQ(action()->separation, 0.0);
  EXPECT_TRUE(logged("Error: Separation time 00:00:00 shall be a positive value"));
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid boolean value maybe", "   In file zorix.edf at line 4",
                        "   Info: Boolean value should be of: TRUE|FALSE"}));
}

// A negative duration or minimum duration would plan the action for no time
// at all: refused with the file and the line, left at 0. Zero is a duration.
TEST_F(ActionKeywordsTest, NegativeDurationsAreRefusedWithTheirLine) {
  const struct {
    const char* line;
    const char* error;  // empty when accepted
    double duration;
    double minimum;
  } cases[] = {
      {"  Duration: -50\n", "DescriptionReader: Error: Duration -50 shall not be a negative value", 0.0, 0.0},
      {"  Duration: -1 [min]\n", "DescriptionReader: Error: Duration -1 shall not be a negative value", 0.0, 0.0},
      {"  Minimum_duration: -0.5\n", "DescriptionReader: Error: Minimum_duration -0.5 shall not be a negative value",
       0.0, 0.0},
      {"  Duration: 0\n  Minimum_duration: 2 [min]\n", "", 0.0, 120.0},
  };
  for (const auto& c : cases) {
    // The fixture is taken down and set up again by hand, so that each case starts with no
    // messages. The count of one message below would otherwise include those of earlier cases.
    TearDown();
    SetUp();
    readAction(c.line);
    ASSERT_NE(action(), nullptr) << c.line;
    // Both fields are checked in every case, which shows that a refused duration does not disturb
    // the minimum and the other way round.
    EXPECT_EQ(action()->duration, c.duration) << c.line;
    EXPECT_EQ(action()->minimumDuration, c.minimum) << c.line;
    if (c.error[0] != '\0') {
      EXPECT_TRUE(hasLines({c.error, "   In file zorix.edf at line 3"})) << allLines();
    } else {
      // Only the marker line after the body is refused.
      EXPECT_EQ(DRErrorBuffer.nrOfMessages, 1) << allLines();
    }
  }
}

}  // namespace
