/*
 * Loads descriptions with faults in their structure and compares the published messages, in order,
 * with the expected lines. Further tests read marking flags back from the loaded actions and
 * parameters. The tests on settings load the same text several times: the setting comes first,
 * since it takes effect while loading, and the old description is cleaned up before the next load.
 */
#include "DescriptionReaderFixture.h"

namespace {

// The consistency walk: data buses, experiments, modules and modes, the
// global marking and the repeated-label lists. Each case is a whole
// description and every line the load publishes.
class CheckWalkTest : public DescriptionReaderFixture {};

// A negative warning level ends the checks on its bus: that text also has a limit of -2, but one
// error is expected.
TEST_F(CheckWalkTest, DataBusesAndExperimentLabels) {
  // Of BUS, bus and Bus the first counts as the original and each later one is reported. A limit
  // of 3 under a warning level of 5 is an error, while a limit left out is not compared with the
  // warning at all.
  expectLoads(
              {
                  {"nothing at all", "# empty\n", {}},
                  {"negative warning level",
                   "Data_bus: B\n  Data_bus_rate_warning: -1.5\n  Data_bus_rate_limit: -2\n",
                   {"DescriptionReader: Error: Invalid data bus rate warning level -1.5", "   Info: In data bus B"}},
                  {"negative limit",
                   "Data_bus: B\n  Data_bus_rate_limit: -2\n",
                   {"DescriptionReader: Error: Invalid data bus rate limit -2", "   Info: In data bus B"}},
                  {"limit below warning",
                   "Data_bus: B\n  Data_bus_rate_warning: 5\n  Data_bus_rate_limit: 3\n",
                   {"DescriptionReader: Error: Bus rate limit 3 below warning level 5", "   Info: In data bus B"}},
                  {"no limit", "Data_bus: B\n  Data_bus_rate_warning: 5\n", {}},
                  {"three buses of one label give two reports",
                   "Data_bus: BUS\nData_bus: bus\nData_bus: Bus\n",
                   {"DescriptionReader: Error: Reoccurrance of label bus", "   Info: In data bus label at top level",
                    "DescriptionReader: Error: Reoccurrance of label Bus", "   Info: In data bus label at top level"}},
                  {"reserved and repeated experiment labels",
                   "Experiment: hk\nExperiment: Shared\nExperiment: E\nExperiment: e\n",
                   {"DescriptionReader: Error: Experiment hk matching a reserved name",
                    "DescriptionReader: Error: Experiment Shared matching a reserved name",
                    "DescriptionReader: Error: Reoccurrance of label e", "   Info: In experiment label at top level"}},
              });
}

// Findings on the states of a module come before repeated state labels, and repeated module labels
// come after both. Message order can differ from text order: P6 is reported before C3, NOT_MIXED
// before SAME_GROUP, and the dataflow parameter of a module before that of its experiment.
TEST_F(CheckWalkTest, ReferencesAndPowerParametersOfModulesAndModes) {
  // The first four parameters each break one rule for power parameters: PLAIN is no state
  // parameter, OCTETS and TEXTS have types that are not accepted, and SECONDS has a unit that does
  // not convert to Watts. MILLIWATTS is valid, since mW converts, so state S6 adds no message.
  const std::string parameters =
      "  Parameter: PLAIN\n    Eng_type: REAL\n"
      "  Parameter: OCTETS\n    State_parameter: YES\n    Raw_type: OCTET\n    Default_value: \"0A1B\"\n"
      "  Parameter: TEXTS\n    State_parameter: YES\n    Eng_type: TEXT\n    Default_value: \"a\"\n"
      "  Parameter: SECONDS\n    State_parameter: YES\n    Eng_type: REAL\n    Unit: sec\n    Default_value: 1\n"
      "  Parameter: MILLIWATTS\n    State_parameter: YES\n    Eng_type: REAL\n    Unit: mW\n    Default_value: 1\n";
  // In mode A the second entry for M names the unknown state Q and also redefines M, so it draws
  // two errors. In conditional modes each CONDITION opens a new group: NEW_GROUP may repeat M ON
  // across two groups, while SAME_GROUP may list M ON and M OFF together but not M on again.
  // NOT_MIXED shows that a module negated in a group cannot also appear there without NOT.
  expectLoads(
      {
          {"global references",
           "Experiment: E\n  Global_actions: NONE\n  Global_constraints: NOC\n",
           {"DescriptionReader: Error: Unknown action NONE", "   Info: Referenced by exp E global action",
            "DescriptionReader: Error: Unknown constraint NOC", "   Info: Referenced by exp E global constraint"}},
          {"module state power parameters",
           "Experiment: E\n  Module: M\n"
           "    Module_state: S1\n      MS_power_parameter: NONE\n      MS_constraints: C1\n"
           "    Module_state: S2\n      MS_power_parameter: PLAIN\n"
           "    Module_state: S3\n      MS_power_parameter: OCTETS\n"
           "    Module_state: S4\n      MS_power_parameter: TEXTS\n"
           "    Module_state: S5\n      MS_power_parameter: SECONDS\n"
           "    Module_state: S6\n      MS_power_parameter: MILLIWATTS\n"
           "    Module_state: s6\n  Module: m\n" +
               parameters,
           {"DescriptionReader: Error: Invalid power parameter NONE", "   Info: In MS S1 in module M in exp E",
            "DescriptionReader: Error: Unknown constraint C1", "   Info: Referenced by exp E module M MS S1",
            "DescriptionReader: Error: Power par PLAIN shall be a state parameter",
            "   Info: In MS S2 in module M in exp E",
            "DescriptionReader: Error: Power par OCTETS has invalid raw type OCTET",
            "   Info: In MS S3 in module M in exp E",
            "DescriptionReader: Error: Power par TEXTS has invalid eng type TEXT",
            "   Info: In MS S4 in module M in exp E",
            "DescriptionReader: Error: Power par SECONDS has an incompatible unit",
            "   Info: Found unit sec expected unit Watts", "   Info: In MS S5 in module M in exp E",
            "DescriptionReader: Error: Reoccurrance of label s6", "   Info: In MS label in exp E module M",
            "DescriptionReader: Error: Reoccurrance of label m", "   Info: In module label in exp E"}},
          {"unconditional mode",
           "Experiment: E\n  Module: M\n    Module_state: ON\n"
           "  Mode: A\n    Module_states: M ON N OFF M Q\n    Mode_constraints: C3\n    Power_parameter: P6\n"
           "  Mode: a\n",
           {"DescriptionReader: Error: Unknown module N for MS OFF", "   Info: Referenced by exp E mode A",
            "DescriptionReader: Error: Unknown MS Q in module M", "   Info: Referenced by exp E mode A",
            "DescriptionReader: Error: State redefinition for module M",
            "   Info: In module state list in exp E mode A", "DescriptionReader: Error: Invalid power parameter P6",
            "   Info: In mode A in exp E", "DescriptionReader: Error: Unknown constraint C3",
            "   Info: Referenced by exp E mode A", "DescriptionReader: Error: Reoccurrance of label a",
            "   Info: In mode label in exp E"}},
          {"conditional modes",
           "Experiment: E\n  Module: M\n    Module_state: ON\n    Module_state: OFF\n"
           "  Mode: NEW_GROUP\n    Module_states: CONDITION M ON CONDITION M ON\n"
           "  Mode: SAME_GROUP\n    Module_states: CONDITION M ON M OFF M on\n"
           "  Mode: NOT_MIXED\n    Module_states: CONDITION NOT M ON NOT M OFF M ON\n",
           {"DescriptionReader: Error: Invalid use of NOT relation for module M",
            "   Info: Referenced by exp E mode NOT_MIXED",
            "DescriptionReader: Error: MS M on already defined in same condition",
            "   Info: Referenced by exp E mode SAME_GROUP"}},
          {"dataflow state parameters",
           "Experiment: E\n  Param_dataflow: NOPE2\n  Module: M\n    Module_param_dataflow: NOPE\n",
           {"DescriptionReader: Error: Cannot find dataflow state parameter: NOPE for experiment: E",
            "   At top level file",
            "DescriptionReader: Error: Cannot find dataflow state parameter: NOPE2 for experiment: E",
            "   At top level file"}},
      });
}

// Flags refer to the PIDs of the experiment itself. If it has none, the check ends there and
// number 3 is not reported separately.
TEST_F(CheckWalkTest, PIDEnableFlagsOfModes) {
  // PID 5 is set to DISABLE and later to ENABLE; the second entry is a duplicate even though its
  // flag differs. MM holds a store for E because PIDs need data stores in the mass memory, and
  // their absence would add another error.
  expectLoads(
              {
                  {"no PID definitions",
                   "Experiment: E\n  Mode: D\n    PID_enable_flags: 3 ENABLE\n",
                   {"DescriptionReader: Error: Invalid use of PID enable flags",
                    "   Info: No PID definitions found for experiment", "   Info: In mode D in exp E"}},
                  {"unknown and repeated numbers",
                   "Experiment: E\n  Dataflow: TO MM\n  PID: 5 ENABLE 1\n  PID: 6 ENABLE 2\n"
                   "  Mode: D\n    PID_enable_flags: 3 ENABLE 5 DISABLE 6 ENABLE 5 ENABLE\n"
                   "Experiment: MM\n  Data_store: E 10 [Mbytes] 1024 [bytes]\n",
                   {"DescriptionReader: Error: Invalid PID number 3 in enable flags",
                    "   Info: PID number not defined in experiment", "   Info: In mode D in exp E",
                    "DescriptionReader: Error: Duplicate PID number 5 in enable flags", "   Info: In mode D in exp E"}},
              });
}

// The modelling action is global under each tested pair of settings and the internal one under
// none. The sequence follows its own setting, and the block follows the one for commands.
TEST_F(CheckWalkTest, GlobalMarkingFollowsTheSettings) {
  // Each parameter is listed by a single action, so its flags can be traced to that action.
  const std::string text =
      "Experiment: E\n"
      "  Action: CMD\n    Action_type: COMMAND\n    Action_parameters: P\n"
      "  Action: SEQ\n    Action_type: SEQUENCE\n    Action_parameters: Q\n"
      "  Action: BLK\n    Action_type: BLOCK\n    Run_actions: CMD (P=1)\n"
      "  Action: MOD\n    Action_type: MODELLING\n    Action_parameters: T\n"
      "  Action: INT\n    Action_type: INTERNAL\n    Action_parameters: U\n"
      "  Parameter: P\n    Eng_type: REAL\n  Parameter: Q\n    Eng_type: REAL\n    Default_value: 1\n"
      "  Parameter: T\n    Eng_type: REAL\n    Default_value: 1\n  Parameter: U\n    Eng_type: REAL\n"
      "    Default_value: 1\n";
  struct {
    bool commands;
    bool sequences;
    int global[5];  // CMD SEQ BLK MOD INT
  } cases[] = {{false, false, {0, 0, 0, 1, 0}}, {true, false, {1, 0, 1, 1, 0}}, {false, true, {0, 1, 0, 1, 0}}};
  for (const auto& c : cases) {
    // Marking happens during the load, so both settings have to be in place before it.
    setting(MTL_CMD_IS_GLOBAL, c.commands);
    setting(SEQUENCE_IS_GLOBAL, c.sequences);
    ASSERT_EQ(load(text), YRK_SEVERITY_OK) << allLines();
    const char* actions[] = {"CMD", "SEQ", "BLK", "MOD", "INT"};
    const char* parameters[] = {"P", "Q", nullptr, "T", "U"};  // the block lists none
    for (int a = 0; a < 5; ++a) {
      EXPECT_EQ(DRGetActionL("E", actions[a])->globalAction, c.global[a]) << actions[a] << " " << c.commands;
      if (parameters[a] != nullptr) {
        // A parameter is as global as the action that lists it, hence the shared expectation.
        EXPECT_EQ(DRGetParameterL("E", parameters[a], nullptr)->globalParam, c.global[a]) << parameters[a];
      }
    }
    EXPECT_EQ(DRGetParameterL("E", "P", nullptr)->commandParam, 1) << "a command parameter whatever the setting";
    EXPECT_EQ(DRGetParameterL("E", "Q", nullptr)->commandParam, 0);
    EXPECT_EQ(DRGetParameterL("E", "P", nullptr)->allowRawUnit, 0) << "listed by a command";
    EXPECT_EQ(DRGetParameterL("E", "U", nullptr)->allowRawUnit, 1) << "listed only by an internal action";
    // The next round defines E again, so this description has to go first.
    DescriptionReaderCleanup();
  }
}

// M is a modelling action and therefore global, which makes G and H global in both experiments. G
// is the same in A and B, while H has a unit in B alone, so the test can tell an equal repeat from
// a conflicting one.
TEST_F(CheckWalkTest, GlobalsAcrossExperiments) {
  // The unit text is appended last so that it continues the definition of H.
  auto experiment = [](const char* label, const char* unitOfH) {
    return std::string("Experiment: ") + label +
           "\n  Action: M\n    Action_type: MODELLING\n    Action_parameters: G H\n"
           "  Parameter: G\n    Eng_type: REAL\n    Unit: sec\n    Default_value: 1\n"
           "  Parameter: H\n    Eng_type: REAL\n    Default_value: 1\n" +
           unitOfH;
  };
  const std::string text = experiment("A", "") + experiment("B", "    Unit: sec\n");
  // The action is refused in the same words in both runs, since the exemption for equal
  // definitions covers parameters, not actions. It is added at the end because parameters are
  // reported first.
  const std::vector<std::string> action = {"DescriptionReader: Error: Reoccurrance of label M",
                                           "   Info: In global action label",
                                           "   Info: Globals must be unique across experiments"};
  load(text);
  std::vector<std::string> expected = {"DescriptionReader: Error: Reoccurrance of label H",
                                       "   Info: In global parameter label",
                                       "   Info: Duplicate global parameters not ignored",
                                       "   Info: Parameter definitions are not compatible"};
  expected.insert(expected.end(), action.begin(), action.end());
  EXPECT_EQ(lines(), expected) << "the same G is ignored";
  DescriptionReaderCleanup();

  // Without the exemption definitions are no longer compared: G fails as well, and H gets the
  // plain uniqueness message instead of the one on compatibility.
  setting(IGNORE_SAME_PARAM, false);
  load(text);
  expected = {"DescriptionReader: Error: Reoccurrance of label G", "   Info: In global parameter label",
              "   Info: Globals must be unique across experiments",
              "DescriptionReader: Error: Reoccurrance of label H", "   Info: In global parameter label",
              "   Info: Globals must be unique across experiments"};
  expected.insert(expected.end(), action.begin(), action.end());
  EXPECT_EQ(lines(), expected);
  DescriptionReaderCleanup();

  // IGNORE_SAME_PARAM is still off, so the silence comes from this setting alone, and it covers
  // the action M as well as the parameters.
  setting(CHECK_GLOBAL_LIST, false);
  EXPECT_EQ(load(text), YRK_SEVERITY_OK) << allLines();
}

// An alias gives a text to a raw value that the parameter lists without one. 1 already has UNO, so
// ONE is refused; 2 has no text, so TWO is accepted and leaves no message.
TEST_F(CheckWalkTest, ValueAliasesNameParameterValues) {
  // Messages quote the numbers as written, 0xff and 017 rather than 255 and 15, and follow the
  // order of the alias list.
  expectLoads( {{"aliases that match no value or a value with a text",
                       "Experiment: A\n  Parameter: P\n    Raw_type: UINT\n"
                       "    Value_alias: 5 FIVE 0xff HEX -3 NEG 017 OCT 1 ONE 2 TWO\n"
                       "    Parameter_value: 1 UNO\n    Parameter_value: 2\n",
                       {"DescriptionReader: Error: Undefined raw value 5 for alias label FIVE",
                        "   Info: In parameter P in exp A",
                        "DescriptionReader: Error: Undefined raw value 0xff for alias label HEX",
                        "   Info: In parameter P in exp A",
                        "DescriptionReader: Error: Undefined raw value -3 for alias label NEG",
                        "   Info: In parameter P in exp A",
                        "DescriptionReader: Error: Undefined raw value 017 for alias label OCT",
                        "   Info: In parameter P in exp A", "DescriptionReader: Error: Can not define alias label ONE",
                        "   Info: Eng value UNO already defined for value 1", "   Info: In parameter P in exp A"}}});
}

}  // namespace
