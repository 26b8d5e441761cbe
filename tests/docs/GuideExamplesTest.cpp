// The worked examples of the user guide, taken from its fenced blocks and run
// through the library over a copy of the demo: each runs, or is refused with
// the message, as the guide says, and its outputs hold the lines it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/docs/GuideExamples.h"
#include "tests/support/PathTexts.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

const std::string kGuide = std::string(QENT_DOCS_DIR) + "/USER_GUIDE.md";

const qent_guide::GuideExamples& guideExamples() {
  static const qent_guide::GuideExamples examples = qent_guide::readExamples(qent_test::readText(kGuide));
  return examples;
}

std::vector<std::string> check(const qent_guide::GuideExamples& examples, const std::string& name) {
  qent_test::TempDir root;
  return qent_guide::checkScenario(examples, name, root.path().string());
}

TEST(GuideExamples, EveryMarkerIsReadAndTheGuideHasItsExamples) {
  const auto& examples = guideExamples();
  EXPECT_EQ(examples.faults, std::vector<std::string>{});
  // The new plan, the demo's downlink, the variants that show a result, and
  // the refusals the guide shows.
  for (const char* name : {"magnetometer", "demo", "burst-action", "full-store", "short-contact", "battery-limits", "count-too-small",
                           "local-memory", "negative-rate", "every-umbra", "second-umbra", "umbra-count", "short-slew",
                           "long-action", "out-of-order", "end-at-24", "end-at-date", "no-file", "charge-efficiency",
                           "duration-as-time", "update-at-end", "segment-name", "seven-seconds", "overrun-7s",
                           "overrun-10s", "ends-at-end", "run-list", "run-list-seconds", "run-list-at-end",
                           "run-list-past-end", "second-call", "open-on-full", "open-on-full-warning",
                           "missing-companion", "run-type-misspelt", "after-last-step", "call-duration",
                           "call-duration-raw", "call-duration-dual", "no-init-mode", "run-list-increase", "profile",
                           "profile-not-global", "modelling-profile", "event-delta-uncovered", "event-delta",
                           "star-no-action", "negative-duration", "call-duration-negative", "call-duration-text",
                           "call-duration-negative-default", "mode-line", "repeat-actions", "tick-at-start",
                           "calibration", "ck-defaults", "ck-ids", "store-still-full", "count-too-large", "unknown-state", "state-action",
                           "run-list-changes"}) {
    EXPECT_EQ(examples.scenarios.count(name), 1u) << name;
  }
}

TEST(GuideExamples, EachRunsOrIsRefusedAsTheGuideSays) {
  const auto& examples = guideExamples();
  ASSERT_FALSE(examples.scenarios.empty());
  for (const auto& [name, scenario] : examples.scenarios) {
    EXPECT_EQ(check(examples, name), std::vector<std::string>{}) << "example " << name;
  }
}

// The checks tell a guide that is right from one that is plausibly wrong: a
// refusal that does not happen, a message the run does not give, an output
// line the run does not write, a line to replace that the file lacks, and
// markers without their block or file.
const char* const kWrongGuide = R"(
<!-- example wrong-date (from plan): instrument/plan.itl, replacing the line "End_time: 06:00:00" -->
```
End_time: 01-Mar-2031_06:00:00
```
<!-- example wrong-date refused: Invalid time value -->

<!-- example plan: instrument/plan.itl excerpt -->
```
Init_mode: CAM OFF
```

<!-- example plan: output/ssmm_files.csv excerpt -->
```
SSMM,CAM,MARS_001,Closed,98304000,0,2031-03-01T00:20:00,2031-03-01T01:10:00,,,
```

<!-- example no-line (from plan): instrument/plan.itl, replacing the line "End_time: 24:00:00" -->
```
End_time: 1_00:00:00
```

<!-- example lost: instrument/plan.itl -->
no block here
<!-- example lost refused: nothing -->
<!-- example twice: instrument/plan.itl appended -->
```
```
<!-- example twice: instrument/plan.itl -->
```
```
<!-- example plan reports: Data store for exp CAM full -->
<!-- example unsaid reports: nothing -->
)";

TEST(GuideExamples, AWrongExampleIsFound) {
  const qent_guide::GuideExamples examples = qent_guide::readExamples(kWrongGuide);
  EXPECT_EQ(examples.faults,
            (std::vector<std::string>{
                "guide line 23: not an example marker before a fenced block: <!-- example lost: instrument/plan.itl -->",
                "guide line 29: twice gives instrument/plan.itl twice", "lost: a refusal without a file",
                "unsaid: a report without a file"}));
  // The demo's timeline ends at 06:00 of its reference date: the same time as
  // a date is accepted, so the refusal claimed does not happen.
  EXPECT_EQ(check(examples, "wrong-date"),
            (std::vector<std::string>{"the run completed instead of being refused",
                                      "no ERROR holds \"Invalid time value\""}));
  // The demo's camera files are downlinked: the excerpt of the plan's input
  // holds, the one of its output does not; its store never overflows.
  EXPECT_EQ(check(examples, "plan"),
            (std::vector<std::string>{"no message holds \"Data store for exp CAM full\"",
                                      "guide line 13: output/ssmm_files.csv does not hold:\n"
                                      "SSMM,CAM,MARS_001,Closed,98304000,0,2031-03-01T00:20:00,2031-03-01T01:10:00,,,\n"}));
  EXPECT_EQ(check(examples, "no-line"),
            (std::vector<std::string>{"guide line 18: instrument/plan.itl has no line \"End_time: 24:00:00\""}));
}

// The guide's examples of the period's end, stepped at `step` seconds in place
// of 7: the session of seven-seconds, on which they build, takes the step;
// their outputs, which the guide gives at 7 s, are not checked; `reports` are
// the messages the run must give.
qent_guide::GuideExamples steppedAt(int step, const std::string& name, const std::vector<std::string>& reports) {
  qent_guide::GuideExamples examples = guideExamples();
  std::vector<qent_guide::ExampleBlock>& session = examples.scenarios.at("seven-seconds").blocks;
  const std::string seven = "\"timeStep\": 7,";
  int stepsSet = 0;
  for (qent_guide::ExampleBlock& block : session) {
    const std::size_t at = block.file == "session.json" ? block.text.find(seven) : std::string::npos;
    if (at == std::string::npos) continue;
    block.text.replace(at, seven.size(), "\"timeStep\": " + std::to_string(step) + ",");
    ++stepsSet;
  }
  EXPECT_EQ(stepsSet, 1) << "the session of seven-seconds gives its step once";
  qent_guide::Scenario& scenario = examples.scenarios.at(name);
  auto& blocks = scenario.blocks;
  blocks.erase(std::remove_if(blocks.begin(), blocks.end(),
                              [](const qent_guide::ExampleBlock& block) {
                                return block.kind == qent_guide::ExampleBlock::Kind::Excerpt;
                              }),
               blocks.end());
  scenario.reports = reports;
  return examples;
}

// The verdict on an action across the period's end is the plan's, whatever
// the step: the burst planned to end with the period (ends-at-end, 05:50:00
// and 600 s) is no overrun at 7, 10, 11 and 13 s, though at 11 and 13 s its
// start falls off the grid (05:50:10, 05:50:08) and the last step (05:59:53)
// finds the simulated burst still running; the one planned past it
// (overrun-7s, 05:55:00) overruns at each. A run without an ERROR and without
// the reports is a finding.
TEST(GuideExamples, ThePeriodsEndHasOneVerdictAtEveryStep) {
  const std::vector<std::string> overrun = {
      "Conflict for SPACECRAFT start Action MAG_BRST still running after Timeline End, Group: TIMELINE",
      "Experiment MAG action MAG_BRST forced to stop"};
  for (const int step : {7, 10, 11, 13}) {
    EXPECT_EQ(check(steppedAt(step, "ends-at-end", {}), "ends-at-end"), std::vector<std::string>{}) << step << " s";
    EXPECT_EQ(check(steppedAt(step, "overrun-7s", overrun), "overrun-7s"), std::vector<std::string>{}) << step << " s";
  }
}

// The guide's magnetometer session stepped at `step` seconds, its pack with a
// row at every step (its 600 s are no multiple of most steps); the scenario
// `name` without the excerpts the guide gives at 10 s.
qent_guide::GuideExamples magnetometerAt(int step, const std::string& name) {
  qent_guide::GuideExamples examples = guideExamples();
  int changed = 0;
  for (qent_guide::ExampleBlock& block : examples.scenarios.at("magnetometer").blocks) {
    if (block.file != "session.json") continue;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"{ \"timeStep\": 10 }",
                                                                        "{ \"timeStep\": " + std::to_string(step) + " }"},
                                   {"\"timeStep\": 600, ", ""}}) {
      const std::size_t at = block.text.find(from);
      if (at == std::string::npos) continue;
      block.text.replace(at, from.size(), to);
      ++changed;
    }
  }
  EXPECT_EQ(changed, 2) << "the magnetometer's session gives its step and its pack's once";
  auto& blocks = examples.scenarios.at(name).blocks;
  blocks.erase(std::remove_if(blocks.begin(), blocks.end(),
                              [](const qent_guide::ExampleBlock& block) {
                                return block.kind == qent_guide::ExampleBlock::Kind::Excerpt;
                              }),
               blocks.end());
  return examples;
}

struct MagnetometerRun {
  std::vector<std::string> findings;
  std::string fileLine;  // MAG_DAY in the mass-memory CSV
  // The messages about MAG_CAL, the period's end and the calls not run, as
  // "SEVERITY [time ]text".
  std::vector<std::string> endRecords;
};

MagnetometerRun runMagnetometer(const qent_guide::GuideExamples& examples, const std::string& name) {
  qent_test::TempDir root;
  MagnetometerRun run;
  run.findings = qent_guide::checkScenario(examples, name, root.path().string());
  std::istringstream files(qent_test::readText((root.path() / "output/ssmm_files.csv").string()));
  for (std::string line; std::getline(files, line);)
    if (line.find(",MAG_DAY,") != std::string::npos) run.fileLine = line;
  const auto log = nlohmann::json::parse(qent_test::readText((root.path() / "output/log.json").string()));
  for (const auto& record : log) {
    const std::string text = record.at("text");
    if (text.find("MAG_CAL") == std::string::npos && text.find("Timeline End") == std::string::npos &&
        text.find("completion") == std::string::npos)
      continue;
    const std::string time = record.value("time", "");
    // The scenario's folder, which the places of the timeline's lines name, as "{root}".
    std::string placed = qent_test::eitherSeparator(text);
    const std::string folder = qent_test::eitherSeparator(root.path().string());
    for (std::size_t at = placed.find(folder); at != std::string::npos; at = placed.find(folder, at))
      placed.replace(at, folder.size(), "{root}");
    run.endRecords.push_back(record.at("severity").get<std::string>() + " " + (time.empty() ? "" : time + " ") + placed);
  }
  return run;
}

// The guide's MAG_CAL (RELATIVE: MAG_BRST at once, MAG_SURV 600 s later) at
// 05:49:52, its MAG_SURV planned for 05:59:52, 8 s before the period's end,
// the file MAG_DAY open from 00:05:00 to the end. Each call takes effect at
// the first step at or after its planned time; the file holds 1,024 B/s of
// survey from the step of 00:05:00 to the end (21,600 s) and 7,168 B/s more
// from the step of MAG_BRST to that of MAG_SURV. By hand:
//   step  00:05:00  MAG_BRST (20,992 s)  MAG_SURV (21,592 s)  last step  bytes
//    7    301       20,993               21,595               21,595     21,299 x 1,024 + 602 x 7,168 = 26,125,312
//   10    300       21,000               21,600               21,600     21,300 x 1,024 + 600 x 7,168 = 26,112,000
//   11    308       20,999               21,593               21,593     21,292 x 1,024 + 594 x 7,168 = 26,060,800
//   13    312       20,995               21,593               21,593     21,288 x 1,024 + 598 x 7,168 = 26,085,376
//   17    306       20,995               none (21,607)        21,590     21,294 x 1,024 + 605 x 7,168 = 26,141,696
//   30    300       21,000               21,600               21,600     21,300 x 1,024 + 600 x 7,168 = 26,112,000
//   45    315       21,015               21,600               21,600     21,285 x 1,024 + 585 x 7,168 = 25,989,120
// Counted from the step MAG_CAL started at instead, MAG_SURV would come 600 s
// after the step of MAG_BRST and miss the period at 11, 13 and 45 s too. No
// step size makes the plan overrun; at 17 s the call no step reaches is
// reported as a timeline line after the last step is. At 05:50:01 MAG_SURV is
// planned for 06:00:01, past the end: an overrun at every step.
TEST(GuideExamples, AnActionThatRunsOthersIsJudgedByItsPlanAtEveryStep) {
  const std::string conflict =
      "Conflict for SPACECRAFT start Action MAG_CAL still running after Timeline End, Group: TIMELINE";
  const struct {
    int step;
    std::string bytes;
    std::string opened;
    std::string lastStep;
    bool reachesSurvey;
  } cases[] = {{7, "26125312", "00:05:01", "05:59:55", true},   {10, "26112000", "00:05:00", "06:00:00", true},
               {11, "26060800", "00:05:08", "05:59:53", true},  {13, "26085376", "00:05:12", "05:59:53", true},
               {17, "26141696", "00:05:06", "05:59:50", false}, {30, "26112000", "00:05:00", "06:00:00", true},
               {45, "25989120", "00:05:15", "06:00:00", true}};
  for (const auto& c : cases) {
    const MagnetometerRun atEnd = runMagnetometer(magnetometerAt(c.step, "run-list-at-end"), "run-list-at-end");
    EXPECT_EQ(atEnd.findings, std::vector<std::string>{}) << c.step << " s";
    EXPECT_EQ(atEnd.fileLine, "SSMM,MAG,MAG_DAY,Open," + c.bytes + ",0,2031-03-01T" + c.opened + ",,,,")
        << c.step << " s";
    const std::vector<std::string> notRun = {
        "WARNING TimelineExecutor: 1 run-list calls not executed at completion (in file {root}/instrument/plan.itl at "
        "line 10)",
        "INFO Experiment MAG action MAG_CAL call MAG_SURV due at 1-March-2031_05:59:52 (in file "
        "{root}/instrument/plan.itl at line 10)"};
    EXPECT_EQ(atEnd.endRecords, c.reachesSurvey ? std::vector<std::string>{} : notRun) << c.step << " s";
    const MagnetometerRun pastEnd = runMagnetometer(magnetometerAt(c.step, "run-list-past-end"), "run-list-past-end");
    EXPECT_EQ(pastEnd.endRecords,
              (std::vector<std::string>{"ERROR 2031-03-01T" + c.lastStep + "Z " + conflict,
                                        "WARNING TimelineExecutor: Action still running at timeline completion",
                                        "INFO Experiment MAG action MAG_CAL forced to stop"}))
        << c.step << " s";
  }
}

// MAG_CAL at 02:00:00 (once, the file closed at 05:50:00): its MAG_SURV,
// planned for 02:10:00, takes effect at the first step at or after it.
//   17 s: MAG_CAL at 02:00:08 (424 x 17), MAG_SURV at 02:10:03 (459 x 17, not
//         02:10:20, the first step 600 s after 02:00:08); the file from 00:05:06
//         (18 x 17) to 05:50:12 (1,236 x 17): 20,706 s, 595 s of burst:
//         20,111 x 1,024 + 595 x 8,192 = 25,467,904 bytes
//   13 s: MAG_CAL at 02:00:02 (554 x 13), MAG_SURV at 02:10:00 (600 x 13, on
//         the grid; not 02:10:13); the file from 00:05:12 (24 x 13) to 05:50:08
//         (1,616 x 13): 20,696 s, 598 s of burst: 20,098 x 1,024 + 598 x 8,192 =
//         25,479,168 bytes
//   10 s: everything on the grid, the magnetometer's 25,497,600 bytes
TEST(GuideExamples, ACallTakesEffectAtTheFirstStepAtOrAfterItsPlannedTime) {
  const struct {
    int step;
    std::string line;
  } cases[] = {{17, "SSMM,MAG,MAG_DAY,Closed,25467904,0,2031-03-01T00:05:06,2031-03-01T05:50:12,,,"},
               {13, "SSMM,MAG,MAG_DAY,Closed,25479168,0,2031-03-01T00:05:12,2031-03-01T05:50:08,,,"},
               {10, "SSMM,MAG,MAG_DAY,Closed,25497600,0,2031-03-01T00:05:00,2031-03-01T05:50:00,,,"}};
  for (const auto& c : cases) {
    qent_guide::GuideExamples examples = magnetometerAt(c.step, "run-list");
    qent_guide::ExampleBlock once;
    once.file = "instrument/plan.itl";
    once.kind = qent_guide::ExampleBlock::Kind::Replacing;
    once.replacedLine = "02:00:00 MAG SURVEY MAG_CAL(REPEAT=2 SEPARATION=01:00:00)";
    once.text = "02:00:00 MAG SURVEY MAG_CAL\n";
    examples.scenarios.at("run-list").blocks.push_back(once);
    const MagnetometerRun run = runMagnetometer(examples, "run-list");
    EXPECT_EQ(run.findings, std::vector<std::string>{}) << c.step << " s";
    EXPECT_EQ(run.fileLine, c.line) << c.step << " s";
  }
}

// The end-at-date example read with its date six hours earlier: the run
// completes without an ERROR, but not with the period the guide states.
TEST(GuideExamples, AnEndSixHoursBeforeTheStatedOneIsFound) {
  qent_guide::GuideExamples examples = guideExamples();
  std::vector<qent_guide::ExampleBlock>& blocks = examples.scenarios.at("end-at-date").blocks;
  ASSERT_EQ(blocks.size(), 1u);
  blocks[0].text = "End_time: 01-Mar-2031_18:00:00\n";
  EXPECT_EQ(check(examples, "end-at-date"),
            (std::vector<std::string>{
                "no message holds \"Experiment Timeline Time Period 2031-03-01T00:00:00 - "
                "2031-03-02T00:00:00\""}));
}

}  // namespace
