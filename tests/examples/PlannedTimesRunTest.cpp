// A plan of 26 hours as a planner writes it (01-Mar-2031 00:00:00 to
// 02-Mar-2031 02:00:00 over the demo's attitude), run one-shot and stepped at
// 30, 45, 7, 11 and 13 s steps from 00:00:00. Every time of the plan takes
// effect at the first step at or after it, and every time counts from the
// planned time before it, never from the step where that one took effect:
// - REP_OCC, 155 runs of 600 s (8 Kbits/sec, 1,024 bytes a second, into the
//   store REP; 1 W) 601 s apart from 00:00:07: run k (from 0) is planned from
//   7 + 601 k s to 607 + 601 k s, the last from 92,561 s (01:42:41 the next
//   day) to 93,161 s (01:52:41). Run 101 (k = 100), planned at 60,107 s, takes
//   effect at 60,120 s (16:42:00) at 30 and 45 s, 60,109 s at 7 s, 60,115 s
//   at 11 s, 60,112 s at 13 s. Counted from the step of each start, each run
//   drifted later by up to a step and at 30 and 45 s only 149 runs started.
//   The store holds what the steps of the runs hold, by hand:
//      step  runs of    total      bytes        MBytes
//       30   155 x 600  93,000 s   95,232,000   90.8203125
//       45   103 x 585 + 52 x 630  93,015 s   95,247,360   90.8349609375
//        7   111 x 602 + 44 x 595  93,002 s   95,234,048   90.822265625
//       11    85 x 605 + 70 x 594  93,005 s   95,237,120   90.8251953125
//       13   131 x 598 + 24 x 611  93,002 s   95,234,048   90.822265625
// - HEAT, 10 W planned 10:00:00 to 10:20:00 (36,000 to 37,200 s): at 13 s
//   from 10:00:10 to 10:20:06 (2,770 and 2,862 x 13 s; counted from its start,
//   10:20:19), at 11 s from 10:00:03 to 10:20:02 (not 10:20:13).
// - SCAN, SEQUENTIAL, at 12:00:07 (43,207 s): SCAN_A (2 W, 100 s) planned to
//   43,307 s, then SCAN_B (3 W, 200 s) to 43,507 s. At 45 s: SCAN_A from
//   43,245 to 43,335 s, SCAN_B to 43,515 s (counted from the steps: SCAN_A to
//   43,380 s, SCAN_B to 43,605 s); at 7 s 43,211, 43,309 and 43,512 s.
// - BLIP, two runs of 1 s 8 s apart from 01:59:50 the next day (93,590 s):
//   its second, planned at 93,598 s, lies after the last step at 7 s (93,597 s)
//   and is named as not executed; at the other steps a step reaches it.
// - LATE_ON(DUR=600) at 01:59:58 the next day: where a step reaches it (93,600 s
//   at 30, 45 and 13 s, 93,599 s at 11 s) it overruns the period; at 7 s it is
//   not executed, and named with its time and line.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "interface/api/qent_api.h"
#include "tests/examples/PlanRun.h"
#include "tests/support/RunReadings.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

constexpr double kEnd = 93600.0;  // 02-Mar-2031 02:00:00
constexpr double kBytesPerMByte = 1048576.0;
constexpr double kPackRounding = 1.0001e-6;

const char* const kDescription = R"(Nr_of_experiments: 5

Experiment: SSMM "Mass memory"
  Nr_of_data_stores: 1
  Data_store: REP 500 [Mbytes] 1024 [bytes] 5 2

Experiment: REP "Occultations"
  Dataflow: TO SSMM
  Nr_of_actions: 1
  Action: REP_OCC "One occultation"
    Action_type: MODELLING
    Duration: 600
    Power_increase: 1 [W]
    Data_rate_increase: 8 [Kbits/sec]

Experiment: HEATER "Heater"
  Nr_of_actions: 2
  Action: HEAT "Twenty minutes of heating"
    Action_type: MODELLING
    Duration: 1200
    Power_increase: 10 [W]
  Action: BLIP "A second of the telltale"
    Action_type: MODELLING
    Duration: 1

Experiment: SCANNER "Scanner"
  Nr_of_actions: 3
  Action: SCAN "Two scans, one after the other"
    Action_type: MODELLING
    Run_type: SEQUENTIAL
    Run_actions: 00:00:00 SCAN_A 00:00:00 SCAN_B
  Action: SCAN_A "The first scan"
    Action_type: MODELLING
    Duration: 100
    Power_increase: 2 [W]
  Action: SCAN_B "The second scan"
    Action_type: MODELLING
    Duration: 200
    Power_increase: 3 [W]

Experiment: LATE "A call whose duration the call gives"
  Nr_of_parameters: 1
  Parameter: DUR "Length of the run"
    Eng_type: REAL
    Unit: sec
    Resource: DURATION
    Default_value: 60
  Nr_of_actions: 1
  Action: LATE_ON "As long as the call says"
    Action_type: MODELLING
    Action_parameters: DUR
    Power_increase: 1 [W]
)";

// LATE_ON is line 11.
const char* const kPlan = R"(Version: 1
Ref_date: 01-Mar-2031
Start_time: 00:00:00
End_time: 1_02:00:00

00:00:07 REP * REP_OCC(REPEAT=155 SEPARATION=00:10:01)
10:00:00 HEATER * HEAT
12:00:07 SCANNER * SCAN
1_01:59:50 HEATER * BLIP(REPEAT=2 SEPARATION=00:00:08)
# the last call of the day
1_01:59:58 LATE * LATE_ON(DUR=600)
)";

const char* const kEvents = R"(Ref_date: 01-Mar-2031
Start_time: 00:00:00
End_time: 1_02:00:00
00:50:00   PENUMBRA_START
00:52:00   UMBRA_START
01:28:00   UMBRA_END
01:30:00   PENUMBRA_END
)";

const char* const kConfiguration = R"(Power_algorithm: ZORIX_SIMPLIFIED_MODEL
Power_model: SA_CELL_AREA 0.0025
Power_model: SA_EFFICIENCY 1
Power_model: SA_MAXPOWER 2000
Power_model: BATTERY_CAPACITY 100
Power_model: BATTERY_SOC_MAX 100
Power_model: BATTERY_DOD_SOFT_LIMIT 30
Power_model: BATTERY_DOD_HARD_LIMIT 50
Power_model: BATTERY_CHARGE_EFF 0.9
Power_model: BATTERY_DISCHARGE_EFF 0.9
Power_model: BATTERY_MAX_CHARGE_POWER 50
Power_model: BATTERY_MAX_DISCHARGE_POWER 50
Resource: PM_SA_CELL_COUNT 3200
Resource: PM_SA_CELL_EFFICIENCY 0.3
Output_files: POWER_AVG DATA_RATE_AVG
)";

std::string session(int step) {
  return qent_plan::planSession(step, "planned-times", R"(
      {"type": "QENT", "overlayId": "EXP_POWER", "parameter1": "REP", "label": "REP"},
      {"type": "QENT", "overlayId": "EXP_POWER", "parameter1": "HEATER", "label": "HEATER"},
      {"type": "QENT", "overlayId": "EXP_POWER", "parameter1": "SCANNER", "label": "SCANNER"},
      {"type": "QENT", "overlayId": "DS_MEMORY", "parameter1": "SSMM", "parameter2": "REP", "label": "store"})");
}

// By hand: the first step of the grid (multiples of `step` from 00:00:00) at
// or after a planned time.
double firstStepAtOrAfter(double planned, int step) { return step * std::ceil(planned / step - 1e-9); }

struct Held {
  double from, to;  // step times: held from the first, up to the second
};

// The steps each REP_OCC run holds.
std::vector<Held> repetitionsHeld(int step) {
  std::vector<Held> runs;
  for (int k = 0; k < 155; ++k)
    runs.push_back({firstStepAtOrAfter(7.0 + 601.0 * k, step), firstStepAtOrAfter(607.0 + 601.0 * k, step)});
  return runs;
}

Held heldBetween(double from, double to, int step) {
  return {firstStepAtOrAfter(from, step), firstStepAtOrAfter(to, step)};
}

bool holds(const Held& held, double t) { return t >= held.from && t < held.to; }

// The messages about the period's end and what it did not run, as "SEVERITY
// [time ]text", the folder of a file they name left out.
Lines plannedEndRecords(const nlohmann::json& log) {
  Lines lines;
  for (const auto& record : log) {
    std::string text = record.at("text");
    bool wanted = false;
    for (const char* word : {"LATE_ON", "BLIP", "REP_OCC", "Timeline End", "completion"})
      wanted = wanted || text.find(word) != std::string::npos;
    if (!wanted) continue;
    const std::size_t file = text.find("(in file ");
    const std::size_t name = text.find("plan.itl");
    if (file != std::string::npos && name != std::string::npos) text.erase(file + 9, name - file - 9);
    const std::string time = record.value("time", "");
    lines.push_back(record.at("severity").get<std::string>() + " " + (time.empty() ? "" : time + " ") + text);
  }
  return lines;
}

Lines plannedOverrun(const std::string& lastStep) {
  return {"ERROR 2031-03-02T" + lastStep +
              "Z Conflict for SPACECRAFT start Action LATE_ON still running after Timeline End, Group: TIMELINE",
          "WARNING TimelineExecutor: Action still running at timeline completion",
          "INFO Experiment LATE action LATE_ON forced to stop"};
}

std::string plannedAnswerOf(char* result) {
  std::string text = result != nullptr ? result : "";
  std::free(result);
  return text;
}

// The experiment engine's report (power or data rate at every step), without
// the line of its generation time.
std::string report(const fs::path& file) {
  std::string text;
  for (const std::string& line : qent_test::splitLines(qent_test::readText(file.string())))
    if (line.rfind("# Generation Time:", 0) != 0) text += line + "\n";
  return text;
}

class PlannedTimesRun : public qent_plan::PlanRunSuite {
 protected:
  static void SetUpTestSuite() { writeKernels("2031-03-02T02:00:00"); }

  // The demo's attitude inputs, its last pointing block to the plan's end,
  // and the plan's instrument files, stepped at `step` seconds.
  void prepare(int step) {
    preparePlanRun({kDescription, kPlan, kEvents, kConfiguration}, session(step));
    const std::string ptr = (root / "attitude/ptr.xml").string();
    std::string pointing = qent_test::readText(ptr);
    const std::string end = "<endTime>2031-03-01T06:00:00</endTime>";
    ASSERT_NE(pointing.find(end), std::string::npos);
    pointing.replace(pointing.find(end), end.size(), "<endTime>2031-03-02T02:00:00</endTime>");
    qent_test::writeText(ptr, pointing);
  }
};

struct StepCase {
  int step;
  double megabytes;  // the store at the end, by hand
  Lines records;
};

const StepCase kPlannedCases[] = {
    {30, 90.8203125, plannedOverrun("02:00:00")},
    {45, 90.8349609375, plannedOverrun("02:00:00")},
    {7,
     90.822265625,
     {"WARNING TimelineExecutor: 1 timeline entries not executed at completion",
      "INFO Experiment LATE action LATE_ON due at 2-March-2031_01:59:58, after the last step "
      "2-March-2031_01:59:57 (in file plan.itl at line 11)",
      // Each with the timeline line that started the action.
      "WARNING TimelineExecutor: 1 repetitions not executed at completion (in file plan.itl at line 9)",
      "INFO Experiment HEATER action BLIP run 2 of 2 due at 2-March-2031_01:59:58 (in file plan.itl at line 9)"}},
    {11, 90.8251953125, plannedOverrun("01:59:59")},
    {13, 90.822265625, plannedOverrun("02:00:00")},
};

// The pack of the one-shot run (read with Python's csv module) row by row:
// each experiment's power and the store by hand; the log (Python's json).
TEST_F(PlannedTimesRun, EveryRunCallAndRepetitionTakesEffectAtItsPlannedTime) {
  for (const StepCase& c : kPlannedCases) {
    SCOPED_TRACE(std::to_string(c.step) + " s steps");
    prepare(c.step);
    ASSERT_EQ(qent_execute(root.string().c_str(), (root / "session.json").string().c_str()), 0);
    qent_test::RunReadings run;
    run.readPack((root / "output/plan.csv").string());
    run.readLog((root / "output/log.json").string());
    EXPECT_EQ(plannedEndRecords(run.log()), c.records);

    const std::vector<Held> repetitions = repetitionsHeld(c.step);
    const Held heater = heldBetween(36000.0, 37200.0, c.step);
    const Held scanA = heldBetween(43207.0, 43307.0, c.step);
    const Held scanB = heldBetween(43307.0, 43507.0, c.step);
    int rows = 0;
    int wrong = 0;
    double lastFill = -1.0;
    for (const auto& [time, row] : run.packRows()) {
      if (time.rfind("2031-03-0", 0) != 0) continue;
      const double t = qent_plan::rowSeconds(time);
      ++rows;
      // The power at the row's time; the store at the end of the step that
      // starts there, the last step's up to the end.
      const double stepEnd = std::min(t + c.step, kEnd);
      double seconds = 0.0;
      bool repOn = false;
      for (const Held& held : repetitions) {
        repOn = repOn || holds(held, t);
        seconds += std::max(0.0, std::min(held.to, stepEnd) - held.from);
      }
      const double power[3] = {repOn ? 1.0 : 0.0, holds(heater, t) ? 10.0 : 0.0,
                               holds(scanA, t) ? 2.0 : holds(scanB, t) ? 3.0 : 0.0};
      const char* columns[3] = {"REP", "HEATER", "SCANNER"};
      for (int p = 0; p < 3; ++p)
        if (std::stod(row.at(columns[p])) != power[p] && ++wrong <= 10)
          ADD_FAILURE() << columns[p] << " at " << time << ": " << row.at(columns[p]) << ", by hand " << power[p];
      // The pack rounds up to its six decimals.
      const double fill = std::stod(row.at("store"));
      if (std::fabs(fill - seconds * 1024.0 / kBytesPerMByte) > kPackRounding && ++wrong <= 10)
        ADD_FAILURE() << "store at " << time << ": " << fill << ", by hand " << seconds * 1024.0 / kBytesPerMByte;
      lastFill = fill;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(rows, static_cast<int>(kEnd) / c.step + 1);
    EXPECT_NEAR(lastFill, c.megabytes, kPackRounding);
  }
}

// The stepped session runs the same plan to the same engine reports (every
// experiment's power and every store at every step) and the same messages as
// the one-shot run.
TEST_F(PlannedTimesRun, TheSteppedSessionAgreesWithTheOneShotRun) {
  for (const StepCase& c : kPlannedCases) {
    SCOPED_TRACE(std::to_string(c.step) + " s steps");
    prepare(c.step);
    ASSERT_EQ(qent_execute(root.string().c_str(), (root / "session.json").string().c_str()), 0);
    EXPECT_EQ(plannedEndRecords(nlohmann::json::parse(qent_test::readText((root / "output/log.json").string()))), c.records);
    const std::string power = report(root / "output/yrk/power_avg.out");
    const std::string rates = report(root / "output/yrk/data_rate_avg.out");
    EXPECT_NE(power.find("02-Mar-2031_01:5"), std::string::npos);
    const std::string init = plannedAnswerOf(qent_initStep(root.string().c_str(), (root / "session.json").string().c_str()));
    EXPECT_NE(init.find("\"isSuccessfull\":true"), std::string::npos) << init;
    const nlohmann::json executed = nlohmann::json::parse(plannedAnswerOf(qent_executeStep()));
    EXPECT_EQ(executed.value("isSuccessfull", false), true) << executed.dump();
    qent_close();
    EXPECT_EQ(plannedEndRecords(executed.at("log")), c.records);
    EXPECT_EQ(report(root / "output/yrk/power_avg.out"), power);
    EXPECT_EQ(report(root / "output/yrk/data_rate_avg.out"), rates);
  }
}

}  // namespace
