#include <algorithm>

#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "tests/support/TestNames.h"

// The driver's step cycle: entries due in each step, skipped and remaining
// entries, the stop criterion, mode entries and MTL command periods.

namespace {

int endOfTimelineFired = 0;

int countTrigger(unsigned trigger, void*) {
  if (trigger == 7) ++endOfTimelineFired;
  return 0;
}

bool contains(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

}  // namespace

class DriverTest : public ExecutorFixture {
 protected:
  void SetUp() override {
    ExecutorFixture::SetUp();
    describeFixture("instruments.edf");
    endOfTimelineFired = 0;
    TEEndOfTimelinePluginId = 7;
    YRKNG_PluginAPI = countTrigger;
  }
  bool started(const char* text) const { return contains(actionChanges, text); }
  // Steps of 10 s from the start up to the run's completion at `end`, then
  // its finish and clean-up, with only their messages kept.
  void completeAt(double end) {
    step(0.0);
    runTo(end + 50.0, 10.0);
    EXPECT_EQ(now, end);
    EXPECT_EQ(TEExecutionState, TE_STATE_COMPLETED);
    logger.clear();
    TimelineExecutorFinish();
    TimelineExecutorCleanup();
  }
};

TEST_F(DriverTest, EntriesBeforeTheStartAreSkippedAndOneAtTheStartRuns) {
  action(10.0, "CAM", "TAKE");
  action(99.999, "CAM", "TAKE");
  action(100.0, "SPEC", "SCAN");
  action(150.0, "SPEC", "LAMP_ON");
  initialise(100.0);
  EXPECT_TRUE(logged("Warning: 2 timeline entries skipped at initialisation")) << allLines();
  EXPECT_TRUE(logged("Info: Entries defined before start time 1-January-2030_00:01:40")) << allLines();
  step(100.0);
  EXPECT_EQ(actionChanges, (std::vector<std::string>{"SPEC SCAN RUNNING 0"}));
  EXPECT_EQ(TEExecutionState, TE_STATE_EXECUTING);
  step(110.0);
  EXPECT_EQ(actionChanges, (std::vector<std::string>{"SPEC SCAN IDLE 0"}));
}

// An entry just after the start is not due at the first step (window 1 us)
// and must run at the second, even when the second step's window (0.1% of its
// length) reaches back over it: only entries due at the previous step are
// passed over when the time advances. The scan's 5 s count from its planned
// time: planned to end at 5.005 s, it ends in the step of 10 s that started it.
struct LateEntry {
  double entry;
  double stepLength;
  bool endsThere;
};

class SecondStepTest : public DriverTest, public ::testing::WithParamInterface<LateEntry> {};

TEST_P(SecondStepTest, EntryJustAfterTheStartRunsAtTheSecondStep) {
  action(GetParam().entry, "SPEC", "SCAN");
  initialise(0.0);
  step(0.0);
  EXPECT_TRUE(actionChanges.empty());
  step(GetParam().stepLength);
  std::vector<std::string> changes = {"SPEC SCAN RUNNING 0"};
  if (GetParam().endsThere) changes.push_back("SPEC SCAN IDLE 0");
  EXPECT_EQ(actionChanges, changes);
}

INSTANTIATE_TEST_SUITE_P(Entries, SecondStepTest,
                         ::testing::Values(LateEntry{0.0005, 1.0, false}, LateEntry{0.005, 10.0, true},
                                           LateEntry{0.5, 1.0, false}),
                         qent_test::namedBy([](const LateEntry& c) {
                           return qent_test::words("entry", c.entry, "step", c.stepLength);
                         }));

TEST_F(DriverTest, TimelineWhollyBeforeTheStartCompletesAtTheFirstStep) {
  action(10.0, "SPEC", "SCAN");
  initialise(50.0);
  EXPECT_TRUE(logged("Warning: 1 timeline entries skipped at initialisation")) << allLines();
  EXPECT_EQ(TEExecutionState, TE_STATE_INITIALISED);
  step(50.0);
  EXPECT_EQ(TEExecutionState, TE_STATE_COMPLETED);
  EXPECT_EQ(endOfTimelineFired, 1);
}

// The overrun is reported once, when the end is first reached; the run goes on
// until the action ends, and the end-of-timeline trigger fires once.
TEST_F(DriverTest, ActionsOverrunningTheTimelineAreReportedOnceAndTheRunEndsWithThem) {
  action(0.0, "CAM", "TAKE");
  action(0.0, "SPEC", "SCAN");
  initialise();
  step(0.0);
  EXPECT_EQ(conflicts, (std::vector<std::string>{
                           "SPACECRAFT OVERRUN_TIMELINE 3: Action TAKE still running after Timeline End",
                           "SPACECRAFT OVERRUN_TIMELINE 3: Action SCAN still running after Timeline End",
                       }));
  EXPECT_EQ(endOfTimelineFired, 1);
  step(5.0);
  EXPECT_TRUE(conflicts.empty());
  EXPECT_EQ(TEExecutionState, TE_STATE_EXECUTING);
  step(10.0);
  EXPECT_EQ(TEExecutionState, TE_STATE_COMPLETED);
  EXPECT_EQ(endOfTimelineFired, 1);
}

TEST_F(DriverTest, StopDateEndsTheRunAndTheRestIsReportedAtCleanup) {
  TEStopTimeDefined = 1;
  TEStopAtDateTime = refDate + 50.0;
  action(0.0, "SPEC", "SCAN");
  action(100.0, "SPEC", "SCAN");
  action(200.0, "CAM", "TAKE");
  initialise();
  completeAt(50.0);
  EXPECT_TRUE(logged("Warning: 2 timeline entries not executed at completion")) << allLines();
  EXPECT_TRUE(logged("Info: Entries defined after end time 1-January-2030_00:00:50")) << allLines();
  EXPECT_FALSE(logged("forced to stop"));
}

// Entries the run never reached are each named with their time and line: one
// inside the period (52 s, stop 55 s) after its last step (50 s at 10 s
// steps), the others after its end, which the heading names (not the last
// step).
TEST_F(DriverTest, EntriesNotReachedAreNamedWithTheirTimesAndThePeriodsEnd) {
  action(0.0, "SPEC", "SCAN");
  auto placed = [](IRTimelineEntry_s* entry, int line) {
    IRGetTimeEntry(entry)->sourceFile = IR_COPY_LABEL("plan.itl");
    IRGetTimeEntry(entry)->sourceLine = line;
  };
  placed(action(52.0, "SPEC", "LAMP_ON"), 12);
  placed(action(100.0, "SPEC", "SCAN"), 13);
  placed(modeEntry(200.0, "CAM", "SCIENCE"), 14);
  initialisePeriod(55.0, 10.0);
  completeAt(50.0);
  EXPECT_EQ(executorLines(),
            (std::vector<std::string>{
                "TimelineExecutor: Warning: 3 timeline entries not executed at completion",
                "   Info: Entries defined after end time 1-January-2030_00:00:55",
                "   Info: Experiment SPEC action LAMP_ON due at 1-January-2030_00:00:52, after the last step "
                "1-January-2030_00:00:50 (in file plan.itl at line 12)",
                "   Info: Experiment SPEC action SCAN due at 1-January-2030_00:01:40 (in file plan.itl at line 13)",
                "   Info: Experiment CAM mode SCIENCE due at 1-January-2030_00:03:20 (in file plan.itl at line 14)",
            }));
}

// A step's state is booked up to the next step, inside the period: the first
// step, at the start, books its whole step, the step at the stop date nothing,
// the last step before a stop date off the grid the part up to it. A driver
// that gives no step length books the interval since the previous step.
TEST_F(DriverTest, EachStepBooksTheIntervalUpToTheNextStepInsideThePeriod) {
  struct Case {
    double stepLength;
    double stop;
    std::vector<double> times;
    std::vector<double> booked;
  };
  const Case cases[] = {{10.0, 30.0, {0.0, 10.0, 20.0, 30.0}, {10.0, 10.0, 10.0, 0.0}},
                        {10.0, 25.0, {0.0, 10.0, 20.0}, {10.0, 10.0, 5.0}},
                        {0.0, 30.0, {0.0, 10.0, 20.0, 30.0}, {0.0, 10.0, 10.0, 10.0}}};
  action(100.0, "SPEC", "SCAN");
  for (const Case& c : cases) {
    TEStopTimeDefined = 1;
    TEStopAtDateTime = refDate + c.stop;
    initialise();
    TEStepLength = c.stepLength;
    std::vector<double> booked;
    for (double t : c.times) {
      step(t);
      booked.push_back(TEBookingTime);
    }
    EXPECT_EQ(booked, c.booked) << "step length " << c.stepLength << ", stop " << c.stop;
    TimelineExecutorCleanup();
    // The next run's driver gives its own.
    EXPECT_EQ(TEStepLength, 0.0);
  }
}

// The period's end is checked at its last step whatever the step length:
// at the stop date itself when it lies on the grid of steps, else at the last
// step before it (stop 25 s in steps of 10 s: the step of 20 s, the next one,
// 30 s, lying past the end). An action overruns when it would still run at
// the stop date: POWER_UP 20 s, TAKE 10 s, TOGGLE 30 s, SCAN 5 s. An entry
// off the grid starts at the next step and ends at the first step at or after
// its planned end; the verdict is that planned end, the entry's time plus the
// duration; for an action that runs others, the latest planned end of its calls.
struct PeriodEnd {
  double stop;
  double entry;
  const char* experiment;
  const char* action;
  double lastStep;
  bool overrun;  // reported at the last step, and forced to stop at the end
};

class PeriodEndTest : public DriverTest, public ::testing::WithParamInterface<PeriodEnd> {};

TEST_P(PeriodEndTest, ThePeriodsEndIsCheckedAtItsLastStepOnTheGridOrOff) {
  const PeriodEnd& c = GetParam();
  action(c.entry, c.experiment, c.action);
  initialisePeriod(c.stop, 10.0);
  std::vector<std::string> overruns;
  for (double t = 0.0; t <= c.lastStep; t += 10.0) {
    step(t);
    // Before the last step the end is not reached.
    if (t < c.lastStep) {
      EXPECT_EQ(endOfTimelineFired, 0) << "at " << t << " s";
    }
    for (const std::string& conflict : conflicts) overruns.push_back(std::to_string(int(t)) + " " + conflict);
  }
  const std::string expected = std::to_string(int(c.lastStep)) + " SPACECRAFT OVERRUN_TIMELINE 3: Action " +
                               c.action + " still running after Timeline End";
  EXPECT_EQ(overruns, c.overrun ? std::vector<std::string>{expected} : std::vector<std::string>{});
  EXPECT_EQ(endOfTimelineFired, 1);
  EXPECT_EQ(TEExecutionState, c.overrun ? TE_STATE_EXECUTING : TE_STATE_COMPLETED);
  logger.clear();
  TimelineExecutorFinish();
  TimelineExecutorCleanup();
  EXPECT_EQ(logged("forced to stop"), c.overrun) << allLines();
}

INSTANTIATE_TEST_SUITE_P(Ends, PeriodEndTest,
                         ::testing::Values(PeriodEnd{25.0, 10.0, "CAM", "POWER_UP", 20.0, true},  // ends at 30 s
                                           PeriodEnd{25.0, 0.0, "CAM", "TOGGLE", 20.0, true},     // ends at 30 s
                                           PeriodEnd{25.0, 20.0, "CAM", "TAKE", 20.0, true},      // ends at 30 s
                                           PeriodEnd{25.0, 20.0, "SPEC", "SCAN", 20.0, false},    // at the stop
                                           PeriodEnd{25.0, 10.0, "CAM", "TAKE", 20.0, false},     // at 20 s
                                           PeriodEnd{30.0, 10.0, "CAM", "POWER_UP", 30.0, false}, // at the stop
                                           PeriodEnd{30.0, 20.0, "CAM", "POWER_UP", 30.0, true},  // at 40 s
                                           PeriodEnd{45.0, 0.0, "CAM", "SERIES", 40.0, true},     // at 50 s
                                           // Started at 20 s, planned to 32 s, run to 40 s.
                                           PeriodEnd{35.0, 12.0, "CAM", "POWER_UP", 30.0, false},
                                           // Started at 20 s, planned to 36 s.
                                           PeriodEnd{35.0, 16.0, "CAM", "POWER_UP", 30.0, true},
                                           // Started at the stop, 30 s, and ended there: planned to 27 s.
                                           PeriodEnd{30.0, 22.0, "SPEC", "SCAN", 30.0, false},
                                           // An action that runs others, by its calls' planned ends:
                                           // SERIES takes images of 10 s at 0, 20 and 40 s after
                                           // its time. At 0 s planned to 50 s, at the stop.
                                           PeriodEnd{50.0, 0.0, "CAM", "SERIES", 50.0, false},
                                           // At 3 s it starts at 10 s, its images at 30 and 50 s
                                           // (planned 23 and 43 s), simulated to 60 s, planned to 53 s.
                                           PeriodEnd{55.0, 3.0, "CAM", "SERIES", 50.0, false},
                                           // At 6 s planned to 56 s.
                                           PeriodEnd{55.0, 6.0, "CAM", "SERIES", 50.0, true}),
                         qent_test::namedBy([](const PeriodEnd& c) {
                           return qent_test::words(c.action, "at", c.entry, "stop", c.stop);
                         }));

TEST_F(DriverTest, CleanupStopsActionsStillRunning) {
  action(0.0, "CAM", "POWER_UP");
  action(100.0, "SPEC", "SCAN");
  initialise();
  step(0.0);
  step(5.0);
  logger.clear();
  TimelineExecutorCleanup();
  EXPECT_TRUE(logged("Warning: 1 timeline entries not executed at completion")) << allLines();
  EXPECT_TRUE(logged("Warning: Action still running at timeline completion")) << allLines();
  EXPECT_TRUE(logged("Info: Experiment CAM action POWER_UP forced to stop")) << allLines();
  EXPECT_EQ(TEExecutionState, TE_STATE_NOT_INITIALISED);
}

class ModeEntryTest : public DriverTest, public ::testing::WithParamInterface<int> {};

TEST_P(ModeEntryTest, ModeEntriesAreRefusedUnderModuleStateDetail) {
  const bool refused = GetParam() != 0;
  modeEntry(0.0, "CAM", "SCIENCE");
  action(100.0, "SPEC", "SCAN");
  initialise();
  CRDetailLevel = GetParam();
  step(0.0);
  EXPECT_EQ(modeChanges, refused ? std::vector<std::string>{} : std::vector<std::string>{"CAM IDLE->SCIENCE 0"});
  EXPECT_EQ(logged("Warning: Update of experiment CAM to mode SCIENCE ignored"), refused) << allLines();
  EXPECT_EQ(logged("Info: Mode updates only allowed in mode detail level"), refused);
}

// The ignored mode entry names its line, the one the planner has to change,
// and the next line says why.
TEST_F(DriverTest, AnIgnoredModeEntryNamesItsFileAndLine) {
  IRTimelineEntry_s* entry = modeEntry(0.0, "CAM", "SCIENCE");
  IRGetTimeEntry(entry)->sourceFile = IR_COPY_LABEL("plan.itl");
  IRGetTimeEntry(entry)->sourceLine = 9;
  action(100.0, "SPEC", "SCAN");
  initialise();
  step(0.0);
  EXPECT_EQ(modeChanges, std::vector<std::string>{});
  EXPECT_EQ(executorLines(),
            (std::vector<std::string>{
                "TimelineExecutor: Warning: Update of experiment CAM to mode SCIENCE ignored (in file plan.itl at line 9)",
                "   Info: Mode updates only allowed in mode detail level"}));
}

INSTANTIATE_TEST_SUITE_P(DetailLevels, ModeEntryTest, ::testing::Values(0, 1),
                         qent_test::namedBy([](int level) { return qent_test::words("detail level", level); }));

class ModeOfActionTest : public DriverTest, public ::testing::WithParamInterface<int> {};

TEST_P(ModeOfActionTest, ActionOfAnotherModeIsAConflictButStarts) {
  CRIngoreInvalidModes = GetParam();
  action(0.0, "CAM", "TAKE", {}, "SCIENCE");
  action(100.0, "SPEC", "SCAN");
  initialise();
  step(0.0);
  std::vector<std::string> modeConflicts;
  for (const std::string& line : conflicts)
    if (line.find("EXPERIMENT_MODE") != std::string::npos) modeConflicts.push_back(line);
  const std::string expected = "CAM EXPERIMENT_MODE 2: Invalid mode SCIENCE (current IDLE) for action TAKE";
  EXPECT_EQ(modeConflicts, GetParam() != 0 ? std::vector<std::string>{} : std::vector<std::string>{expected});
  EXPECT_TRUE(started("CAM TAKE RUNNING"));
}

INSTANTIATE_TEST_SUITE_P(Ignoring, ModeOfActionTest, ::testing::Values(0, 1), qent_test::namedBy([](int ignoring) {
                           return std::string(ignoring != 0 ? "InvalidModesIgnored" : "InvalidModesReported");
                         }));

// Two MTL periods of at most 2 commands; each COMMAND start is one MTL command.
class MTLTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    // The periods begin between steps, so that no date rounding decides the step.
    write("mtl.dat", "2029-365T23:59:00Z 2\n2030-001T00:00:55Z 3\n2030-001T00:01:55Z 5\n");
    configure("Resource: MAX_MTL_SIZE \"mtl.dat\"\n");
    for (double t : {0.0, 10.0, 20.0}) action(t, "SPEC", "SCAN");
    action(30.0, "CAM", "TAKE");
    action(70.0, "SPEC", "SCAN");
    action(200.0, "SPEC", "SCAN");
  }
  std::vector<std::string> mtlConflicts() const {
    std::vector<std::string> found;
    for (const std::string& line : conflicts)
      if (line.find("MTL") != std::string::npos) found.push_back(line);
    return found;
  }
};

TEST_F(MTLTest, EachPeriodIsCheckedWhenTheNextBegins) {
  setting(MTL_USES_REDUNDANCY, false);
  initialise();
  step(0.0);
  runTo(50.0, 10.0);
  EXPECT_EQ(TETimelineGetMTLCmdsPeriod(-1), 4u);
  EXPECT_EQ(TETimelineGetMTLCmdsPeriod(TEGetExperimentID("SPEC")), 3u);
  EXPECT_EQ(TETimelineGetMTLCmdsPeriod(TENrOfExperiments), 0u);
  step(60.0);
  EXPECT_EQ(mtlConflicts(),
            (std::vector<std::string>{"SPACECRAFT MAX_MTL_COMMANDS 3: Exceeded maximum 2 MTL commands (actual 4)"}));
  EXPECT_EQ(TEReportMTLResources, 1);
  EXPECT_EQ(TEMTLResourcesNrOfCmds, 4u);
  step(70.0);
  step(120.0);
  EXPECT_TRUE(mtlConflicts().empty());  // one command in the second period
  EXPECT_EQ(TETimelineGetMTLCmdsTotal(-1), 5u);
  EXPECT_EQ(TETimelineGetMTLCmdsTotal(TEGetExperimentID("CAM")), 1u);
}

// With redundancy a period is checked only when the next one begins, alone and
// together with the commands of the new period.
TEST_F(MTLTest, RedundantPeriodsAreCheckedTogetherWithTheNextOne) {
  setting(MTL_USES_REDUNDANCY, true);
  initialise();
  step(0.0);
  runTo(60.0, 10.0);
  EXPECT_TRUE(mtlConflicts().empty()) << conflicts.size();
  step(120.0);
  EXPECT_EQ(mtlConflicts(),
            (std::vector<std::string>{"SPACECRAFT MAX_MTL_COMMANDS 3: Exceeded maximum 2 MTL commands (actual 4)"}));
}
