// The worked examples of the user guide, taken from its fenced blocks and run
// through the library over a copy of the demo: each runs, or is refused with
// the message, as the guide says, and its outputs hold the lines it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/docs/GuideExamples.h"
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
                           "overrun-10s", "ends-at-end", "run-list", "run-list-seconds",
                           "run-type-misspelt"}) {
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
// start falls off the grid (05:50:10, 05:50:08) and the simulated burst runs
// past 06:00:00; the one planned past it (overrun-7s, 05:55:00) overruns at
// each. A run without an ERROR and without the reports is a finding.
TEST(GuideExamples, ThePeriodsEndHasOneVerdictAtEveryStep) {
  const std::vector<std::string> overrun = {
      "Conflict for SPACECRAFT start Action MAG_BRST still running after Timeline End, Group: TIMELINE",
      "Experiment MAG action MAG_BRST forced to stop"};
  for (const int step : {7, 10, 11, 13}) {
    EXPECT_EQ(check(steppedAt(step, "ends-at-end", {}), "ends-at-end"), std::vector<std::string>{}) << step << " s";
    EXPECT_EQ(check(steppedAt(step, "overrun-7s", overrun), "overrun-7s"), std::vector<std::string>{}) << step << " s";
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
