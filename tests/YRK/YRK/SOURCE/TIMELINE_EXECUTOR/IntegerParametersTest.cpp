#include <string>
#include <vector>

#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"

// Integer parameters of an action (store IDs, PID numbers and flags, FTS
// settings, a repeat count). A number beyond an int would wrap or be undefined
// when read into one: it is refused with the kind's own conflict, naming the
// number and the parameter, and changes nothing.
namespace {

const char* const kDescription =
    "Nr_of_experiments: 2\n"
    "Experiment: SSMM \"Mass memory\"\n"
    "  Nr_of_data_stores: 3\n"
    "  Data_store: SCI [SHARED] 10 [Mbytes] 1024 [bytes] 5 1\n"
    "  Data_store: SPARE [SHARED] 10 [Mbytes] 1024 [bytes] 5 2\n"
    "  Data_store: SEL [SHARED] SELECTIVE 10 [Mbytes] 1024 [bytes] 5 3\n"
    "  Nr_of_FTSs: 1\n"
    "  FTS: 2 ENABLE 1 [Mbytes]\n"
    "  Nr_of_parameters: 12\n"
    "  Parameter: VC \"Virtual channel\"\n    Raw_type: STRING\n    Resource: VIRTUAL_CHANNEL_ID\n"
    "  Parameter: VCEN \"Channel enable\"\n    Raw_type: UINT\n    Resource: VC_ENABLE_FLAG\n"
    "  Parameter: STORE \"Current store\"\n    Raw_type: UINT\n    Resource: DATA_STORE\n"
    "  Parameter: PRIO \"Downlink priority\"\n    Raw_type: UINT\n    Resource: PRIORITY\n"
    "  Parameter: FTSST \"FTS store\"\n    Raw_type: UINT\n    Resource: FTS_DATA_STORE\n"
    "  Parameter: FTSIX \"FTS index\"\n    Raw_type: UINT\n    Resource: FTS_INDEX\n"
    "  Parameter: FTSUP \"FTS update\"\n    Raw_type: BOOL\n    Resource: FTS_UPDATE_FLAG\n"
    "  Parameter: FTSEN \"FTS enable\"\n    Raw_type: BOOL\n    Resource: FTS_ENABLE_FLAG\n"
    "  Parameter: SRC \"Source store\"\n    Raw_type: UINT\n    Resource: SOURCE_STORE\n"
    "  Parameter: TGT \"Target store\"\n    Raw_type: UINT\n    Resource: TARGET_STORE\n"
    "  Parameter: FROM \"Transfer start\"\n    Raw_type: TIME\n    Resource: START_TIME\n"
    "  Parameter: TVOL \"Transfer volume\"\n    Eng_type: REAL\n    Resource: TRANSFER_VOLUME\n"
    "  Nr_of_actions: 6\n"
    "  Action: VCENABLE \"Enable a channel\"\n    Action_type: COMMAND\n    Action_parameters: VC VCEN\n"
    "  Action: SELECT \"Select a store\"\n    Action_type: COMMAND\n    Action_parameters: STORE\n"
    "  Action: SETPRIO \"Set the current store's priority\"\n    Action_type: COMMAND\n    Action_parameters: PRIO\n"
    "  Action: FTSSTORE \"FTS by store\"\n    Action_type: COMMAND\n    Action_parameters: FTSST FTSEN\n"
    "  Action: FTSINDEX \"FTS by index\"\n    Action_type: COMMAND\n    Action_parameters: FTSIX FTSUP FTSEN\n"
    "  Action: TRANSFER \"Transfer\"\n    Action_type: COMMAND\n    Action_parameters: SRC TGT FROM TVOL\n"
    "Experiment: CAM \"Camera\"\n"
    "  Dataflow: TO SSMM\n"
    "  Nr_of_PIDs: 2\n"
    "  PID: 100 ENABLE 1\n"
    "  PID: 102 DISABLE 1\n"
    "  Nr_of_parameters: 5\n"
    "  Parameter: PIDNR \"PID number\"\n    Raw_type: UINT\n    Resource: PID_NUMBER\n"
    "  Parameter: PIDDEF \"PID definition\"\n    Raw_type: UINT\n    Resource: PID_DEF\n"
    "  Parameter: PIDEN \"PID enable\"\n    Raw_type: BOOL\n    Resource: PID_ENABLE_FLAG\n"
    "  Parameter: PIDST \"PID store\"\n    Raw_type: UINT\n    Resource: PID_DATA_STORE\n"
    "  Parameter: RPT \"Repeat count\"\n    Raw_type: UINT\n    Resource: REPEAT\n"
    "  Nr_of_actions: 3\n"
    "  Action: ROUTE \"Route through a PID\"\n    Action_type: COMMAND\n    Action_parameters: PIDNR\n"
    "  Action: DEFPID \"Define a PID\"\n    Action_type: COMMAND\n    Action_parameters: PIDDEF PIDEN PIDST\n"
    "  Action: REPEATED \"Repeated\"\n    Action_type: INTERNAL\n    Action_parameters: RPT\n"
    "    Separation: 00:00:10\n";

// A number that does not fit an int, as a call value and as its conflict shows it.
struct Outside {
  DRParamValue_t value;
  const char* shown;
};

const Outside kOutside[] = {
    {uintValue(2147483648u), "2147483648"},
    {uintValue(4294967256u), "4294967256"},
    {realValue(-2147483649.0), "-2147483649"},
    {realValue(1e300), "1e+300"},
};

class IntegerParametersTest : public ExecutorFixture {
protected:
  void SetUp() override {
    ExecutorFixture::SetUp();
    describe(kDescription);
  }

  // What the integer parameters above set: the current store, the spare
  // store's priority, the FTS state, the camera's PID, and PID 102's flag and store.
  std::string settings() const {
    const TEExperiment_t* memory = experiment("SSMM");
    const TEPID_t* pid = TEGetPID(102);
    return std::string("store ") +
           (memory->currentDataStore != nullptr ? memory->currentDataStore->description->label : "-") +
           ", priority " + std::to_string(memory->dataStores[1]->priority) + ", FTS " + std::to_string(memory->ftsRecords[0]->state) + ", PID " +
           std::to_string(experiment("CAM")->nominalPID) + ", PID 102 " + std::to_string(pid->enabled) + " " +
           std::to_string(pid->dataStoreId);
  }
};

TEST_F(IntegerParametersTest, ANumberBeyondAnIntIsRefusedAndChangesNothing) {
  // Each kind: the call with the parameter under test replaced, the conflict
  // before the number (", in param <label>" follows it).
  struct Kind {
    const char* experiment;
    const char* action;
    std::vector<Arg> valid;
    const char* parameter;
    const char* conflict;
  };
  const Kind kinds[] = {
      {"SSMM", "SELECT", {{"STORE", uintValue(2)}}, "STORE", "SSMM DATA_STORE_ID 3: Invalid data store ID "},
      {"SSMM", "SETPRIO", {{"PRIO", uintValue(7)}}, "PRIO", "SSMM DS_PRIORITY 3: Invalid data store priority "},
      {"SSMM", "FTSSTORE", {{"FTSST", uintValue(2)}, {"FTSEN", uintValue(0)}}, "FTSST",
       "SSMM DATA_STORE_ID 3: Invalid data store ID "},
      {"SSMM", "FTSSTORE", {{"FTSST", uintValue(2)}, {"FTSEN", uintValue(0)}}, "FTSEN",
       "SSMM BOOLEAN 3: Invalid boolean value "},
      {"SSMM", "FTSINDEX", {{"FTSIX", uintValue(1)}, {"FTSUP", uintValue(1)}, {"FTSEN", uintValue(0)}}, "FTSIX",
       "SSMM FTS_INDEX 3: Invalid FTS index "},
      {"SSMM", "FTSINDEX", {{"FTSIX", uintValue(1)}, {"FTSUP", uintValue(1)}, {"FTSEN", uintValue(0)}}, "FTSUP",
       "SSMM BOOLEAN 3: Invalid boolean value "},
      {"SSMM", "TRANSFER",
       {{"SRC", uintValue(3)}, {"TGT", uintValue(1)}, {"FROM", timeValueOf(0.0)}, {"TVOL", realValue(1.0)}}, "SRC",
       "SSMM DATA_STORE_ID 3: Invalid data store ID "},
      {"SSMM", "TRANSFER",
       {{"SRC", uintValue(3)}, {"TGT", uintValue(1)}, {"FROM", timeValueOf(0.0)}, {"TVOL", realValue(1.0)}}, "TGT",
       "SSMM DATA_STORE_ID 3: Invalid data store ID "},
      {"CAM", "ROUTE", {{"PIDNR", uintValue(102)}}, "PIDNR", "CAM PID_NUMBER 3: Invalid PID number "},
      {"CAM", "DEFPID", {{"PIDDEF", uintValue(102)}, {"PIDEN", uintValue(1)}, {"PIDST", uintValue(2)}}, "PIDDEF",
       "CAM PID_NUMBER 3: Invalid PID number "},
      {"CAM", "DEFPID", {{"PIDDEF", uintValue(102)}, {"PIDEN", uintValue(1)}, {"PIDST", uintValue(2)}}, "PIDEN",
       "CAM BOOLEAN 3: Invalid boolean value "},
      {"CAM", "DEFPID", {{"PIDDEF", uintValue(102)}, {"PIDEN", uintValue(1)}, {"PIDST", uintValue(2)}}, "PIDST",
       "CAM DATA_STORE_ID 3: Invalid data store ID "},
  };
  // First the valid settings, then every kind with every number outside an int.
  action(10.0, "SSMM", "SELECT", {{"STORE", uintValue(2)}});
  action(10.0, "SSMM", "SETPRIO", {{"PRIO", uintValue(7)}});
  action(10.0, "SSMM", "FTSSTORE", {{"FTSST", uintValue(2)}, {"FTSEN", uintValue(0)}});
  action(10.0, "CAM", "ROUTE", {{"PIDNR", uintValue(102)}});
  action(10.0, "CAM", "DEFPID", {{"PIDDEF", uintValue(102)}, {"PIDEN", uintValue(1)}, {"PIDST", uintValue(2)}});
  double time = 20.0;
  for (const Kind& kind : kinds) {
    for (const Outside& outside : kOutside) {
      std::vector<Arg> args = kind.valid;
      for (Arg& arg : args)
        if (arg.label == kind.parameter) arg.value = outside.value;
      action(time, kind.experiment, kind.action, args);
      time += 10.0;
    }
  }
  initialise();
  EXPECT_EQ(settings(), "store -, priority 5, FTS 1, PID -1, PID 102 0 1");
  step(10.0);
  EXPECT_EQ(conflicts, std::vector<std::string>{});
  const std::string valid = "store SPARE, priority 7, FTS 0, PID 102, PID 102 1 2";
  ASSERT_EQ(settings(), valid);
  time = 20.0;
  for (const Kind& kind : kinds) {
    for (const Outside& outside : kOutside) {
      step(time);
      time += 10.0;
      const std::string expected = std::string(kind.conflict) + outside.shown + " in param " + kind.parameter;
      EXPECT_EQ(conflicts, std::vector<std::string>{expected}) << kind.action << " " << outside.shown;
      EXPECT_EQ(settings(), valid) << kind.action << " " << kind.parameter << " " << outside.shown;
    }
  }
}

// A repeat count beyond an int leaves the start without repetition; a count
// that fits repeats the action.
TEST_F(IntegerParametersTest, ARepeatCountBeyondAnIntIsRefused) {
  double time = 10.0;
  for (const Outside& outside : kOutside) {
    action(time, "CAM", "REPEATED", {{"RPT", outside.value}});
    time += 10.0;
  }
  action(time, "CAM", "REPEATED", {{"RPT", uintValue(3)}});
  action(time + 100.0, "CAM", "ROUTE", {{"PIDNR", uintValue(100)}});  // the timeline goes on
  initialise();
  time = 10.0;
  for (const Outside& outside : kOutside) {
    step(time);
    time += 10.0;
    EXPECT_EQ(conflicts,
              std::vector<std::string>{std::string("CAM REPEAT_COUNT 3: Invalid repeat count ") + outside.shown +
                                       " in param RPT"});
    EXPECT_EQ(actionOf("CAM", "REPEATED")->repeatDefined, 0) << outside.shown;
  }
  step(time);
  EXPECT_EQ(conflicts, std::vector<std::string>{});
  EXPECT_EQ(actionOf("CAM", "REPEATED")->repeatDefined, 1);
  EXPECT_EQ(actionOf("CAM", "REPEATED")->repeatsLeft, 2);
}

}  // namespace

namespace {

// State parameters set from internal variables, which computed results make
// real numbers of any size.
const char* const kStates =
    "Nr_of_experiments: 1\n"
    "Experiment: C \"Calculator\"\n"
    "  Nr_of_parameters: 3\n"
    "  Parameter: P \"Number\"\n    Eng_type: REAL\n"
    "  Parameter: SU \"Unsigned state\"\n    State_parameter: YES\n    Raw_type: UINT\n    Default_value: 7\n"
    "  Parameter: SI \"Signed state\"\n    State_parameter: YES\n    Raw_type: INT\n    Default_value: -7\n"
    "  Nr_of_actions: 1\n"
    "  Action: SET \"Sets both\"\n    Action_type: COMMAND\n    Action_parameters: P\n"
    "    Internal_variables: U I\n"
    "    Computed_parameters: U MUL P 1 I MUL P 1\n"
    "    Update_at_start: SP SU U SP SI I\n";

}  // namespace

class StateParameterValuesTest : public ExecutorFixture {
 protected:
  // The number of a state parameter's value (its text keeps the earlier one).
  std::string state(const char* label) const {
    const DRParamValue_t& value = TEStateParam[TEGetStateParamID("C", label)]->value;
    return value.valueType == DR_VALUE_INT ? std::to_string(value.intValue) : std::to_string(value.uintValue);
  }
};

// A variable's number that the state parameter's integer kind cannot hold is
// refused with a conflict naming it and the state parameter, which keeps its value.
TEST_F(StateParameterValuesTest, AVariableBeyondTheStateParametersKindIsRefused) {
  describe(kStates);
  struct Case {
    double x;
    const char* unsignedText;
    const char* signedText;
    std::vector<std::string> conflicts;
  };
  const Case cases[] = {
      {4294967295.0, "4294967295", "-7", {"C PARAM_VALUE 3: Invalid value 4294967295 in param SI"}},
      {4294967296.0, "4294967295", "-7",
       {"C PARAM_VALUE 3: Invalid value 4294967296 in param SU", "C PARAM_VALUE 3: Invalid value 4294967296 in param SI"}},
      {-2147483648.0, "4294967295", "-2147483648", {"C PARAM_VALUE 3: Invalid value -2147483648 in param SU"}},
      {-2147483649.0, "4294967295", "-2147483648",
       {"C PARAM_VALUE 3: Invalid value -2147483649 in param SU",
        "C PARAM_VALUE 3: Invalid value -2147483649 in param SI"}},
      {12.9, "12", "12", {}},
  };
  double time = 0.0;
  for (const Case& c : cases) {
    action(time, "C", "SET", {{"P", realValue(c.x)}});
    time += 10.0;
  }
  initialise();
  ASSERT_GE(TEGetStateParamID("C", "SU"), 0);
  ASSERT_GE(TEGetStateParamID("C", "SI"), 0);
  EXPECT_EQ(state("SU") + " " + state("SI"), "7 -7");
  time = 0.0;
  for (const Case& c : cases) {
    step(time);
    time += 10.0;
    EXPECT_EQ(conflicts, c.conflicts) << c.x;
    EXPECT_EQ(state("SU"), c.unsignedText) << c.x;
    EXPECT_EQ(state("SI"), c.signedText) << c.x;
  }
}

// A channel's enable flag above 1 is ignored, also one beyond an int, which
// would otherwise read as a negative flag.
TEST_F(IntegerParametersTest, AChannelEnableFlagBeyondAnIntIsIgnored) {
  const unsigned flags[] = {1u, 2u, 2147483648u, 4294967295u, 0u};
  double time = 10.0;
  for (unsigned flag : flags) {
    action(time, "SSMM", "VCENABLE", {{"VC", labelValue("VC_SCI")}, {"VCEN", uintValue(flag)}});
    time += 10.0;
  }
  std::vector<std::string> commands;
  afterStep = [&commands] {
    for (int c = 0; c < TENrOfVirtualChannelCommands; ++c) {
      const TEVirtualChannelCommand_t* command = TEVirtualChannelCommandsList[c];
      commands.push_back(command->enableDefined != 0 ? std::to_string(command->enable) : "-");
    }
  };
  initialise();
  for (time = 10.0; time < 60.0; time += 10.0) step(time);
  EXPECT_EQ(commands, (std::vector<std::string>{"1", "-", "-", "-", "0"}));
}
