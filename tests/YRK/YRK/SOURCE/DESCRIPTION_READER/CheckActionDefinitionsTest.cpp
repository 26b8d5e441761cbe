/*
 * Loads small experiment descriptions, many of which break a rule about actions, and compares the
 * messages with the expected ones. The texts come from withActions, which puts the actions of a
 * case behind one shared set of parameters. Plain cases are rows of name, text and expected lines
 * given to expectLoads, where an empty list stands for input that should draw no message. Tests
 * that look at line numbers, severities or stored values call load themselves and then read
 * lines() or the loaded action.
 */
#include "DescriptionReaderFixture.h"

namespace {

// The checks of each action: the types of its run actions, its parameter
// list, internal variables, computed parameters, repetition, profiles,
// observation IDs, constraints, run timing and global naming.
class CheckActionDefinitionsTest : public DescriptionReaderFixture {};

// P and Q are ordinary REAL parameters with a default, ST is a state parameter and REP carries the
// REPEAT resource. P has no raw type, which the FORCE_PAR_RAW_TYPE case needs. Two tests expect
// line numbers of actions behind this text, so its length in lines matters.
const std::string kParameters =
    "Parameter: P\n  Eng_type: REAL\n  Default_value: 1\n"
    "Parameter: Q\n  Eng_type: REAL\n  Default_value: 1\n"
    "Parameter: ST\n  State_parameter: YES\n  Eng_type: REAL\n  Default_value: 0\n"
    "Parameter: REP\n  Raw_type: UINT\n  Resource: REPEAT\n  Default_value: 1\n";

// Everything appended still belongs to experiment E, so a case can add its own Parameter blocks
// after its actions, and an action may name a run action or parameter that is only defined further
// down.
std::string withActions(const std::string& actions) { return "Experiment: E\n" + kParameters + actions; }
// Names action A, so a row that expects this line must break the rule in an action called A.
// Errors about labels, constraints and profiles end in other lines.
const std::string kContext = "   Info: In action A in exp E";

// Whether a call is legal depends on the pair of types: an INTERNAL action is refused in a BLOCK
// but accepted in a COMMAND. In the first row only the call from A to B is reported, as block B
// may run sequence S. Subsystem e clashes with experiment E because case is ignored. Aliases share
// one set of labels with the actions, so alias B of A makes the later action B a repetition.
TEST_F(CheckActionDefinitionsTest, RunActionTypesAndHeader) {
  expectLoads({
      {"a sequence runs a block",
       withActions("Action: A\n  Action_type: SEQUENCE\n  Run_actions: B\n"
                  "Action: B\n  Action_type: BLOCK\n  Run_type: PARALLEL\n  Run_actions: S\n"
                  "Action: S\n  Action_type: SEQUENCE\n"),
       {error("Inconsistent action type SEQUENCE"), "   Info: Calling run action B of type BLOCK", kContext}},
      {"a command runs an OBCP",
       withActions("Action: A\n  Action_type: COMMAND\n  Run_actions: C\nAction: C\n  Action_type: OBCP\n"),
       {error("Inconsistent action type COMMAND"), "   Info: Calling run action C of type OBCP", kContext}},
      {"a block runs an internal action",
       withActions("Action: A\n  Action_type: BLOCK\n  Run_type: PARALLEL\n  Run_actions: I\n"
                  "Action: I\n  Action_type: INTERNAL\n"),
       {error("Inconsistent action type BLOCK"), "   Info: Calling run action I of type INTERNAL", kContext}},
      {"a command runs an internal action",
       withActions("Action: A\n  Action_type: COMMAND\n  Run_actions: I\nAction: I\n  Action_type: INTERNAL\n"), {}},
      {"a sequential block without run actions",
       withActions("Action: A\n  Action_type: BLOCK\n  Run_type: SEQUENTIAL\n"),
       {error("BLOCK action not allowed to run SEQUENTIAL"), kContext}},
      {"subsystem named like its experiment", withActions("Action: A\n  Action_type: SEQUENCE\n  Action_subsystem: e\n"),
       {error("Sub-system e same as parent experiment"), kContext}},
      {"unknown constraint", withActions("Action: A\n  Action_type: SEQUENCE\n  Action_constraints: NOC\n"),
       {error("Unknown constraint NOC"), "   Info: Referenced by exp E action A"}},
      {"an alias repeats an action label",
       withActions("Action: A\n  Action_type: SEQUENCE\n  Action_alias: B\nAction: B\n  Action_type: SEQUENCE\n"),
       {error("Reoccurrance of label B"), "   Info: In action or alias label in exp E"}},
  });
}

// An unknown label ends the check of the list, so NOPE is reported and NOPE2 is not. Listing P
// twice is an error in block A, while command C in the same row repeats it as P p without a
// message. A value after = must fit the type of its parameter, here REAL. NODEF [FIXED] fails
// because neither the call nor the definition gives a value to fix.
TEST_F(CheckActionDefinitionsTest, ParameterLists) {
  // A PARALLEL block may lack run actions. A SEQUENTIAL one would add its own error, as in the
  // test above, to each row.
  const std::string block = "Action: A\n  Action_type: BLOCK\n  Run_type: PARALLEL\n";
  expectLoads({
      {"the first unknown parameter ends the list",
       withActions(block + "  Action_parameters: P Q NOPE NOPE2 P\n"),
       {error("Invalid action parameter NOPE"), kContext}},
      {"state parameter", withActions(block + "  Action_parameters: P ST\n"),
       {error("Invalid action parameter ST"), "   Info: State parameter not allowed here", kContext}},
      {"a block lists a parameter twice, a command may",
       withActions(block + "  Action_parameters: P P\nAction: C\n  Action_type: COMMAND\n  Action_parameters: P p\n"),
       {error("Reoccurrance of parameter P"), "   Info: In parameters of action A in exp E"}},
      {"multi-parameter with a resource", withActions(block + "  Action_parameters: REP REP\n  Separation: 00:01:00\n"),
       {error("Resource not allowed for parameter REP"), "   Info: Multi-params can not have a resource", kContext}},
      {"invalid value", withActions(block + "  Action_parameters: P=X\n"),
       {error("Invalid REAL value X for parameter P"), "   Info: In value of parameter P", kContext}},
      {"FIXED without value or default",
       withActions(block + "  Action_parameters: NODEF [FIXED] P\nParameter: NODEF\n  Eng_type: REAL\n"),
       {error("Action parameter NODEF has no default value"), "   Info: In FIXED parameter without value", kContext}},
  });
  // Set only after the table, whose rows also list P without a raw type. Without this setting a
  // sequence may list P, as the state parameter input row of the next test does.
  setting(FORCE_PAR_RAW_TYPE, true);
  expectLoads({{"a sequence parameter without raw type",
                withActions("Action: A\n  Action_type: SEQUENCE\n  Action_parameters: P\n"),
                {error("No RAW type defined for action parameter P"), kContext}}});
}

// A computation is written as target, operator and two inputs, and the order of computations
// counts. V2 ADD V1 1 V1 ADD 1 2 reads V1 before the second computation sets it, which is an
// error; the next row computes V1 first and passes. State parameters may be inputs but not
// targets, and other parameters must be in the list of the action itself, which Q is not.
TEST_F(CheckActionDefinitionsTest, InternalVariablesAndComputations) {
  const std::string sequence = "Action: A\n  Action_type: SEQUENCE\n";
  // Both FIXED rows fail because the computation would overwrite the value, and the message tells
  // where the marker stands: in the call P=2 [FIXED] or in the default of FX. TX is refused as a
  // target for its engineering type, D for its raw type. A STRING is refused as second input of
  // ADD but accepted as first input of CONCAT.
  expectLoads({
      {"variable named like a parameter", withActions(sequence + "  Action_parameters: P\n  Internal_variables: p\n"),
       {error("Action variable p same as action parameter"), kContext}},
      {"variable named like a state parameter", withActions(sequence + "  Internal_variables: ST\n"),
       {error("Action variable ST same as state parameter"), kContext}},
      {"used before being computed",
       withActions(sequence + "  Internal_variables: V1 V2\n  Computed_parameters: V2 ADD V1 1 V1 ADD 1 2\n"),
       {error("Variable V1 is used before being computed"), kContext}},
      {"computed and continued",
       withActions(sequence + "  Internal_variables: V1 V2\n  Computed_parameters: V1 ADD 1 2 ADD MUL V1 2 V2 ADD V1 1\n"),
       {}},
      {"never computed", withActions(sequence + "  Internal_variables: V1\n"),
       {error("Variable V1 is never set or being computed"), kContext}},
      {"invalid variable value", withActions(sequence + "  Internal_variables: V1=017 V2=abc\n"),
       {error("Invalid value abc for variable V2"), kContext}},
      {"repeated variable", withActions(sequence + "  Internal_variables: V1=1 v1=2\n"),
       {error("Reoccurrance of variable v1"), "   Info: In variables of action A in exp E"}},
      {"computed state parameter", withActions(sequence + "  Action_parameters: P\n  Computed_parameters: ST ADD 1 2\n"),
       {error("Invalid computed parameter ST"), "   Info: State parameters are not allowed here", kContext}},
      {"computed parameter of another action", withActions(sequence + "  Computed_parameters: Q ADD 1 2\n"),
       {error("Invalid computed parameter Q"), "   Info: Parameter is not an action parameter", kContext}},
      {"computed unknown", withActions(sequence + "  Computed_parameters: NOPE ADD 1 2\n"),
       {error("Invalid computed parameter NOPE"), kContext}},
      {"computed FIXED call",
       withActions(sequence + "  Action_parameters: P=2 [FIXED]\n  Computed_parameters: P ADD 1 2\n"),
       {error("Parameter P of action A has FIXED value"), "   Info: Value overwritten by computed parameter", kContext}},
      {"computed FIXED default",
       withActions(sequence + "  Action_parameters: FX\n  Computed_parameters: FX ADD 1 2\n"
                             "Parameter: FX\n  Eng_type: REAL\n  Default_value: 1 [FIXED]\n"),
       {error("Parameter FX has FIXED default value"), "   Info: Value overwritten by computed parameter", kContext}},
      {"computed text",
       withActions(sequence + "  Action_parameters: TX\n  Computed_parameters: TX ADD 1 2\n"
                             "Parameter: TX\n  Eng_type: TEXT\n  Default_value: a\n"),
       {error("Invalid computed parameter TX"), "   Info: Parameter has invalid engineering type TEXT",
        "   Info: Engineering type must not be TEXT", kContext}},
      {"computed time",
       withActions(sequence + "  Action_parameters: D\n  Computed_parameters: D ADD 1 2\n"
                             "Parameter: D\n  Raw_type: TIME\n  Default_value: 00:00:01\n"),
       {error("Invalid computed parameter D"), "   Info: Parameter has invalid raw type TIME",
        "   Info: Raw type must not be OCTET|DATE|TIME", kContext}},
      {"input of another action", withActions(sequence + "  Action_parameters: P\n  Computed_parameters: P ADD Q 2\n"),
       {error("Invalid computation input parameter Q"), "   Info: Parameter is not an action parameter",
        "   Info: State parameters are allowed here", kContext}},
      {"state parameter input", withActions(sequence + "  Action_parameters: P\n  Computed_parameters: P ADD ST 2\n"),
       {}},
      {"unknown second input", withActions(sequence + "  Action_parameters: P\n  Computed_parameters: P ADD 2 NOPE\n"),
       {error("Invalid computation input parameter NOPE"), kContext}},
      {"string as second input",
       withActions(sequence + "  Action_parameters: P S\n  Computed_parameters: P ADD 1 S\n"
                             "Parameter: S\n  Raw_type: STRING\n  Default_value: \"x\"\n"),
       {error("Invalid computation input parameter S"), "   Info: Parameter has invalid raw type STRING",
        "   Info: Raw type must not be OCTET", kContext}},
      {"string as first input",
       withActions(sequence + "  Action_parameters: P S\n  Computed_parameters: P CONCAT S 1\n"
                             "Parameter: S\n  Raw_type: STRING\n  Default_value: \"x\"\n"),
       {}},
  });
}

// A variable has no declared type, so the way its value is written decides type and radix. The
// leading 0 makes 017 octal, 1 * 8 + 7 = 15, and 0x1f is 1 * 16 + 15 = 31. The minus sign makes -3
// an INT and 2.5e3 is the REAL 2500. Nothing computes these variables, yet the load succeeds
// because an initial value counts as set.
TEST_F(CheckActionDefinitionsTest, VariableValuesAreClassified) {
  ASSERT_EQ(load(withActions("Action: A\n  Action_type: SEQUENCE\n  Internal_variables: V1=017 V2=-3 V3=2.5e3 V4=0x1f\n")),
            YRK_SEVERITY_OK)
      << allLines();
  const DRAction_s* action = DRGetActionL("E", "A");
  // Must end the test on failure, because the lines below index variables 0 to 3, in the order
  // they are written.
  ASSERT_EQ(action->nrOfVariables, 4);
  const DRParamValue_t* v1 = action->variable[0]->value;
  EXPECT_EQ(v1->valueType, DR_VALUE_UINT);
  EXPECT_EQ(v1->uintValue, 15u);
  EXPECT_EQ(v1->radix, DR_RADIX_OCTAL);
  EXPECT_EQ(action->variable[1]->value->valueType, DR_VALUE_INT);
  EXPECT_EQ(action->variable[1]->value->intValue, -3);
  EXPECT_EQ(action->variable[2]->value->valueType, DR_VALUE_REAL);
  EXPECT_EQ(action->variable[2]->value->realValue, 2500.0);
  EXPECT_EQ(action->variable[3]->value->uintValue, 31u);
  EXPECT_EQ(action->variable[3]->value->radix, DR_RADIX_HEX);
}

// Listing REP makes an action a repeated one through the REPEAT resource. A repeated SEQUENCE
// needs a separation, while a COMMAND or MODELLING action can't be repeated at all. A COMMAND may
// carry an observation ID but no profile, and an INTERNAL action neither. Block C in the profiles
// row is legal, so the expected lines hold one error for A and one for B.
TEST_F(CheckActionDefinitionsTest, RepetitionProfilesAndObservationIDs) {
  expectLoads({
      {"repeated sequence with a separation",
       withActions("Action: A\n  Action_type: SEQUENCE\n  Action_parameters: REP\n  Separation: 00:01:00\n"), {}},
      {"repeated sequence without separation", withActions("Action: A\n  Action_type: SEQUENCE\n  Action_parameters: REP\n"),
       {error("No SEPARATION resource or default found"), "   Info: REPEAT resource defined for action A", kContext}},
      {"repeated command", withActions("Action: A\n  Action_type: COMMAND\n  Action_parameters: REP\n"),
       {error("Illegal REPEAT resource for param REP"), "   Info: MTL command A can not be repeated", kContext}},
      {"repeated global action", withActions("Action: A\n  Action_type: MODELLING\n  Action_parameters: REP\n"),
       {error("Illegal REPEAT resource for param REP"), "   Info: Global action A can not be repeated", kContext}},
      {"profiles",
       withActions("Action: A\n  Action_type: INTERNAL\n  Power_profile: 00:00:00 1\n"
                  "Action: B\n  Action_type: COMMAND\n  Data_rate_profile: 00:00:00 1\n"
                  "Action: C\n  Action_type: BLOCK\n  Run_type: PARALLEL\n  Power_profile: 00:00:00 1\n"),
       {error("Power profile not allowed on action A"), "   Info: Profiles only allowed on global actions,",
        "   Info: or on actions of type BLOCK or SEQUENCE", "   Info: In action of experiment E",
        error("Data rate profile not allowed on action B"), "   Info: Profiles only allowed on global actions,",
        "   Info: or on actions of type BLOCK or SEQUENCE", "   Info: In action of experiment E"}},
      {"observation IDs",
       withActions("Action: A\n  Action_type: INTERNAL\n  Obs_ID: O1\nAction: B\n  Action_type: COMMAND\n  Obs_ID: O1\n"),
       {error("Observation ID not allowed on action A"), "   Info: Observation IDs only allowed on actions",
        "   Info: of type BLOCK, SEQUENCE or COMMAND", "   Info: In action of experiment E"}},
  });
}

// MODELLING actions are global, so their profiles pass the rule of global
// actions, yet a run never starts a profile for an action of these types: a
// Warning names the action, the line of the file it is read from (the
// action's line: 16 for M, 20 for MB) and why, once per profile; the
// description loads.
TEST_F(CheckActionDefinitionsTest, ProfilesOfModellingActionsAreNamedAsNotUsed) {
  const int severity =
      load(withActions("Action: M\n  Action_type: MODELLING\n  Power_profile: 00:00:00 1 00:01:00 0\n"
                       "  Data_rate_profile: 00:00:00 8\n"
                       "Action: MB\n  Action_type: MODELLING_BLOCKING\n  Data_rate_profile: 00:00:00 8\n"
                       "Action: S\n  Action_type: SEQUENCE\n  Power_profile: 00:00:00 1\n"));
  // The shared text fills 15 lines: one for the experiment, three each for P and Q, four each for
  // ST and REP. M therefore starts at 16 and, with its four lines, puts MB at 20.
  const std::string m = " (in file " + edf() + " at line 16)";
  const std::string mb = " (in file " + edf() + " at line 20)";
  // The whole output is compared, so order and number count: three profiles give three warnings of
  // three lines each. Sequence S also has a power profile and must not show up here.
  EXPECT_EQ(lines(), (std::vector<std::string>{"DescriptionReader: Warning: Power profile of action M not used" + m,
                                               "   Info: Actions of type MODELLING never take a profile",
                                               "   Info: In action of experiment E",
                                               "DescriptionReader: Warning: Data rate profile of action M not used" + m,
                                               "   Info: Actions of type MODELLING never take a profile",
                                               "   Info: In action of experiment E",
                                               "DescriptionReader: Warning: Data rate profile of action MB not used" + mb,
                                               "   Info: Actions of type MODELLING_BLOCKING never take a profile",
                                               "   Info: In action of experiment E"}));
  EXPECT_EQ(severity, YRK_SEVERITY_WARNING);
  ASSERT_NE(DRGetActionL("E", "M"), nullptr);
}

// A start time parameter must be known, listed by the action and no state parameter; raw type BOOL
// and unit W are refused, unit min is accepted. Going from 10 to 5 seconds is an error for
// ABSOLUTE run times, while RELATIVE allows it but still refuses a negative time. In a PARALLEL
// sequence a call without a time counts as 00:00:00, so it goes back after 00:00:10.
TEST_F(CheckActionDefinitionsTest, RunStartTimesAndDeltaTimes) {
  const std::string sequence = "Action: A\n  Action_type: SEQUENCE\n";
  // Rows that call C append this definition. A SEQUENCE may run a COMMAND, so only the times can
  // be at fault.
  const std::string command = "Action: C\n  Action_type: COMMAND\n";
  expectLoads({
      {"unknown start time", withActions(sequence + "  Run_start_time: NOPE\n"),
       {error("Invalid run start time parameter NOPE"), kContext}},
      {"state parameter start time", withActions(sequence + "  Run_start_time: ST\n"),
       {error("Invalid run start time parameter ST"), "   Info: State parameters are not allowed here", kContext}},
      {"start time of another action", withActions(sequence + "  Run_start_time: P\n"),
       {error("Invalid run start time parameter P"), "   Info: Parameter is not an action parameter", kContext}},
      {"boolean start time",
       withActions(sequence + "  Action_parameters: B1\n  Run_start_time: B1\nParameter: B1\n  Raw_type: BOOL\n"
                             "  Default_value: 1\n"),
       {error("Invalid run start time parameter B1"), "   Info: Parameter has invalid raw type BOOL",
        "   Info: Raw type must be UINT|INT|REAL|DATE|TIME", kContext}},
      {"start time in watts",
       withActions(sequence + "  Action_parameters: W\n  Run_start_time: W\nParameter: W\n  Eng_type: REAL\n"
                             "  Unit: W\n  Default_value: 1\n"),
       {error("Invalid run start time parameter W"), "   Info: Parameter has invalid unit W", kContext}},
      {"start time in minutes",
       withActions(sequence + "  Action_parameters: M\n  Run_start_time: M\nParameter: M\n  Eng_type: REAL\n"
                             "  Unit: min\n  Default_value: 1\n"),
       {}},
      {"a negative delta time", withActions(sequence + "  Run_type: RELATIVE\n  Run_actions: -00:00:05 C\n" + command),
       {error("Negative delta time -0_00:00:05 for run action C"), kContext}},
      {"absolute times going back",
       withActions(sequence + "  Run_type: ABSOLUTE\n  Run_actions: 00:00:10 C 00:00:05 C\n" + command),
       {error("Delta time 0_00:00:05 before previous time 0_00:00:10"), "   Info: In run action C", kContext}},
      {"relative times going back",
       withActions(sequence + "  Run_type: RELATIVE\n  Run_actions: 00:00:10 C 00:00:05 C\n" + command), {}},
      {"parallel call without time after a timed one",
       withActions(sequence + "  Run_type: PARALLEL\n  Run_actions: 00:00:10 C C\n" + command),
       {error("Delta time <00:00:00> before previous time 0_00:00:10"), "   Info: In run action C", kContext}},
  });
}

TEST_F(CheckActionDefinitionsTest, GlobalActionNames) {
  const std::string text = withActions("Action: LONG_ACTION\n  Action_type: COMMAND\nAction: SHORT\n  Action_type: OBCP\n");
  // LONG_ACTION has 11 characters and is reported, SHORT has 5 and is not. The result is not
  // needed here, since the lines are compared in full.
  load(text);
  // The Error names the action's line and the limit.
  EXPECT_EQ(lines(), (std::vector<std::string>{error("Invalid global action LONG_ACTION in exp E (in file " + edf() +
                                                     " at line 16; a global identifier has at most 8 letters, digits "
                                                     "or underscores)"),
                                               "   Info: Global identifiers have limited length"}));
  // Loading the same text again with only this setting changed shows that the error depends on it.
  setting(CHECK_GLOBAL_ACTION, false);
  EXPECT_EQ(load(text), YRK_SEVERITY_OK) << allLines();
}

}  // namespace
