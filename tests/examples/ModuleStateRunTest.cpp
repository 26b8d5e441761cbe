// A plan of two hours (01-Mar-2031 00:00:00 to 02:00:00 over the demo's
// attitude) whose instruments pulse through the repeat actions of their
// module states, run one-shot at 30, 45, 60 and 90 s steps from 00:00:00:
// - PUL: states AOFF and HIGH, modes AOFF and HIGH, each setting its state;
//   without an initial mode it would start in AOFF (sorted first), its
//   `Init_mode: PUL HIGH` sets HIGH, whose repeat action PULSE (37 s,
//   0.25 W, 1,024 bytes into the store PUL at each end) starts at 00:00:00.
//   Run k (from 0) is planned from 37 k to 37 (k + 1) s, back to back, and
//   ends at the first step at or after its planned end: at 45 s the 12th
//   run, planned at 444 s, starts at 450 s, and at 60 and 90 s two or three
//   runs end within one step. A run's volume goes into the store at the step
//   where it ends, so at a row of time t the store holds 1,024 bytes for
//   every run whose planned end lies at or before t, at most the 194 runs
//   that end by 7,178 s (from the step that each run started at instead, at
//   45 s the store would hold 81 runs' bytes at 01:00:00, not 97).
// - REP runs the same 37 s pulse as a repeated timeline call, 194 runs 37 s
//   apart from 00:00:00: its store holds the same at every row.
// - HOF: states OFF and HIGH (its repeat action HPULSE, 0.25 W), modes OFF
//   and HIGH, each listed first in the file; it would start in HIGH (sorted
//   first) but its `Init_mode: HOF OFF` sets OFF, which stops HPULSE at the
//   start: 0 W and no data at every row.
// - The final states restate every mode and module state other than the one
//   sorted first, the one a plan without initial states starts in: PUL's
//   HIGH, and HOF's OFF although the file lists it first.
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

constexpr double kStateRunEnd = 7200.0;  // 01-Mar-2031 02:00:00
constexpr double kLength = 37.0;
constexpr int kRepetitions = 194;  // 194 x 37 = 7,178 s
constexpr double kStateRunBytesPerMByte = 1048576.0;
constexpr double kStateRunPackRounding = 1.0001e-6;

const char* const kStateRunDescription = R"(Nr_of_experiments: 4

Experiment: SSMM "Mass memory"
  Nr_of_data_stores: 2
  Data_store: PUL 500 [Mbytes] 1024 [bytes] 5 2
  Data_store: REP 500 [Mbytes] 1024 [bytes] 5 3

Experiment: PUL "Pulses while HIGH"
  Dataflow: TO SSMM
  Nr_of_modules: 1
  Module: M "Module"
    Nr_of_module_states: 2
    Module_state: AOFF "Off"
    Module_state: HIGH "Pulsing"
      Repeat_action: PULSE
  Nr_of_modes: 2
  Mode: AOFF "Off"
    Module_states: M AOFF
  Mode: HIGH "Pulsing"
    Module_states: M HIGH
  Nr_of_actions: 1
  Action: PULSE "One pulse"
    Action_type: MODELLING
    Duration: 37
    Power_increase: 0.25 [W]
    Data_volume: 1024 [bytes]

Experiment: REP "Pulses from the timeline"
  Dataflow: TO SSMM
  Nr_of_actions: 1
  Action: RPULSE "One pulse"
    Action_type: MODELLING
    Duration: 37
    Power_increase: 0.25 [W]
    Data_volume: 1024 [bytes]

Experiment: HOF "Pulses while HIGH, set OFF at the start"
  Nr_of_modules: 1
  Module: M "Module"
    Nr_of_module_states: 2
    Module_state: OFF "Off"
    Module_state: HIGH "Pulsing"
      Repeat_action: HPULSE
  Nr_of_modes: 2
  Mode: OFF "Off"
    Module_states: M OFF
  Mode: HIGH "Pulsing"
    Module_states: M HIGH
  Nr_of_actions: 2
  Action: HPULSE "One pulse"
    Action_type: MODELLING
    Duration: 37
    Power_increase: 0.25 [W]
  Action: HNOTE "Nothing"
    Action_type: MODELLING
)";

const char* const kStateRunPlan = R"(Version: 1
Ref_date: 01-Mar-2031
Start_time: 00:00:00
End_time: 02:00:00

Init_mode: PUL HIGH
Init_mode: HOF OFF

00:00:00 REP * RPULSE(REPEAT=194 SEPARATION=00:00:37)
01:59:00 HOF * HNOTE
)";

const char* const kStateRunEvents = R"(Ref_date: 01-Mar-2031
Start_time: 00:00:00
End_time: 02:00:00
00:50:00   PENUMBRA_START
00:52:00   UMBRA_START
01:28:00   UMBRA_END
01:30:00   PENUMBRA_END
)";

std::string stateRunSession(int step) {
  return qent_plan::planSession(step, "module-states", R"(
      {"type": "QENT", "overlayId": "EXP_POWER", "parameter1": "PUL", "label": "PUL"},
      {"type": "QENT", "overlayId": "EXP_POWER", "parameter1": "HOF", "label": "HOF"},
      {"type": "QENT", "overlayId": "DS_MEMORY", "parameter1": "SSMM", "parameter2": "PUL", "label": "pulses"},
      {"type": "QENT", "overlayId": "DS_MEMORY", "parameter1": "SSMM", "parameter2": "REP", "label": "repeats"})");
}

class ModuleStateRun : public qent_plan::PlanRunSuite {
 protected:
  static void SetUpTestSuite() { writeKernels("2031-03-01T02:00:00"); }

  void prepare(int step) {
    const std::string configuration = qent_plan::demoConfigurationWith("FINAL_STATES");
    ASSERT_FALSE(configuration.empty());
    preparePlanRun({kStateRunDescription, kStateRunPlan, kStateRunEvents, configuration}, stateRunSession(step));
  }
};

// By hand: the pulses whose planned end, 37 (k + 1) s, lies at or before a time.
double pulsesEndedBy(double time) {
  return std::min(static_cast<double>(kRepetitions), std::floor((time + 1e-9) / kLength));
}

TEST_F(ModuleStateRun, StatesSetAtTheStartPulseAndEveryPulseKeepsItsPlannedTime) {
  for (const int step : {30, 45, 60, 90}) {
    SCOPED_TRACE(std::to_string(step) + " s steps");
    prepare(step);
    ASSERT_EQ(qent_execute(root.string().c_str(), (root / "session.json").string().c_str()), 0);
    qent_test::RunReadings run;
    run.readPack((root / "output/plan.csv").string());
    int rows = 0;
    int wrong = 0;
    for (const auto& [time, row] : run.packRows()) {
      if (time.rfind("2031-03-01", 0) != 0) continue;
      const double t = qent_plan::rowSeconds(time);
      ++rows;
      const double expected = pulsesEndedBy(t) * 1024.0 / kStateRunBytesPerMByte;
      for (const char* store : {"pulses", "repeats"})
        if (std::fabs(std::stod(row.at(store)) - expected) > kStateRunPackRounding && ++wrong <= 10)
          ADD_FAILURE() << store << " at " << time << ": " << row.at(store) << ", by hand " << expected;
      if (std::stod(row.at("PUL")) != 0.25 && ++wrong <= 10)
        ADD_FAILURE() << "PUL at " << time << ": " << row.at("PUL") << ", by hand 0.25";
      if (std::stod(row.at("HOF")) != 0.0 && ++wrong <= 10)
        ADD_FAILURE() << "HOF at " << time << ": " << row.at("HOF") << ", by hand 0";
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(rows, static_cast<int>(kStateRunEnd) / step + 1);
    std::vector<std::string> states;
    for (const std::string& line : qent_test::splitLines(qent_test::readText((root / "output/yrk/final_states.out").string())))
      if (line.rfind("Init_mode:", 0) == 0 || line.rfind("Init_MS:", 0) == 0) states.push_back(line);
    EXPECT_EQ(states, (std::vector<std::string>{"Init_mode: PUL HIGH", "Init_mode: HOF OFF", "Init_MS: PUL M HIGH",
                                                "Init_MS: HOF M OFF"}));
  }
}

}  // namespace
