/*
 * Loads small experiment descriptions and checks the findings the reader logs for the actions they
 * use, the parameters handed to those actions and the updates the actions make. Most cases append
 * a fragment to one shared list of items and pair the text with the log lines expected from it, an
 * empty list standing for no findings. Small helpers build the context lines that follow an error,
 * so a case shows mainly what differs. Some tests also look up the loaded actions and parameters
 * to check what the load stored in them, which only works after the load. Settings that change a
 * rule are switched before the load they are meant to affect.
 */
#include <chrono>

#include "DescriptionReaderFixture.h"

namespace {

// References to actions (global, mode and repeat use), the calls of actions
// with their parameter lists, and the walk over the tree of run actions
// below each call.
class CheckActionCallsTest : public DescriptionReaderFixture {};

const std::string kItems =
    "Experiment: E\n  Module: M\n    Module_state: ON\n    Module_state: OFF\n  Module: N\n    Module_state: ON\n"
    "  Mode: MO\n  Mode: M2\n"
    "  Parameter: P\n    Eng_type: REAL\n    Default_value: 1\n"
    "  Parameter: ND\n    Eng_type: REAL\n"
    "  Parameter: RP\n    Raw_type: UINT\n    Resource: REPEAT\n    Default_value: 1\n"
    "  Action: SEQ\n    Action_type: SEQUENCE\n    Action_parameters: P\n"
    "  Action: SEQF\n    Action_type: SEQUENCE\n    Action_parameters: P [FIXED]\n"
    "  Action: CMD\n    Action_type: COMMAND\n    Action_parameters: ND\n"
    "  Action: OB\n    Action_type: OBCP\n"
    "  Action: MULTI\n    Action_type: COMMAND\n    Action_parameters: P P\n"
    "  Action: TRANS\n    Action_type: SEQUENCE\n    Update_when_ready: MODE MO\n";

// The fragment lands at the end of experiment E because the shared text opens no other experiment,
// so its items can refer to the shared ones. Fragments keep the two-space indentation of
// experiment items for that reason.
std::string with(const std::string& text) { return kItems + text; }
// Context lines for a finding about the call itself, such as a bad entry in its parameter list.
// The wording differs from that of the walk below a call, so the choice of helper also checks
// which of the two steps raised the finding.
std::vector<std::string> calledFrom(const char* call, const char* caller = "CALLER") {
  return {std::string("   Info: In run action ") + call, std::string("   Info: In action ") + caller + " in exp E"};
}
// Context lines for a finding raised while walking the actions below a call. The call named is the
// one where the walk started, which need not be the action at fault: a finding about LO can name
// the call of MID in HI.
std::vector<std::string> walkedFrom(const char* call, const char* caller = "CALLER") {
  return {std::string("   Info: Referenced by run action ") + call,
          std::string("   Info: In action ") + caller + " in exp E"};
}
// The first list is taken by value and extended, so calls can be nested on temporaries and the
// arguments of the caller stay unchanged. The order matters: an error comes first, then its
// context.
std::vector<std::string> join(std::vector<std::string> first, const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The global list is checked through nested blocks. BL_OB runs BL2, which runs the OBCP OB, so
// BL_OB is refused although it names no OBCP itself, while BL_SEQ reaches only a sequence and
// gives no finding. For modes the rule turns around: a transition must change the mode and a mode
// action must not, so SEQ and TRANS each fail in one of the two lists. VT passes because a value
// of its parameter V carries the mode change.
TEST_F(CheckActionCallsTest, GlobalAndModeUse) {
  expectLoads({
      {"global actions",
       with("  Global_actions: SEQ CMD BL_OB BL_SEQ NOPE\n"
            "  Action: BL_OB\n    Action_type: BLOCK\n    Run_type: PARALLEL\n    Run_actions: BL2\n"
            "  Action: BL2\n    Action_type: BLOCK\n    Run_type: PARALLEL\n    Run_actions: OB\n"
            "  Action: BL_SEQ\n    Action_type: BLOCK\n    Run_type: PARALLEL\n    Run_actions: SEQ\n"),
       {error("Action CMD type COMMAND can not be used global"), "   Info: Referenced by exp E global action",
        error("BLOCK action BL_OB can not be used global"), "   Info: Action invokes commands or OBCPs directly",
        "   Info: Referenced by exp E global action", error("Unknown action NOPE"),
        "   Info: Referenced by exp E global action"}},
      {"mode transitions and mode actions",
       with("  Mode: M3\n    Mode_transitions: SEQ NOPE TRANS\n    Mode_actions: TRANS SEQ NOPE\n"),
       {error("Action SEQ should be a mode transition"), "   Info: Referenced by exp E mode M3",
        error("Unknown mode transition NOPE"), "   Info: Referenced by exp E mode M3",
        error("Action TRANS is an illegal mode transition"), "   Info: Referenced by exp E mode M3",
        error("Unknown action NOPE"), "   Info: Referenced by exp E mode M3"}},
      {"a transition through a parameter value",
       with("  Mode: M3\n    Mode_transitions: VT\n  Action: VT\n    Action_type: SEQUENCE\n    Action_parameters: V\n"
            "  Parameter: V\n    Raw_type: UINT\n    Default_value: 1\n    Parameter_value: 1\n"
            "      Parameter_uwr: MODE MO\n"),
       {}},
  });
  // Without refused entries, the load marks the listed actions as global and extends the mark to
  // parameter P, which SEQ lists.
  load(with("  Global_actions: SEQ BL_SEQ\n"
            "  Action: BL_SEQ\n    Action_type: BLOCK\n    Run_type: PARALLEL\n    Run_actions: SEQ\n"));
  EXPECT_EQ(DRGetActionL("E", "SEQ")->globalAction, 1);
  EXPECT_EQ(DRGetActionL("E", "BL_SEQ")->globalAction, 1);
  EXPECT_EQ(DRGetParameterL("E", "P", nullptr)->globalParam, 1);
}

// Covers both the matching of a call's list against the parameters of the called action and the
// values still missing after that. Q exists nowhere, while ND exists but is not a parameter of
// SEQ, hence the two different errors.
TEST_F(CheckActionCallsTest, CallsAndTheirParameterLists) {
  const std::string caller = "  Action: CALLER\n    Action_type: SEQUENCE\n    Run_actions: ";
  // In the case of P=1 p=2 the second name counts as P again, so names match regardless of case.
  // MULTI lists P twice and therefore needs two values: one is too few and two fit, unless the
  // caller lists P itself. CMD needs a value for ND, but it is enough that the caller lists ND,
  // even though no value is given there.
  expectLoads({
      {"unknown parameter ends the call, the next call is checked", with(caller + "SEQ (Q=1) SEQ (ND=1)\n"),
       join(join({error("Invalid action call parameter Q")}, calledFrom("SEQ")),
            join({error("Action call parameter ND not defined")}, calledFrom("SEQ")))},
      {"invalid value", with(caller + "SEQ (P=X)\n"),
       join({error("Invalid REAL value X for parameter P")}, calledFrom("SEQ"))},
      {"a parameter given twice", with(caller + "SEQ (P=1 p=2)\n"),
       join({error("Reoccurrance of parameter P"), "   Info: In parameter list of action call"}, calledFrom("SEQ"))},
      {"multi-parameter given once", with(caller + "MULTI (P=1)\n"),
       join({error("Invalid calling of multi-parameter P"), "   Info: Expected 2 parameter calls but found 1"},
            calledFrom("MULTI"))},
      {"multi-parameter given as often as listed", with(caller + "MULTI (P=1 P=2)\n"), {}},
      {"multi-parameter passed from a parameter of the caller",
       with("  Action: CALLER\n    Action_type: SEQUENCE\n    Action_parameters: P\n    Run_actions: MULTI (P=1 P=2)\n"),
       join({error("Multi-param P of action MULTI has parent"), "   Info: Parent not allowed to define multi-params"},
            walkedFrom("MULTI"))},
      {"command parameter without value", with(caller + "CMD\n"),
       join({error("Parameter ND of action CMD has no value"), "   Info: No call value or default value available"},
            walkedFrom("CMD"))},
      {"value from the caller's own list", with("  Action: CALLER\n    Action_type: SEQUENCE\n"
                                                "    Action_parameters: ND\n    Run_actions: CMD\n"),
       {}},
  });
}

// A time in seconds, before or after its action, reads as a call of an
// action named by the number: the finding says what a run list expects
// instead of "Unknown action 120". An action that is named by a number is
// still called. A time with colons that reads as none is refused as it is
// read, with its line, instead of as an "Invalid identifier". Both name the
// line that holds the item, not the action's.
TEST_F(CheckActionCallsTest, ANumberInARunListIsATimeInTheWrongForm) {
  // Findings made while the text is read put the position on a line of its own and add the form
  // the keyword expects. This applies to items with colons that are no valid time, such as
  // 00:02:60, whose seconds pass 59, or 2:00, which lacks the hours.
  const auto readAs = [](const char* item) {
    return std::vector<std::string>{
        error(std::string("Invalid time ") + item +
              " in Run_actions: a time is expected before each action, written as 00:02:00"),
        "   In file zorix.edf at line 38", "   Info: Keyword Run_actions expects 1 or more datasets of:",
        "   Info: [delta time] | action call"};
  };
  const std::string caller = "  Action: CALLER\n    Action_type: SEQUENCE\n    Run_type: RELATIVE\n    Run_actions: ";
  // Named at the line that holds it (CALLER is at line 35, its list at 38).
  const auto wrongTime = [this](int line) {
    return std::vector<std::string>{
        error("Invalid time 120 in Run_actions: a time is expected before each action, written as 00:02:00 (in file " +
              edf() + " at line " + std::to_string(line) + ")"),
        "   Info: Referenced by exp E action CALLER"};
  };
  // The continued line shows that the position follows the item and not the keyword: the list
  // starts at 38 and the number stands on 39. In the case of the action named 120, that action is
  // defined after the list that calls it, so names are resolved after reading.
  expectLoads({
      {"seconds after the action", with(caller + "SEQ (P=1) 120\n"), wrongTime(38)},
      {"seconds before the action", with(caller + "120 SEQ (P=1)\n"), wrongTime(38)},
      {"seconds on a continued line", with(caller + "SEQ (P=1) \\\n                 120 SEQ (P=2)\n"), wrongTime(39)},
      {"the time before the action", with(caller + "00:02:00 SEQ (P=1)\n"), {}},
      {"seconds beyond a minute", with(caller + "00:02:60 SEQ (P=1)\n"), readAs("00:02:60")},
      {"minutes and seconds alone", with(caller + "SEQ (P=1) 2:00 SEQ (P=2)\n"), readAs("2:00")},
      {"an action named by a number", with(caller + "120\n  Action: 120\n    Action_type: OBCP\n"), {}},
      {"an unknown action", with(caller + "NOPE\n"),
       {error("Unknown action NOPE"), "   Info: Referenced by exp E action CALLER"}},
  });
}

// An action repeated by a module state must take time, and may not itself be repeated through a
// REPEAT resource.
TEST_F(CheckActionCallsTest, RepeatActionsOfModuleStates) {
  // The text passed in follows the keyword directly and may go on with further items, so it must
  // leave out its last line break, which is added here.
  auto repeat = [](const std::string& call) {
    return with("  Module: R\n    Module_state: S\n      Repeat_action: " + call + "\n");
  };
  const std::vector<std::string> context = {"   Info: In repeat action %s of MS S", "   Info: In module R in exp E"};
  // Time can come from the start time of a run action, here one second before OB, or from a
  // parameter with the DURATION resource, here 1 sec. The 10 of BG does not count because BG is a
  // background action, so BG_CALLER still has zero duration. RA has a duration of its own, which
  // leaves the REPEAT parameter as its only finding.
  expectLoads({
      {"all without duration", repeat("SEQ"),
       {error("Repeat action has zero duration"), "   Info: In repeat action SEQ of MS S",
        "   Info: In module R in exp E"}},
      {"a run action with an explicit time",
       repeat("TIMED\n  Action: TIMED\n    Action_type: SEQUENCE\n    Run_type: RELATIVE\n    Run_actions: 00:00:01 OB"),
       {}},
      {"a background action below the top",
       repeat("BG_CALLER\n  Action: BG_CALLER\n    Action_type: INTERNAL\n    Run_actions: BG\n"
              "  Action: BG\n    Action_type: BACKGROUND\n    Duration: 10"),
       {error("Repeat action has zero duration"), "   Info: In repeat action BG_CALLER of MS S",
        "   Info: In module R in exp E"}},
      {"a duration parameter",
       repeat("DP\n  Action: DP\n    Action_type: SEQUENCE\n    Action_parameters: D\n"
              "  Parameter: D\n    Eng_type: REAL\n    Unit: sec\n    Resource: DURATION\n    Default_value: 1"),
       {}},
      {"a repeated repeat action",
       repeat("RA\n  Action: RA\n    Action_type: SEQUENCE\n    Action_parameters: RP\n    Duration: 10\n"
              "    Separation: 00:01:00"),
       {error("Illegal REPEAT resource for param RP"), "   Info: Module state action RA can not be repeated",
        "   Info: Referenced by repeat action RA of MS S", "   Info: In module R in exp E"}},
  });
}

// Actions started by a parameter value go through the same checks, but their context names the
// parameter instead of a calling action.
TEST_F(CheckActionCallsTest, RunActionsOfParameterValues) {
  // Unlike the helper for repeat actions, this one adds no line break, so the text passed in must
  // end with its own.
  auto runBy = [](const std::string& action) {
    return with("  Parameter: Q\n    Raw_type: UINT\n    Parameter_value: 1\n      Parameter_run: " + action);
  };
  // RUNQ lists Q, and a value of Q runs RUNQ, so setting the parameter would lead back to itself.
  // This loop runs through a parameter and gets its own error, apart from the recursive action
  // calls.
  expectLoads({
      {"the run action lists the parameter itself",
       runBy("RUNQ\n  Action: RUNQ\n    Action_type: SEQUENCE\n    Action_parameters: Q\n"),
       {error("Recursive parameter Q in action RUNQ"), "   Info: Referenced by run action RUNQ of par value",
        "   Info: In parameter Q in exp E"}},
      {"a repeated run action",
       runBy("RUNR\n  Action: RUNR\n    Action_type: SEQUENCE\n    Action_parameters: RP\n    Separation: 00:01:00\n"),
       {error("Illegal REPEAT resource for param RP"), "   Info: Parameter run action RUNR can not be repeated",
        "   Info: Referenced by run action RUNR of par value", "   Info: In parameter Q in exp E"}},
      {"unknown call parameter", runBy("SEQ (Z=1)\n"),
       {error("Invalid action call parameter Z"), "   Info: In run action SEQ of parameter value",
        "   Info: In parameter Q in exp E"}},
  });
}

// Follows values, detail levels and cycles through several levels of calls. A finding is expected
// once, at the call that brings it about, and not again for callers further up: the missing ND
// names OUTER, which calls CMD, and not CALLER, which calls OUTER.
TEST_F(CheckActionCallsTest, HierarchyOfRunActions) {
  const std::string caller = "  Action: CALLER\n    Action_type: SEQUENCE\n";
  // P of SEQF is FIXED, so a value from above is refused whether it comes down from a parameter of
  // the same name in the caller or stands in the call. The cycle gives two findings because the
  // walks from X and from Y each come back to their start. The detail check compares LO at LEVEL1
  // with its direct parent MID at LEVEL2.
  expectLoads({
      {"a fixed parameter below a value from the top",
       with(caller + "    Action_parameters: P=3\n    Run_actions: SEQF\n"),
       join({error("Parameter P of action SEQF has FIXED value"), "   Info: Value overwritten by higher level action"},
            walkedFrom("SEQF"))},
      {"a fixed parameter given a value in the call", with(caller + "    Run_actions: SEQF (P=5)\n"),
       join({error("Parameter P of action SEQF has FIXED value"), "   Info: Value overwritten from call parameter list"},
            walkedFrom("SEQF"))},
      {"missing value reported below the call", with(caller + "    Run_actions: OUTER\n"
                                                             "  Action: OUTER\n    Action_type: SEQUENCE\n"
                                                             "    Run_actions: CMD\n"),
       join({error("Parameter ND of action CMD has no value"), "   Info: No call value or default value available"},
            walkedFrom("CMD", "OUTER"))},
      {"a cycle X, Y, X",
       with("  Action: X\n    Action_type: SEQUENCE\n    Run_actions: Y\n"
            "  Action: Y\n    Action_type: SEQUENCE\n    Run_actions: X\n"),
       join(join({error("Recursive action call Y")}, walkedFrom("Y", "X")),
            join({error("Recursive action call X")}, walkedFrom("X", "Y")))},
      {"less detail below a call",
       with("  Action: HI\n    Action_type: SEQUENCE\n    Action_level: LEVEL2\n    Run_actions: MID\n"
            "  Action: MID\n    Action_type: SEQUENCE\n    Action_level: LEVEL2\n    Run_actions: LO\n"
            "  Action: LO\n    Action_type: COMMAND\n    Action_level: LEVEL1\n"),
       join({error("Action LO has less detail than parent MID")}, walkedFrom("MID", "HI"))},
  });
  const std::string q = "  Parameter: Q\n    Eng_type: REAL\n";
  // The value 3 of Q goes to R in the call of MIDS and from R to P in the call of SEQF, where it
  // meets the FIXED value. The error is tied to the call in TOP, where the value enters, and a
  // last line names Q as its origin. In the second case the call of MULTI2 is correct by itself,
  // and only the P of INT below it is refused.
  expectLoads({
      {"a fixed parameter assigned from the top",
       with("  Action: TOP\n    Action_type: SEQUENCE\n    Action_parameters: Q=3\n    Run_actions: MIDS (R=Q)\n"
            "  Action: MIDS\n    Action_type: SEQUENCE\n    Action_parameters: R\n    Run_actions: SEQF (P=R)\n" +
            q + "  Parameter: R\n    Eng_type: REAL\n"),
       join(join({error("Parameter P of action SEQF has FIXED value"), "   Info: Value overwritten from assigned parameter"},
                 walkedFrom("MIDS", "TOP")),
            {"   Info: Value set by toplevel parameter Q"})},
      {"a multi-parameter handed down",
       with("  Action: CALLER\n    Action_type: SEQUENCE\n    Run_actions: MULTI2 (P=1 P=2)\n"
            "  Action: MULTI2\n    Action_type: COMMAND\n    Action_parameters: P P\n    Run_actions: INT\n"
            "  Action: INT\n    Action_type: INTERNAL\n    Action_parameters: P\n"),
       join({error("Par P of action INT has multi-par parent"), "   Info: Multi-params can not be passed to children"},
            walkedFrom("MULTI2"))},
  });
  // Loaded twice with the same text, first expecting no error and then a refusal, so that the
  // setting alone accounts for the difference. F has a FIXED default and is assigned from Q, a
  // parameter of the calling sequence.
  const std::string fixedCommand =
      with(caller + "    Action_parameters: Q\n    Run_actions: CF (F=Q)\n  Action: CF\n    Action_type: COMMAND\n"
                    "    Action_parameters: F\n  Parameter: F\n    Eng_type: REAL\n    Default_value: 1 [FIXED]\n" + q);
  EXPECT_EQ(load(fixedCommand), YRK_SEVERITY_OK) << allLines();
  setting(ALLOW_SEQ_FIXED_CMD, false);
  expectLoads({{"a sequence parameter for a FIXED command parameter", fixedCommand,
                join({error("Parameter F has FIXED default value"), "   Info: Invalid assignment of SEQUENCE parameter Q"},
                     walkedFrom("CF"))}});
  // Allowed again, so that the next load depends only on the setting switched on below.
  setting(ALLOW_SEQ_FIXED_CMD, true);
  setting(CHECK_CMD_EDIT_PARS, true);
  // CE is called without a list. P then counts as missing even though it has a default value,
  // while F is exempt because its default is FIXED.
  expectLoads({{"command parameters a sequence must set",
                with(caller + "    Run_actions: CE\n  Action: CE\n    Action_type: COMMAND\n    Action_parameters: P F\n"
                              "  Parameter: F\n    Eng_type: REAL\n    Default_value: 1 [FIXED]\n"),
                join({error("Parameter P of action CE not in list"), "   Info: Non-fixed CMD param shall be defined in SEQ"},
                     walkedFrom("CE"))}});
}

// The level count starts anew at each call, so only the longest walk in the chain breaks the limit
// and one finding is expected.
TEST_F(CheckActionCallsTest, TooManyLevels) {
  // A1 runs A2 ... runs A1001: the call of A2 in A1 reaches the 999th level
  // below it, the call of A3 in A2 does not.
  std::string chain;
  // The last action runs nothing, which ends the chain without a cycle. Starting at A2, A1001 lies
  // 1001 - 2 = 999 levels down, and starting at A3 it lies 998 down, which is still allowed. The
  // count of 1001 is thus the smallest that gives the finding.
  for (int i = 1; i <= 1001; ++i) {
    chain += "  Action: A" + std::to_string(i) + "\n    Action_type: SEQUENCE\n";
    if (i < 1001) chain += "    Run_actions: A" + std::to_string(i + 1) + "\n";
  }
  load(with(chain));
  EXPECT_EQ(lines(), join({error("Too many action call levels")}, walkedFrom("A2", "A1")));
}

// A cycle must be cut when an action is met again, without losing what the rest of its run list
// contributes.
TEST_F(CheckActionCallsTest, ABlockRunningItselfIsCheckedAtOnce) {
  // Followed literally, a block that runs itself twice doubles the walk at
  // each of the 998 levels allowed.
  const auto start = std::chrono::steady_clock::now();
  setting(MTL_CMD_IS_GLOBAL, true);
  // OB stands after the two calls of B, so the search for commands and OBCPs has to go on past the
  // repeated action to find it. Z has no duration anywhere, which makes it a candidate for the
  // zero duration error as well as the recursion error, and only the latter is expected.
  load(with("  Global_actions: B\n  Action: B\n    Action_type: BLOCK\n    Run_type: PARALLEL\n"
            "    Run_actions: B B OB\n"
            "  Module: R\n    Module_state: S\n      Repeat_action: Z\n"
            "  Action: Z\n    Action_type: SEQUENCE\n    Run_actions: Z Z\n"));
  // The bound only has to tell a walk that stops at the repeated action from one that doubles at
  // each level, so it leaves ample room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(hasLines({error("BLOCK action B can not be used global"),
                        "   Info: Action invokes commands or OBCPs directly"}));
  EXPECT_FALSE(logged("Repeat action has zero duration")) << "a cycle is not a zero duration\n" << allLines();
  EXPECT_TRUE(logged("Recursive action call Z"));
  EXPECT_EQ(DRGetActionL("E", "B")->globalAction, 1) << "it runs an OBCP after itself, and commands are global";
}

// Checks the conditions and changes in the update fields of an action: modes, module states, PIDs
// and state parameters, named directly or through parameters and variables.
TEST_F(CheckActionCallsTest, UpdateLists) {
  auto updates = [](const std::string& lists, const std::string& parameters = "P") {
    return with("  Parameter: ST\n    State_parameter: YES\n    Raw_type: UINT\n    Default_value: 0\n"
                "  Parameter: RS\n    State_parameter: YES\n    Eng_type: REAL\n    Default_value: 0\n"
                "  Parameter: TS\n    State_parameter: YES\n    Raw_type: UINT\n    Eng_type: TEXT\n"
                "    Default_value: A [ENG]\n    Parameter_value: 0 A\n    Parameter_value: B\n"
                "    Parameter_value: 1 C\n"
                "  Action: U\n    Action_type: SEQUENCE\n    Action_parameters: " +
                parameters + "\n" + lists);
  };
  const std::string owner = "   Info: In update field of action U in exp E";
  // Each CONDITION opens a group. MODE MO stands before the first one and applies there too, so
  // MODE M2 in the group is a second mode change. A module may recur in another group but not in
  // its own. An empty condition needs another, non-empty one beside it and may occur once.
  // Conditions compare raw values, which is why B of TS is refused although it is a known text.
  expectLoads({
      {"the mode of the prefix counts in each group",
       updates("    Update_when_ready: MODE MO CONDITION (ST=1) MODE M2\n"),
       {error("Only one mode change allowed"), owner}},
      {"a module twice in one group, not across groups",
       updates("    Update_when_ready: CONDITION (ST=1) MS M ON MS M OFF CONDITION (ST=2) MS M ON\n"),
       {error("Reoccurrance of label M"), owner}},
      {"a last empty condition alone",
       updates("    Update_when_ready: MS M ON CONDITION () MS N ON\n"),
       {error("Single empty CONDITION not allowed"), owner}},
      {"a second empty condition",
       updates("    Update_when_ready: CONDITION (ST=1) MS M ON CONDITION () MS M OFF CONDITION () MS N ON\n"),
       {error("Only one empty CONDITION allowed"), owner}},
      {"a range going down",
       updates("    Update_at_start: CONDITION (ST=5 [RANGE_START] ST=3 [RANGE_END]) MS M ON\n"),
       {error("Invalid range for parameter ST"), "   Info: Range start 5 greater than end 3", owner}},
      {"a range over two parameters",
       updates("    Update_at_start: CONDITION (ST=1 [RANGE_START] TS=C [RANGE_END]) MS M ON\n"),
       {error("Incompatible range parameters"), "   Info: Range start parameter ST end parameter TS", owner}},
      {"a real condition",
       updates("    Update_at_start: CONDITION (RS=1) MS M ON\n"),
       {error("Condition parameter RS has invalid type"), "   Info: Type must be BOOL|ENUM|UINT|INT|TEXT",
        "   Info: This applies both to the RAW and ENG types", owner}},
      {"a text without raw value", updates("    Update_at_start: CONDITION (TS=B) MS M ON\n"),
       {error("Condition parameter TS has no raw value"), "   Info: For parameter value with text value B", owner}},
      {"an unknown text", updates("    Update_at_start: CONDITION (TS=X) MS M ON\n"),
       {error("Invalid parameter value X"), "   Info: In condition parameter TS", owner}},
      {"mixed NOT relations", updates("    Update_at_start: CONDITION (ST=1 NOT ST=2) MS M ON\n"),
       {error("Inconsistent NOT relation for parameter ST"), "   Info: Either all or no instances of the same",
        "   Info: parameter may have a NOT relation defined", owner}},
      {"condition parameters of the action", updates("    Update_at_start: CONDITION (P=1 ND=1 NOPE=2) MS M ON\n"),
       {error("Condition parameter P has invalid type"), "   Info: Type must be BOOL|ENUM|UINT|INT|TEXT",
        "   Info: This applies both to the RAW and ENG types", owner, error("Invalid condition parameter ND"),
        "   Info: Parameter is not an action parameter", owner, error("Unknown condition parameter NOPE"), owner}},
      {"PID change without PIDs", updates("    Update_at_start: PID 5 ENABLE\n"),
       {error("Invalid PID number 5"), "   Info: Experiment E has no PID definitions", owner}},
      {"unknown items",
       updates("    Update_at_start: MODE NOPE MS X ON MS M NOPE SP NOPE=1 SP P=1 SP ST=X\n"),
       {error("Unknown mode NOPE (in file " + edf() + " at line 54)"), owner, error("Unknown module X for MS ON"), owner,
        error("Unknown MS NOPE in module M"), owner, error("Unknown state parameter NOPE"), owner,
        error("Parameter P is not a state parameter"), owner, error("Invalid UINT value X for parameter ST"), owner}},
      {"value parameters", updates("    Update_at_start: SP RS P SP RS NOPE SP RS ND SP ST TS\n"),
       {error("Unknown value parameter NOPE"), owner, error("Value parameter ND not defined in action"), owner,
        error("Assignment has incompatible eng types"), "   Info: Assigning type TEXT to type NONE",
        "   Info: In assignment of par TS to par ST", owner}},
  });
  // A module or module state can be named by a parameter, whose values are then checked one by
  // one. MPP stands for M or X: X is no module, and M has no state GONE, so the two values fail
  // differently. MPP and MSPP replace P in the list of U, since such parameters must belong to the
  // action. The dataflow case brings its own experiments instead of the shared items.
  expectLoads({
      {"module states named through parameters",
       updates("    Update_at_start: MP NOPE ON MSP NOPE2 P MSP M NOPE3 MP ST ON\n"),
       {error("Unknown parameter NOPE for module state ON"), owner, error("Unknown module NOPE2 for parameter P"), owner,
        error("Unknown parameter NOPE3 for module M"), owner, error("Parameter ST not defined as action par"), owner}},
      {"module states the parameter values do not have",
       updates("    Update_when_ready: MP MPP GONE MSP M MSPP\n"
               "  Parameter: MPP\n    Raw_type: UINT\n    Default_value: 1\n    Parameter_value: 1\n"
               "      Parameter_uwr: MP M\n    Parameter_value: 2\n      Parameter_uwr: MP X\n"
               "  Parameter: MSPP\n    Raw_type: UINT\n    Default_value: 1\n    Parameter_value: 1\n"
               "      Parameter_uwr: MSP GONE\n",
               "MPP MSPP"),
       {error("Unknown module X"), "   Info: In update field of parameter MPP in exp E",
        error("Unknown MS GONE in module M"), "   Info: Module M defined in parameter MPP", owner,
        error("Unknown MS GONE in module M"), "   Info: MS GONE defined in parameter MSPP", owner}},
      {"internal variables given to state parameters",
       updates("    Internal_variables: V=1\n    Update_at_start: SP OS V SP TS V SP ST V\n"
               "  Parameter: OS\n    State_parameter: YES\n    Raw_type: OCTET\n    Default_value: \"0A\"\n"),
       {error("Invalid raw type OCTET for state parameter"), "   Info: In assignment of var V to par OS", owner,
        error("Invalid eng type TEXT for state parameter"), "   Info: In assignment of var V to par TS", owner}},
      {"a state parameter given as a parameter value",
       updates("    Update_at_start: SP RS P\n", "P=RS"),
       {error("Parameter RS is used as parameter value"), owner}},
      {"dataflow state parameters",
       "Experiment: E\n  Dataflow: TO MM\n  Param_dataflow: FLOW\n  Dataflow_definition: F1 TO_LOCAL\n"
       "  Local_memory: 1 [Mbytes]\n  Parameter: FLOW\n    State_parameter: YES\n    Eng_type: TEXT\n"
       "    Default_value: F1\n  Parameter: RFLOW\n    State_parameter: YES\n    Raw_type: UINT\n"
       "    Default_value: 0\n  Module: M\n    Module_param_dataflow: RFLOW\n  Action: U\n"
       "    Action_type: SEQUENCE\n    Update_at_start: SP FLOW=F1 SP FLOW=F9 SP RFLOW=1\n"
       "Experiment: MM\n  Local_memory: 1 [Mbytes]\n",
       {error("Unknown Dataflow Id F9, for update condition"), owner,
        error("Dataflow state parameter type for RFLOW, shall be Eng_type: TEXT"), owner}},
  });
  // The pointers below are only valid after a successful load, so a failure here ends the test.
  // The same goes for the parameter count, which guards the two indices used after it.
  ASSERT_EQ(load(updates("    Update_at_start: CONDITION (TS=C ST=017) MS M ON\n")), YRK_SEVERITY_OK) << allLines();
  const DRUpdateChange_t* change = DRGetActionL("E", "U")->updateAtStart[0];
  ASSERT_EQ(change->condition->nrOfParameters, 2);
  EXPECT_EQ(change->condition->parameter[0]->value->valueType, DR_VALUE_UINT) << "the text stands for its raw value";
  EXPECT_EQ(change->condition->parameter[0]->value->uintValue, 1u);
  // The leading zero makes 017 octal, so the stored value is 1 * 8 + 7 = 15, and the radix is kept
  // beside it.
  EXPECT_EQ(change->condition->parameter[1]->value->radix, DR_RADIX_OCTAL);
  EXPECT_EQ(change->condition->parameter[1]->value->uintValue, 15u);
}

}  // namespace
