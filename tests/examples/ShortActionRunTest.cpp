// A plan of an hour (01-Mar-2031 00:00:00 to 01:00:00 over the demo's
// attitude) whose flashes last 50 ms, shorter than 0.1 % of most of its step
// sizes, run one-shot at 30, 60, 120 and 300 s steps from 00:00:00:
// - FIRST flashes (100 W, 1,024 bytes into its store at the end) at 00:00:00
//   and at 00:30:00; REP flashes three times 600 s apart from 00:00:00.
// - A flash ends at the first step at or after its planned end, within a step's
//   window: 1e-6 s at the first step, 0.1 % of the step after it (30 ms at
//   30 s, 60 ms at 60 s). So the flashes at 00:00:00 end at the second step
//   and hold the first (100 W in its row); a later flash ends within the step
//   it starts at, holding none (0 W), at 60, 120 and 300 s; at 30 s (window
//   30 ms) it ends at the next step and holds its own.
// - A flash's 1,024 bytes reach the store at the step where it ends: at a row
//   of time t the store holds 1,024 bytes for every flash ended by t.
// - WINKS's initial mode sets WINKING, whose repeat action WINK is a 50 ms
//   wink (below).
// Before, the flashes at 00:00:00 stopped the run at the next step with
// "An internal error [code 3047] has occurred", naming no file or line.
#include <cmath>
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

constexpr double kEnd = 3600.0;  // 01-Mar-2031 01:00:00
constexpr double kBytesPerMByte = 1048576.0;

const char* const kDescription = R"(Nr_of_experiments: 4

Experiment: SSMM "Mass memory"
  Nr_of_data_stores: 3
  Data_store: FIRST 500 [Mbytes] 1024 [bytes] 5 2
  Data_store: REP 500 [Mbytes] 1024 [bytes] 5 3
  Data_store: WINKS 500 [Mbytes] 1024 [bytes] 5 4

Experiment: FIRST "Flashes from the timeline"
  Dataflow: TO SSMM
  Nr_of_actions: 1
  Action: FLASH "One flash"
    Action_type: MODELLING
    Duration: 0.05
    Power_increase: 100 [W]
    Data_volume: 1024 [bytes]

Experiment: REP "Repeated flashes"
  Dataflow: TO SSMM
  Nr_of_actions: 1
  Action: RFLASH "One flash"
    Action_type: MODELLING
    Duration: 0.05
    Power_increase: 100 [W]
    Data_volume: 1024 [bytes]

Experiment: WINKS "Winks while WINKING"
  Dataflow: TO SSMM
  Nr_of_modules: 1
  Module: M "Module"
    Nr_of_module_states: 2
    Module_state: AOFF "Off"
    Module_state: WINKING "Winking"
      Repeat_action: WINK
  Nr_of_modes: 2
  Mode: AOFF "Off"
    Module_states: M AOFF
  Mode: WINKING "Winking"
    Module_states: M WINKING
  Nr_of_actions: 1
  Action: WINK "One wink"
    Action_type: MODELLING
    Duration: 0.05
    Power_increase: 0.25 [W]
    Data_volume: 1024 [bytes]
)";

const char* const kPlan = R"(Version: 1
Ref_date: 01-Mar-2031
Start_time: 00:00:00
End_time: 01:00:00

Init_mode: WINKS WINKING

00:00:00 FIRST * FLASH
00:00:00 REP * RFLASH(REPEAT=3 SEPARATION=00:10:00)
00:30:00 FIRST * FLASH
)";

const char* const kEvents = R"(Ref_date: 01-Mar-2031
Start_time: 00:00:00
End_time: 01:00:00
00:50:00   PENUMBRA_START
00:52:00   UMBRA_START
)";

std::string session(int step) {
  return qent_plan::planSession(step, "short-actions", R"(
      {"type": "QENT", "overlayId": "EXP_POWER", "parameter1": "FIRST", "label": "FIRST"},
      {"type": "QENT", "overlayId": "EXP_POWER", "parameter1": "REP", "label": "REP"},
      {"type": "QENT", "overlayId": "DS_MEMORY", "parameter1": "SSMM", "parameter2": "FIRST", "label": "first"},
      {"type": "QENT", "overlayId": "DS_MEMORY", "parameter1": "SSMM", "parameter2": "REP", "label": "repeats"},
      {"type": "QENT", "overlayId": "EXP_POWER", "parameter1": "WINKS", "label": "WINKS"},
      {"type": "QENT", "overlayId": "DS_MEMORY", "parameter1": "SSMM", "parameter2": "WINKS", "label": "winks"})");
}

// By hand: the step a 50 ms flash planned at `start` (on the grid) ends at.
double endStep(double start, int step) {
  const double window = start == 0.0 ? 1e-6 : 0.001 * step;
  return 0.05 < window ? start : start + step;
}

struct Flashes {
  std::vector<double> starts;
  // The power at the row of time t and the bytes stored by the end of its step.
  double power(double t, int step) const {
    double watts = 0.0;
    for (const double start : starts)
      if (t >= start && t < endStep(start, step)) watts += 100.0;
    return watts;
  }
  double megabytes(double t, int step) const {
    double bytes = 0.0;
    for (const double start : starts)
      if (endStep(start, step) <= t) bytes += 1024.0;
    return bytes / kBytesPerMByte;
  }
};

class ShortActionRun : public qent_plan::PlanRunSuite {
 protected:
  static void SetUpTestSuite() { writeKernels("2031-03-01T01:00:00"); }

  void prepare(int step) { preparePlanRun({kDescription, kPlan, kEvents, ""}, session(step)); }
};

TEST_F(ShortActionRun, AFlashShorterThanTheStepsWindowEndsAtItsStepAndTheRunGoesOn) {
  const Flashes first{{0.0, 1800.0}};
  const Flashes repeats{{0.0, 600.0, 1200.0}};
  for (const int step : {30, 60, 120, 300}) {
    SCOPED_TRACE(std::to_string(step) + " s steps");
    prepare(step);
    ASSERT_EQ(qent_execute(root.string().c_str(), (root / "session.json").string().c_str()), 0);
    qent_test::RunReadings run;
    run.readPack((root / "output/plan.csv").string());
    run.readLog((root / "output/log.json").string());
    for (const auto& record : run.log())
      EXPECT_EQ(record.at("text").get<std::string>().find("internal error"), std::string::npos) << record.dump();
    int rows = 0;
    int wrong = 0;
    for (const auto& [time, row] : run.packRows()) {
      if (time.rfind("2031-03-01", 0) != 0) continue;
      const double t = qent_plan::rowSeconds(time);
      ++rows;
      const struct {
        const char* column;
        double value;
        double tolerance;  // the pack rounds to six decimals
      } expected[] = {{"FIRST", first.power(t, step), 0.0},
                      {"REP", repeats.power(t, step), 0.0},
                      {"first", first.megabytes(t, step), 1.0001e-6},
                      {"repeats", repeats.megabytes(t, step), 1.0001e-6}};
      for (const auto& e : expected)
        if (std::fabs(std::stod(row.at(e.column)) - e.value) > e.tolerance && ++wrong <= 10)
          ADD_FAILURE() << e.column << " at " << time << ": " << row.at(e.column) << ", by hand " << e.value;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(rows, static_cast<int>(kEnd) / step + 1);
  }
}

}  // namespace

// WINK, the 50 ms repeat action of the state WINKING that the initial mode
// sets, starts at the initialisation, at 00:00:00. Within the first step's
// window (1e-6 s) it does not end there: its first run ends at the second
// step; then, shorter than the window of 0.1 % of the step, it ends and starts
// again once at every step. So at the row of time t the store holds 1,024
// bytes for each step after the first up to t, t / step runs, and WINKS draws
// 0.25 W at every row. Before, the second step stopped the run with "An
// internal error [code 3047] has occurred".
TEST_F(ShortActionRun, AVeryShortRepeatActionSetAtTheStartRunsOnceAStepFromTheSecond) {
  for (const int step : {60, 120, 300}) {
    SCOPED_TRACE(std::to_string(step) + " s steps");
    prepare(step);
    ASSERT_EQ(qent_execute(root.string().c_str(), (root / "session.json").string().c_str()), 0);
    qent_test::RunReadings run;
    run.readPack((root / "output/plan.csv").string());
    int wrong = 0;
    for (const auto& [time, row] : run.packRows()) {
      if (time.rfind("2031-03-01", 0) != 0) continue;
      const double t = qent_plan::rowSeconds(time);
      const double megabytes = 1024.0 * (t / step) / kBytesPerMByte;
      if (std::fabs(std::stod(row.at("winks")) - megabytes) > 1.0001e-6 && ++wrong <= 10)
        ADD_FAILURE() << "winks at " << time << ": " << row.at("winks") << ", by hand " << megabytes;
      if (std::stod(row.at("WINKS")) != 0.25 && ++wrong <= 10)
        ADD_FAILURE() << "WINKS at " << time << ": " << row.at("WINKS") << ", by hand 0.25";
    }
    EXPECT_EQ(wrong, 0);
  }
}
