// The plan manager's JSON timeline export and its time-weighted averages,
// over the experiment facade's double.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "tests/interface/planmanager/PlanManagerFixture.h"

namespace {

using qent_test::takeLog;

constexpr double kSegmentStart = 978264000.0;  // 2031-01-01T00:00:00

std::map<AbsTime, double> profile(std::initializer_list<std::pair<double, double>> points) {
  std::map<AbsTime, double> values;
  for (const auto& [offset, value] : points) values[AbsTime(kSegmentStart + offset)] = value;
  return values;
}

TEST(AverageOfAProfile, EachPointHoldsUntilTheNextAndTheStartBeforeTheFirstCountsZero) {
  const AbsTime start(kSegmentStart);
  const AbsTime end(kSegmentStart + 60.0);
  const struct {
    std::map<AbsTime, double> points;
    double average;
  } cases[] = {
      {profile({{-10, 100}, {30, 200}}), (30 * 100 + 30 * 200) / 60.0},
      {profile({{30, 200}}), 100.0},
      {profile({{70, 200}}), 0.0},
      {profile({}), 0.0},
      // Only the last point at or before the start counts, from the start on.
      {profile({{-20, 7}, {0, 50}, {60, 1000}}), 50.0},
      {profile({{-20, 7}, {15, 11}, {45, 3}}), (15 * 7 + 30 * 11 + 15 * 3) / 60.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(PlanManagerEngine::getAvgDataRate(start, end, c.points), c.average);
}

class JsonExport : public qent_test::PlanManagerFixture {};

TEST_F(JsonExport, WithoutExperimentEngineNothingIsWritten) {
  start("{}", false, false);
  std::ostringstream json, summary;
  EXPECT_EQ(plm->exportJsonTimeline(json, summary), -1);
  EXPECT_EQ(takeLog(), std::vector<std::string>{"ERROR YRK was not initialised."});
  EXPECT_TRUE(json.str().empty());
  EXPECT_TRUE(summary.str().empty());
}

TEST_F(JsonExport, ASessionWithoutSourceOrSegmentsGivesEmptyTexts) {
  start("{}", false, true);
  std::ostringstream json, summary;
  EXPECT_EQ(plm->exportJsonTimeline(json, summary), 0);
  EXPECT_EQ(json.str(), R"({
    "description": "",
    "is_public": true,
    "mnemonic": "",
    "name": "",
    "segment_timeline": [],
    "trajectory": ""
}
)");
  EXPECT_TRUE(summary.str().empty());
  // The empty export and summary are said, with the label the export takes.
  EXPECT_EQ(takeLog(), std::vector<std::string>{
                           "WARNING The JSON export holds no segment: it takes only the observations of the "
                           "experiment \"SCI_SEGMENT\", and the plan has none"});
}

TEST_F(JsonExport, SegmentsWithTheAverageResourcesOfEachExperiment) {
  start(R"({"source": {"segmentation_info": {"mnemonic": "M", "name": "N", "description": "D"},
                       "trajectory_info": {"trajectory": "T"}}})",
        false, true);
  IExperimentEngine::timelineInstance_s segment;
  segment.startTime = AbsTime(kSegmentStart);
  segment.endTime = AbsTime(kSegmentStart + 60.0);
  segment.experimentLabel = "SCI_SEGMENT";
  segment.instanceLabel = "SEG_A";
  segment.parameters = {{"CAM", "PHOBOS"}, {"ALT", "NONE"}};
  experiment.segments = {segment};
  experiment.outputProfiles = {{"CAM", {{"DataRate", profile({{-10, 100}, {30, 200}})}, {"Power", profile({{30, 200}})}}},
                               {"ALT", {{"DataRate", profile({{70, 5}})}, {"Power", {}}}}};
  std::ostringstream json, summary;
  EXPECT_EQ(plm->exportJsonTimeline(json, summary), 0);
  EXPECT_EQ(experiment.extractions, 1);
  EXPECT_EQ(json.str(), R"({
    "description": "D",
    "is_public": true,
    "mnemonic": "M",
    "name": "N",
    "segment_timeline": [
        {
            "end": "2031-01-01T00:01:00Z",
            "instrument_overwritten": true,
            "instrument_resources": [
                {
                    "category": "DATA_RATE",
                    "instrument": "CAM",
                    "target": "PHOBOS",
                    "unit": "bps",
                    "value": 150.0
                },
                {
                    "category": "POWER",
                    "instrument": "CAM",
                    "target": "PHOBOS",
                    "unit": "W",
                    "value": 100.0
                },
                {
                    "category": "DATA_RATE",
                    "instrument": "ALT",
                    "target": "",
                    "unit": "bps",
                    "value": 0.0
                }
            ],
            "overwritten": false,
            "segment_definition": "SEG_A",
            "start": "2031-01-01T00:00:00Z",
            "timeline": "PRIME"
        }
    ],
    "trajectory": "T"
}
)");
  EXPECT_EQ(summary.str(),
            "2031-01-01T00:00:00Z - 2031-01-01T00:01:00Z SEG_A\n"
            "  CAM    PHOBOS 150 bits/s\n"
            "  CAM    PHOBOS 100 w\n"
            "  ALT           0 bits/s\n");
  // An export holding a segment warns of nothing.
  EXPECT_EQ(takeLog(), std::vector<std::string>{});
}

}  // namespace
