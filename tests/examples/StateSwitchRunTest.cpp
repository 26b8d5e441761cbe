// A plan of forty minutes (01-Mar-2031 00:00:00 to 00:40:00 over the demo's
// attitude) whose instrument SW switches its module M between two states,
// each with its own repeat action, at times between the steps:
// - M starts in A (`Init_MS: SW M A`), whose repeat action APULSE lasts 61 s
//   and puts 1,000 bytes into the store SW at each normal end: runs planned
//   from 61 k s, back to back.
// - GO_B at 00:10:07 (607 s) enters B, whose repeat action BPULSE lasts 53 s
//   and puts 3,000 bytes at each normal end: its runs are due at
//   607 + 53 k s, each starting at the first step at or after that time.
// - GO_A at 00:25:20 (1,520 s) enters A again: APULSE's runs are due at
//   1,520 + 61 k s.
// A run cut by a switch or by the period's end books nothing. So A's run
// planned from 549 s to 610 s, cut at 607 s, books nothing and the run due at
// 610 s never starts, although at 30, 45, 17 and 11 s steps both times fall
// into the step of the switch; B books the 17 runs that end by 1,520 s (its
// 18th, due at 1,508 s, is cut), 51,000 bytes; A books 9 runs before the
// first switch and 14 after the second (ends 1,581 s to 2,374 s).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/api/qent_api.h"
#include "tests/examples/PlanRun.h"
#include "tests/support/RunReadings.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;

namespace {

const char* const kSwitchDescription = R"(Nr_of_experiments: 2

Experiment: SSMM "Mass memory"
  Nr_of_data_stores: 1
  Data_store: SW 500 [Mbytes] 1000 [bytes] 5 2

Experiment: SW "Switched between two pulsing states"
  Dataflow: TO SSMM
  Nr_of_modules: 1
  Module: M "Module"
    Nr_of_module_states: 2
    Module_state: A "Slow pulses"
      Repeat_action: APULSE
    Module_state: B "Fast pulses"
      Repeat_action: BPULSE
  Nr_of_actions: 4
  Action: APULSE "A pulse of A"
    Action_type: MODELLING
    Duration: 61
    Power_increase: 0.5 [W]
    Data_volume: 1000 [bytes]
  Action: BPULSE "A pulse of B"
    Action_type: MODELLING
    Duration: 53
    Power_increase: 0.25 [W]
    Data_volume: 3000 [bytes]
  Action: GO_A "Enter A"
    Action_type: MODELLING
    Update_at_start: MS M A
  Action: GO_B "Enter B"
    Action_type: MODELLING
    Update_at_start: MS M B
)";

const char* const kSwitchPlan = R"(Version: 1
Ref_date: 01-Mar-2031
Start_time: 00:00:00
End_time: 00:40:00

Init_MS: SW M A

00:10:07 SW * GO_B
00:25:20 SW * GO_A
)";

const char* const kSwitchEvents = R"(Ref_date: 01-Mar-2031
Start_time: 00:00:00
End_time: 00:40:00
00:30:00   PENUMBRA_START
)";

std::string switchSession(int step) {
  return qent_plan::planSession(step, "state-switches", R"(
      {"type": "QENT", "overlayId": "DS_MEMORY", "parameter1": "SSMM", "parameter2": "SW", "label": "stored"})");
}

class StateSwitchRun : public qent_plan::PlanRunSuite {
 protected:
  static void SetUpTestSuite() { writeKernels("2031-03-01T00:40:00"); }

  void prepare(int step) {
    const std::string configuration = qent_plan::demoConfigurationWith("ACTION_CHANGES MS_CHANGES");
    ASSERT_FALSE(configuration.empty());
    preparePlanRun({kSwitchDescription, kSwitchPlan, kSwitchEvents, configuration}, switchSession(step));
  }
};

// The times of the report's lines "... action NAME source REPEATING changed
// to RUNNING", seconds after 00:00:00.
std::vector<double> runStarts(const fs::path& report, const std::string& action) {
  std::vector<double> starts;
  const std::string text = "   Experiment SW action " + action + " source REPEATING changed to RUNNING at call level 0";
  for (const std::string& line : qent_test::splitLines(qent_test::readText(report.string()))) {
    if (line.size() < 20 || line.compare(20, std::string::npos, text) != 0) continue;
    // "01-Mar-2031_00:10:30"
    starts.push_back(3600.0 * std::stoi(line.substr(12, 2)) + 60.0 * std::stoi(line.substr(15, 2)) +
                     std::stoi(line.substr(18, 2)));
  }
  return starts;
}

// By hand: the first step at or after each planned start `first + k x length`
// up to `last` (a planned time on the grid is its own step).
std::vector<double> stepsOf(double first, double length, double last, int step) {
  std::vector<double> steps;
  for (double due = first; due <= last; due += length) steps.push_back(std::ceil(due / step) * step);
  return steps;
}

// The pack's row of the period's last step: its time (seconds after 00:00:00)
// and what the store holds (MBytes), read with the pack's outside reader.
struct LastRow {
  double seconds = -1.0;
  double stored = 0.0;
};

LastRow lastRow(const fs::path& root) {
  qent_test::RunReadings run;
  run.readPack((root / "output/plan.csv").string());
  LastRow last;
  for (const auto& [time, row] : run.packRows()) {
    if (time.rfind("2031-03-01", 0) != 0 || qent_plan::rowSeconds(time) < last.seconds) continue;
    last.seconds = qent_plan::rowSeconds(time);
    last.stored = std::stod(row.at("stored"));
  }
  return last;
}

// The steps sizes of the planner's runs.
const int kSwitchSteps[] = {30, 45, 17, 11, 7, 4};

TEST_F(StateSwitchRun, AStateEnteredBetweenStepsCountsItsRunsFromThePlannedSwitch) {
  // At 30 s, by hand from 607 + 53 k: 00:10:30, 00:11:00, 00:12:00, 00:13:00,
  // ... 00:24:00, 00:25:30 (the 18th, due at 1,508 s, cut at 1,520 s).
  const std::vector<double> atThirty{630,  660,  720,  780,  840,  900,  930,  990,  1050,
                                     1110, 1140, 1200, 1260, 1320, 1350, 1410, 1470, 1530};
  EXPECT_EQ(stepsOf(607.0, 53.0, 1520.0, 30), atThirty);
  for (const int step : kSwitchSteps) {
    SCOPED_TRACE(std::to_string(step) + " s steps");
    prepare(step);
    ASSERT_EQ(qent_execute(root.string().c_str(), (root / "session.json").string().c_str()), 0);
    const std::vector<double> starts = runStarts(root / "output/yrk/action_changes.out", "BPULSE");
    const std::vector<double> expected = stepsOf(607.0, 53.0, 1520.0, step);
    ASSERT_EQ(starts.size(), 18u);
    // The first, a middle and the last run, then all of them.
    EXPECT_EQ(starts.front(), expected.front());
    EXPECT_EQ(starts[9], expected[9]);
    EXPECT_EQ(starts.back(), expected.back());
    EXPECT_EQ(starts, expected);
    // A's runs from the start (the first at 00:00:00), up to the one that
    // ends at 549 s, then from the switch back at 1,520 s: the run due at
    // 610 s, after the plan left A at 607 s, never starts.
    std::vector<double> aStarts = stepsOf(0.0, 61.0, 549.0, step);
    for (const double s : stepsOf(1520.0, 61.0, 2400.0, step)) aStarts.push_back(s);
    EXPECT_EQ(runStarts(root / "output/yrk/action_changes.out", "APULSE"), aStarts);
  }
}

TEST_F(StateSwitchRun, ARunCutByASwitchOrByThePeriodsEndBooksNothing) {
  // A: 9 runs end by 607 s (61 s to 549 s) and 14 after 1,520 s (1,581 s to
  // 2,374 s), 1,000 bytes each; B: 17 runs end by 1,520 s (660 s to 1,508 s),
  // 3,000 bytes each.
  const double bytes = 23 * 1000.0 + 17 * 3000.0;
  for (const int step : kSwitchSteps) {
    SCOPED_TRACE(std::to_string(step) + " s steps");
    prepare(step);
    ASSERT_EQ(qent_execute(root.string().c_str(), (root / "session.json").string().c_str()), 0);
    // The period's last step: 00:40:00, or the last before it off the grid.
    const LastRow last = lastRow(root);
    EXPECT_EQ(last.seconds, std::floor(2400.0 / step) * step);
    EXPECT_NEAR(last.stored * 1048576.0, bytes, 1.1);  // the pack rounds to 1e-6 MB
  }
}

// A state entered at 00:00:59 whose repeat action PULSE lasts 60 s and stores
// 1,000 bytes at each normal end: its runs end at 59 + 60 k s, the 39th at
// 2,399 s, one second before the period's end. What a run planned to end
// inside the period stores does not depend on the step: at 30 and 4 s the
// step of 2,400 s ends the 39th run; at 45, 17, 11 and 7 s the period's last
// steps are 2,385, 2,397, 2,398 and 2,394 s, before its end, and that step,
// which books up to the end, stores its volume. So does BURST, called at
// 00:39:00, whose one call SHOT lasts 59 s: both are planned to end at 2,399 s
// and store 500 and 250 bytes. By hand 39 x 1,000 + 750 = 39,750 bytes in the
// last row at every step (the fault this guards against stores 38,000 at 45,
// 17, 11 and 7 s).
const char* const kLastRunDescription = R"(Nr_of_experiments: 2

Experiment: SSMM "Mass memory"
  Nr_of_data_stores: 1
  Data_store: SW 500 [Mbytes] 1000 [bytes] 5 2

Experiment: SW "Pulsing to the period's end"
  Dataflow: TO SSMM
  Nr_of_modules: 1
  Module: M "Module"
    Nr_of_module_states: 2
    Module_state: IDLE "Quiet"
    Module_state: P "Pulsing"
      Repeat_action: PULSE
  Nr_of_actions: 4
  Action: PULSE "A pulse"
    Action_type: MODELLING
    Duration: 60
    Data_volume: 1000 [bytes]
  Action: GO_P "Enter P"
    Action_type: MODELLING
    Update_at_start: MS M P
  Action: BURST "Runs a shot"
    Action_type: MODELLING
    Run_actions: 00:00:00 SHOT
    Data_volume: 500 [bytes]
  Action: SHOT "A shot of 59 s"
    Action_type: MODELLING
    Duration: 59
    Data_volume: 250 [bytes]
)";

const char* const kLastRunPlan = R"(Version: 1
Ref_date: 01-Mar-2031
Start_time: 00:00:00
End_time: 00:40:00

Init_MS: SW M IDLE

00:00:59 SW * GO_P
00:39:00 SW * BURST
)";

TEST_F(StateSwitchRun, ARunPlannedToEndInsideThePeriodStoresTheSameAtEveryStep) {
  const struct {
    int step;
    double lastStep;  // seconds
    double bytes;
  } cases[] = {{30, 2400, 39750}, {45, 2385, 39750}, {17, 2397, 39750},
               {11, 2398, 39750}, {7, 2394, 39750},  {4, 2400, 39750}};
  const std::string configuration = qent_plan::demoConfigurationWith("ACTION_CHANGES");
  ASSERT_FALSE(configuration.empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.step) + " s steps");
    preparePlanRun({kLastRunDescription, kLastRunPlan, kSwitchEvents, configuration}, switchSession(c.step));
    ASSERT_EQ(qent_execute(root.string().c_str(), (root / "session.json").string().c_str()), 0);
    const LastRow last = lastRow(root);
    EXPECT_EQ(last.seconds, c.lastStep);
    EXPECT_NEAR(last.stored * 1048576.0, c.bytes, 1.1);  // the pack rounds to 1e-6 MB
    // The 39th run starts at the first step at or after 2,339 s in every case;
    // a 40th, due at 2,399 s, starts only at a step of 2,400 s.
    const std::vector<double> starts = runStarts(root / "output/yrk/action_changes.out", "PULSE");
    ASSERT_EQ(starts.size(), c.lastStep == 2400 ? 40u : 39u);
    EXPECT_EQ(starts[38], std::ceil(2339.0 / c.step) * c.step);
  }
}

// The reports' headers and the log's start name one version of the engine,
// the one the library answers.
TEST_F(StateSwitchRun, TheReportsAndTheLogNameTheVersionTheLibraryAnswers) {
  prepare(30);
  ASSERT_EQ(qent_execute(root.string().c_str(), (root / "session.json").string().c_str()), 0);
  char* answered = qent_getYrkVersion();
  ASSERT_NE(answered, nullptr);
  const std::string version = answered;
  std::free(answered);
  EXPECT_EQ(version, "9.3.29_487dc46");
  for (const char* report : {"MS_changes.out", "action_changes.out"}) {
    const std::vector<std::string> lines =
        qent_test::splitLines(qent_test::readText((root / "output/yrk" / report).string()));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "# YRK Version:     " + version), lines.end()) << report;
  }
  qent_test::RunReadings run;
  run.readLog((root / "output/log.json").string());
  bool logged = false;
  for (const auto& record : run.log()) logged = logged || record.at("text") == "YRK Version  " + version;
  EXPECT_TRUE(logged);
}

}  // namespace
