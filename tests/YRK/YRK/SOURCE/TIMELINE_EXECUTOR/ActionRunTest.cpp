#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"

// Running actions: durations, run lists and repetitions from the timeline,
// each time counted from the plan, and module-state repeat actions.

namespace {

const char* const kTimed =
    "Nr_of_experiments: 1\n"
    "Experiment: T \"Timed actions\"\n"
    "  Nr_of_modules: 1\n"
    "  Module: M \"Module\"\n"
    "    Nr_of_module_states: 6\n"
    "    Module_state: IDLE \"Idle\"\n"
    "    Module_state: PULSING \"Pulsing\"\n"
    "      Repeat_action: PULSE\n"
    "    Module_state: TICKING \"Ticking\"\n"
    "      Repeat_action: TICK\n"
    "    Module_state: WAVING \"Waving\"\n"
    "      Repeat_action: WAVE\n"
    "    Module_state: ZIPPING \"Zipping\"\n"
    "      Repeat_action: ZIP\n"
    "    Module_state: WINKING \"Winking\"\n"
    "      Repeat_action: WINK\n"
    "  Nr_of_actions: 20\n"
    "  Action: D25 \"25 s\"\n"
    "    Action_type: COMMAND\n"
    "    Duration: 25 [sec]\n"
    "  Action: D20 \"20 s, repeated from each end\"\n"
    "    Action_type: COMMAND\n"
    "    Run_type: SEQUENTIAL\n"
    "    Duration: 20 [sec]\n"
    "  Action: D0 \"No duration\"\n"
    "    Action_type: BLOCK\n"
    "  Action: R20 \"20 s, repeated from each start\"\n"
    "    Action_type: BLOCK\n"
    "    Run_type: PARALLEL\n"
    "    Duration: 20 [sec]\n"
    "  Action: PULSE \"No duration, restarted while PULSING\"\n"
    "    Action_type: BLOCK\n"
    "  Action: BUSY \"Module busy\"\n"
    "    Action_type: BLOCK\n"
    "    Update_at_start: MS M PULSING\n"
    "  Action: SEQ \"One after the other\"\n"
    "    Action_type: SEQUENCE\n"
    "    Run_type: SEQUENTIAL\n"
    "    Run_actions: D25 D20\n"
    "  Action: BG \"Runs on its own\"\n"
    "    Action_type: BACKGROUND\n"
    "    Duration: 40 [sec]\n"
    "  Action: CALLER \"Calls the background action\"\n"
    "    Action_type: SEQUENCE\n"
    "    Run_type: SEQUENTIAL\n"
    "    Run_actions: BG D0\n"
    "  Action: MIN \"Runs D25, lasts at least 45 s\"\n"
    "    Action_type: SEQUENCE\n"
    "    Run_type: RELATIVE\n"
    "    Minimum_duration: 45 [sec]\n"
    "    Run_actions: D25\n"
    "  Action: TICK \"25 s, restarted while TICKING\"\n"
    "    Action_type: BLOCK\n"
    "    Duration: 25 [sec]\n"
    "  Action: TICKER \"Module ticking\"\n"
    "    Action_type: BLOCK\n"
    "    Update_at_start: MS M TICKING\n"
    "  Action: WAVE \"37 s, restarted while WAVING\"\n"
    "    Action_type: BLOCK\n"
    "    Duration: 37 [sec]\n"
    "  Action: WAVER \"Module waving\"\n"
    "    Action_type: BLOCK\n"
    "    Update_at_start: MS M WAVING\n"
    "  Action: ZIP \"Just over 0.3 s, restarted while ZIPPING\"\n"
    "    Action_type: BLOCK\n"
    "    Duration: 0.3005 [sec]\n"
    "  Action: ZIPPER \"Module zipping\"\n"
    "    Action_type: BLOCK\n"
    "    Update_at_start: MS M ZIPPING\n"
    "  Action: SHORT \"5 ms\"\n"
    "    Action_type: BLOCK\n"
    "    Duration: 0.005 [sec]\n"
    "  Action: SOON \"Runs D0 a second after its start\"\n"
    "    Action_type: SEQUENCE\n"
    "    Run_type: RELATIVE\n"
    "    Run_actions: 00:00:01 D0\n"
    "  Action: WINK \"5 ms, restarted while WINKING\"\n"
    "    Action_type: BLOCK\n"
    "    Duration: 0.005 [sec]\n"
    "  Action: WINKER \"Module winking\"\n"
    "    Action_type: BLOCK\n"
    "    Update_at_start: MS M WINKING\n";

// A timeline call of a table of cases and the changes expected of it.
struct PlannedCall {
  const char* label;
  double planned;
  int count;  // runs; 0 for no repetition
  double separation;
  double step;
  std::vector<std::string> history;
};

// The action whose changes a case compares: the one a call runs, or the
// repeat action of the state it sets.
const char* tracedOf(const char* label) {
  if (std::string(label) == "SOON") return "D0";
  if (std::string(label) == "WINKER") return "WINK";
  return label;
}

}  // namespace

class ActionRunTest : public ExecutorFixture {
 protected:
  void SetUp() override {
    ExecutorFixture::SetUp();
    // The consistency check refuses a repeat action without duration; a
    // description loaded without the check may still have one.
    DRDisableDataCheck();
    describe(kTimed);
  }
  IRTimelineEntry_s* repeated(double time, const char* label, int count, double separation) {
    IRTimelineEntry_s* entry = action(time, "T", label);
    IRActionDef_t* statement = IRGetActionDef(entry);
    statement->hasRepeat = 1;
    statement->repeatCount = count;
    statement->separation = separation;
    return entry;
  }
  // A fresh executor whose timeline calls `label` at `planned`, `count` times
  // `separation` seconds apart (once when `count` is 0).
  void startAfresh(const char* label, double planned, int count, double separation) {
    TearDown();
    SetUp();
    history.clear();
    if (count > 0) {
      repeated(planned, label, count, separation);
    } else {
      action(planned, "T", label);
    }
  }
  std::vector<std::string> historyOf(const char* label) const {
    std::vector<std::string> lines;
    const std::string tail = std::string(" T ") + label + " ";
    for (const std::string& line : history)
      if (line.find(tail) != std::string::npos) lines.push_back(line);
    return lines;
  }
};

// With 10 s steps: 25 s leaves 15, 5, then -5 (ends at 30); 20 s leaves 10,
// then 0 (ends at 20); no duration ends in the step of its start.
TEST_F(ActionRunTest, DurationsEndAtTheFirstStepThatReachesThem) {
  action(0.0, "T", "D25");
  action(0.0, "T", "D20");
  action(0.0, "T", "D0");
  action(100.0, "T", "D0");
  initialise();
  step(0.0);
  runTo(40.0, 10.0);
  EXPECT_EQ(historyOf("D25"), (std::vector<std::string>{"0 T D25 RUNNING", "30 T D25 IDLE"}));
  EXPECT_EQ(historyOf("D20"), (std::vector<std::string>{"0 T D20 RUNNING", "20 T D20 IDLE"}));
  EXPECT_EQ(historyOf("D0"), (std::vector<std::string>{"0 T D0 RUNNING", "0 T D0 IDLE"}));
}

// A SEQUENTIAL run list starts each nested action when the one before ended;
// a BACKGROUND action of a run list runs on its own, its caller goes on.
TEST_F(ActionRunTest, SequentialRunListsAndBackgroundActions) {
  action(0.0, "T", "SEQ");
  action(0.0, "T", "CALLER");
  action(100.0, "T", "D0");
  initialise();
  step(0.0);
  runTo(60.0, 10.0);
  EXPECT_EQ(history, (std::vector<std::string>{"0 T SEQ RUNNING", "0 T D25 RUNNING", "0 T CALLER RUNNING",
                                               "0 T BG RUNNING", "0 T D0 RUNNING", "0 T D0 IDLE", "0 T CALLER IDLE",
                                               "30 T D25 IDLE", "30 T D20 RUNNING", "40 T BG IDLE", "50 T D20 IDLE",
                                               "50 T SEQ IDLE"}));
}

// A sequential action waits the separation after each end, the others after
// each start.
TEST_F(ActionRunTest, RepetitionsCountTheSeparationByRunType) {
  repeated(0.0, "D20", 3, 60.0);
  repeated(0.0, "R20", 3, 60.0);
  action(500.0, "T", "D0");
  initialise();
  step(0.0);
  runTo(300.0, 10.0);
  EXPECT_EQ(historyOf("D20"), (std::vector<std::string>{"0 T D20 RUNNING", "20 T D20 IDLE", "80 T D20 RUNNING",
                                                        "100 T D20 IDLE", "160 T D20 RUNNING", "180 T D20 IDLE"}));
  EXPECT_EQ(historyOf("R20"), (std::vector<std::string>{"0 T R20 RUNNING", "20 T R20 IDLE", "60 T R20 RUNNING",
                                                        "80 T R20 IDLE", "120 T R20 RUNNING", "140 T R20 IDLE"}));
  EXPECT_EQ(TEAction[id("T", "D20")]->state, TE_ACTION_IDLE);
}

// A repeat action without duration starts again once per step, instead of
// restarting within one step until the recursion limit stops the run.
TEST_F(ActionRunTest, RepeatActionWithoutDurationRunsOncePerStep) {
  action(0.0, "T", "BUSY");
  action(100.0, "T", "D0");
  initialise();
  step(0.0);
  runTo(30.0, 10.0);
  EXPECT_EQ(TEExecutionState, TE_STATE_EXECUTING) << allLines();
  EXPECT_FALSE(logged("Maximum recursion level exceeded"));
  // Started by the state change, ended at once and restarted for the next step.
  EXPECT_EQ(historyOf("PULSE"),
            (std::vector<std::string>{"0 T PULSE RUNNING", "0 T PULSE IDLE", "0 T PULSE RUNNING", "10 T PULSE IDLE",
                                      "10 T PULSE RUNNING", "20 T PULSE IDLE", "20 T PULSE RUNNING", "30 T PULSE IDLE",
                                      "30 T PULSE RUNNING"}));
  EXPECT_EQ(TEAction[id("T", "PULSE")]->state, TE_ACTION_RUNNING);
}

// At the period's end an action that runs others, or repeats, is judged by
// its planned end, in steps of 10 s, the lines 3 s off the grid (each action
// starts at 10 s). SEQ runs D25 then D20: planned 3 to 28 and 28 to 48, run
// 10 to 40 and 40 to 60. R20 (20 s, 3 runs 60 s apart from each start):
// planned 3, 63 and 123 s, each for 20 s, so to 143 s; run at 10, 70 and
// 130 s, to 150 s. D20 (SEQUENTIAL, 20 s, 2 runs 60 s apart from each end):
// planned 3 to 23 and 83 to 103; run 10 to 30 and 90 to 110. Before its last
// run (at 100 s) R20 is planned to run to 143 s.
TEST_F(ActionRunTest, AtThePeriodsEndRunListsAndRepetitionsAreJudgedByTheirPlan) {
  const struct {
    const char* label;
    int count;  // runs; 0 for no repetition
    double separation;
    double stop;
    bool overrun;
  } cases[] = {{"SEQ", 0, 0.0, 50.0, false},  {"SEQ", 0, 0.0, 45.0, true},   {"R20", 3, 60.0, 145.0, false},
               {"R20", 3, 60.0, 140.0, true}, {"R20", 3, 60.0, 100.0, true}, {"D20", 2, 60.0, 105.0, false},
               {"D20", 2, 60.0, 102.0, true}};
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    if (c.count > 0) {
      repeated(3.0, c.label, c.count, c.separation);
    } else {
      action(3.0, "T", c.label);
    }
    initialisePeriod(c.stop, 10.0);
    std::vector<std::string> overruns;
    for (double t = 0.0; t <= c.stop; t += 10.0) {
      step(t);
      for (const std::string& conflict : conflicts)
        if (conflict.find("OVERRUN_TIMELINE") != std::string::npos) overruns.push_back(conflict);
    }
    EXPECT_EQ(overruns.size(), c.overrun ? 1u : 0u) << c.label << " stop " << c.stop;
    logger.clear();
    TimelineExecutorFinish();
    TimelineExecutorCleanup();
    EXPECT_EQ(logged("forced to stop"), c.overrun) << c.label << " stop " << c.stop << "\n" << allLines();
  }
}

// Every time of an action counts from the planned time of the start before it,
// never from the step where that start took effect: each takes effect at the
// first step at or after its planned time, as a timeline line at that time
// would. The lines at 3 s lie off the grid of steps; by hand:
// - D25 (25 s) planned 3 to 28: at 10 s steps 10 to 30 (counted from the step
//   of its start, 10 + 25 = 35: 40); at 7 s steps 7 to 28 (7 + 25: 35);
// - R20 (20 s) three runs 61 s apart from each planned start, planned at 3, 64
//   and 125 s to 23, 84 and 145 s: 10-30, 70-90, 130-150 (counted from each
//   step: 10, 80 and 150 s);
// - D20 (SEQUENTIAL, 20 s) two runs 61 s apart from each planned end: 3-23
//   and 84-104 s: 10-30 and 90-110 (from the step of the first end: 100-120);
// - SEQ runs D25 then D20, planned 3-28 and 28-48 s: at 10 s D25 10-30 and
//   D20 30-50 (from the steps: 10-40 and 40-60); at 7 s 7-28 and 28-49
//   (from the steps: 7-35 and 35-56);
// - MIN (RELATIVE, at least 45 s) runs D25: planned to end at 48 s, at 50
//   (from the step of its start, 10 + 45 = 55: 60);
// - TICK, the 25 s repeat action of TICKING, restarts as soon as it ends,
//   planned back to back from 0 s: 0-25, 25-50, 50-75 and 75-100 take effect
//   at 0-30, 30-50, 50-80 and 80-100 (each from the step of the one before:
//   0-30, 30-60, 60-90).
TEST_F(ActionRunTest, EachEndStartAndRepetitionCountsFromThePlanNotFromTheStep) {
  const PlannedCall cases[] = {
      {"D25", 3.0, 0, 0.0, 10.0, {"10 T D25 RUNNING", "30 T D25 IDLE"}},
      {"D25", 3.0, 0, 0.0, 7.0, {"7 T D25 RUNNING", "28 T D25 IDLE"}},
      {"R20", 3.0, 3, 61.0, 10.0,
       {"10 T R20 RUNNING", "30 T R20 IDLE", "70 T R20 RUNNING", "90 T R20 IDLE", "130 T R20 RUNNING",
        "150 T R20 IDLE"}},
      {"D20", 3.0, 2, 61.0, 10.0, {"10 T D20 RUNNING", "30 T D20 IDLE", "90 T D20 RUNNING", "110 T D20 IDLE"}},
      {"SEQ", 3.0, 0, 0.0, 10.0,
       {"10 T SEQ RUNNING", "10 T D25 RUNNING", "30 T D25 IDLE", "30 T D20 RUNNING", "50 T D20 IDLE",
        "50 T SEQ IDLE"}},
      {"SEQ", 3.0, 0, 0.0, 7.0,
       {"7 T SEQ RUNNING", "7 T D25 RUNNING", "28 T D25 IDLE", "28 T D20 RUNNING", "49 T D20 IDLE",
        "49 T SEQ IDLE"}},
      {"MIN", 3.0, 0, 0.0, 10.0, {"10 T MIN RUNNING", "10 T D25 RUNNING", "30 T D25 IDLE", "50 T MIN IDLE"}},
      {"TICKER", 0.0, 0, 0.0, 10.0,
       {"0 T TICK RUNNING", "30 T TICK IDLE", "30 T TICK RUNNING", "50 T TICK IDLE", "50 T TICK RUNNING",
        "80 T TICK IDLE", "80 T TICK RUNNING", "100 T TICK IDLE", "100 T TICK RUNNING"}},
  };
  for (const auto& c : cases) {
    startAfresh(c.label, c.planned, c.count, c.separation);
    action(1000.0, "T", "D0");
    initialise();
    step(0.0);
    runTo(200.0, c.step);
    // The changes without the line that starts TICK, up to 100 s for TICK,
    // which goes on.
    const double until = c.label == std::string("TICKER") ? 100.0 : 200.0;
    std::vector<std::string> lines;
    for (const std::string& line : history)
      if (line.find(" TICKER ") == std::string::npos && std::stod(line) <= until) lines.push_back(line);
    EXPECT_EQ(lines, c.history) << c.label << " at " << c.step << " s steps";
  }
}

// A repetition planned inside the period that no step reaches before its end
// is reported at completion, as a timeline line after the last step is: D0
// (no duration) twice 5 s apart from 0 s in a period of 9 s stepped at 10 s
// runs once, at its only step; its second run, planned for 5 s, ends by the
// end (no overrun, nothing forced to stop).
TEST_F(ActionRunTest, ARepetitionNoStepReachesIsReportedWithItsDueTime) {
  repeated(0.0, "D0", 2, 5.0);
  initialisePeriod(9.0, 10.0);
  step(0.0);
  EXPECT_EQ(historyOf("D0"), (std::vector<std::string>{"0 T D0 RUNNING", "0 T D0 IDLE"}));
  EXPECT_EQ(TEExecutionState, TE_STATE_COMPLETED) << allLines();
  logger.clear();
  TimelineExecutorFinish();
  TimelineExecutorCleanup();
  EXPECT_EQ(executorLines(), (std::vector<std::string>{
                                 "TimelineExecutor: Warning: 1 repetitions not executed at completion",
                                 "   Info: Experiment T action D0 run 2 of 2 due at 1-January-2030_00:00:05",
                             }));
}

// A repetition's resolved event reference moves by its planned distance from
// the first run (61 s), not by that of the steps it took effect at (70 s).
TEST_F(ActionRunTest, ARepetitionsEventDeltaIsItsPlannedDistanceFromTheFirstRun) {
  IRTimelineEntry_s* entry = repeated(3.0, "R20", 2, 61.0);
  IRTimeEntry_t* time = IRGetTimeEntry(entry);
  time->fromEvent = 1;
  std::snprintf(time->eventLabel, sizeof time->eventLabel, "%s", "AOS");
  time->hasDelta = 1;
  time->deltaTime = 3.0;
  action(1000.0, "T", "D0");
  std::vector<double> deltas;
  afterStep = [&deltas] {
    for (int c = 0; c < TENrOfActionChanges; ++c)
      if (TEActionChange[c]->state != TE_ACTION_IDLE && TEActionChange[c]->event.hasResolvedEvent != 0)
        deltas.push_back(TEActionChange[c]->event.eventDelta);
  };
  initialise();
  step(0.0);
  runTo(100.0, 10.0);
  EXPECT_EQ(deltas, (std::vector<double>{3.0, 64.0}));
}

// A module state's repeat action restarts at its planned times at every step,
// as a repetition does: WAVE (37 s) is planned back to back from 0 s, run k
// from 37 k to 37 (k + 1) s, and each run starts at the first step at or
// after its planned start, a run that ends within a step restarting within
// it. By hand, with the runs' planned ends: at every step t, each run whose
// end lies in the step (after t - step, up to t) ends and the next starts.
// At 45 s the 12th run (from 0), planned at 444 s, starts at 450 s; counted
// from the step where the run before took effect, it started at 495 s.
TEST_F(ActionRunTest, AModuleStatesRepeatActionKeepsItsPlannedStartsAtEveryStep) {
  constexpr double kLength = 37.0;
  constexpr double kUntil = 600.0;
  for (const double length : {30.0, 45.0, 60.0, 90.0}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(length)) + " s steps");
    TearDown();
    SetUp();
    history.clear();
    action(0.0, "T", "WAVER");
    action(1000.0, "T", "D0");
    initialise();
    step(0.0);
    runTo(kUntil, length);
    std::vector<std::string> lines;
    for (const std::string& line : history)
      if (line.find(" WAVE ") != std::string::npos) lines.push_back(line);
    std::vector<std::string> expected{"0 T WAVE RUNNING"};
    int starts = 1;
    for (double t = length; t <= kUntil; t += length)
      for (int k = 1; k * kLength <= t; ++k)
        if (k * kLength > t - length) {
          const std::string at = std::to_string(static_cast<int>(t));
          expected.push_back(at + " T WAVE IDLE");
          expected.push_back(at + " T WAVE RUNNING");
          ++starts;
        }
    EXPECT_EQ(lines, expected);
    // Every run planned to start by the last step has started.
    const double lastStep = std::floor(kUntil / length) * length;
    EXPECT_EQ(starts, static_cast<int>(lastStep / kLength) + 1);
    if (length == 45.0) {
      ASSERT_GE(lines.size(), 25u);
      EXPECT_EQ(lines[24], "450 T WAVE RUNNING");
    }
  }
}

// A repeat action far shorter than the step (0.3005 s in steps of 300 s,
// just above the step's tolerance: 998 runs a step, each restart nested in the
// one before) restarts within the step as long as the nesting allows, then
// goes on from the next step, instead of stopping the run at the recursion
// limit.
TEST_F(ActionRunTest, AVeryShortRepeatActionNeitherStopsTheRunNorStops) {
  action(0.0, "T", "ZIPPER");
  action(5000.0, "T", "D0");
  initialise();
  step(0.0);
  runTo(1500.0, 300.0);
  EXPECT_EQ(TEExecutionState, TE_STATE_EXECUTING) << allLines();
  EXPECT_FALSE(logged("Maximum recursion level exceeded"));
  EXPECT_EQ(TEAction[id("T", "ZIP")]->state, TE_ACTION_RUNNING);
  int restarts = 0;
  for (const std::string& line : history)
    if (line.find(" ZIP RUNNING") != std::string::npos) ++restarts;
  // Hundreds a step, not one.
  EXPECT_GT(restarts, 5 * 400);
}

// A time shorter than 0.1 % of the step planned at the first step: the first
// step's window is 1e-6 s, so the time is not reached there and takes effect
// at the next step, the first at or after it, as a timeline line planned at
// that time does; at a later step (window 0.1 % of the step) it takes effect
// in the step itself. Before, the next step took the time not reached at the
// first step for one overdue and stopped the run with an internal error
// (3047 for the end, 3046 for a repetition, 3050 for a call). By hand, in
// steps of 10 s unless said:
// - SHORT (5 ms) at 0 s: ends at 10 s; at 20 s it ends at 20 s; in steps of
//   1 s (window 1 ms) at 0 s it ends at 1 s, at 20 s at 21 s;
// - SHORT three times 20 s apart from 0 s: 0-10, then 20-20 and 40-40;
// - D0 (no duration) twice 5 ms apart: from 0 s the second run is due at
//   5 ms, at 10 s; from 20 s both at 20 s;
// - SOON runs D0 1 s after its start, in steps of 2,000 s (window 2 s): from
//   0 s at 2,000 s, from 2,000 s at 2,000 s;
// - WINK, the 5 ms repeat action of WINKING, set at 0 s: its first run ends
//   at 10 s, then, shorter than the step's window, it runs once per step; set
//   at 20 s it ends at once and runs once per step from there.
TEST_F(ActionRunTest, ATimeWithinTheFirstStepsWindowTakesEffectAtTheNextStep) {
  const PlannedCall cases[] = {
      {"SHORT", 0.0, 0, 0.0, 10.0, {"0 T SHORT RUNNING", "10 T SHORT IDLE"}},
      {"SHORT", 20.0, 0, 0.0, 10.0, {"20 T SHORT RUNNING", "20 T SHORT IDLE"}},
      {"SHORT", 0.0, 0, 0.0, 1.0, {"0 T SHORT RUNNING", "1 T SHORT IDLE"}},
      {"SHORT", 20.0, 0, 0.0, 1.0, {"20 T SHORT RUNNING", "21 T SHORT IDLE"}},
      {"SHORT", 0.0, 3, 20.0, 10.0,
       {"0 T SHORT RUNNING", "10 T SHORT IDLE", "20 T SHORT RUNNING", "20 T SHORT IDLE", "40 T SHORT RUNNING",
        "40 T SHORT IDLE"}},
      {"D0", 0.0, 2, 0.005, 10.0, {"0 T D0 RUNNING", "0 T D0 IDLE", "10 T D0 RUNNING", "10 T D0 IDLE"}},
      {"D0", 20.0, 2, 0.005, 10.0, {"20 T D0 RUNNING", "20 T D0 IDLE", "20 T D0 RUNNING", "20 T D0 IDLE"}},
      {"SOON", 0.0, 0, 0.0, 2000.0, {"2000 T D0 RUNNING", "2000 T D0 IDLE"}},
      {"SOON", 2000.0, 0, 0.0, 2000.0, {"2000 T D0 RUNNING", "2000 T D0 IDLE"}},
      {"WINKER", 0.0, 0, 0.0, 10.0,
       {"0 T WINK RUNNING", "10 T WINK IDLE", "10 T WINK RUNNING", "20 T WINK IDLE", "20 T WINK RUNNING",
        "30 T WINK IDLE", "30 T WINK RUNNING", "40 T WINK IDLE", "40 T WINK RUNNING"}},
      {"WINKER", 20.0, 0, 0.0, 10.0,
       {"20 T WINK RUNNING", "20 T WINK IDLE", "20 T WINK RUNNING", "30 T WINK IDLE", "30 T WINK RUNNING",
        "40 T WINK IDLE", "40 T WINK RUNNING"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " at " + std::to_string(static_cast<int>(c.planned)) + " s, steps of " +
                 std::to_string(static_cast<int>(c.step)) + " s");
    startAfresh(c.label, c.planned, c.count, c.separation);
    action(10000.0, "T", "D25");
    // To 40 s, or two steps of 2,000 s.
    const double until = c.step > 100.0 ? 4000.0 : 40.0;
    initialise();
    step(0.0);
    runTo(until, c.step);
    EXPECT_EQ(TEExecutionState, TE_STATE_EXECUTING) << allLines();
    EXPECT_FALSE(logged("internal error")) << allLines();
    std::vector<std::string> lines;
    for (const std::string& line : historyOf(tracedOf(c.label)))
      if (std::stod(line) <= until) lines.push_back(line);
    EXPECT_EQ(lines, c.history);
  }
}
