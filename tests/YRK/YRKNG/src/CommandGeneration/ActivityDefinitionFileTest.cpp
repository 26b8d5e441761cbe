#include "DefinitionFileFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRKNG/src/CommandGeneration/ActivityDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/IRCrossCheckerExt.h"

namespace {

class ActivityDefinitionFileTest : public DefinitionFileFixture {
 protected:
  void SetUp() override {
    DefinitionFileFixture::SetUp();
    useProbeDescription();
  }
  static yrkng::ActivityDefinition* activity(const std::string& label) {
    yrkng::ExperimentDefinition* probe = extension()->getExperiment("PROBE");
    return probe != nullptr ? probe->getActivityDefinition(label) : nullptr;
  }
};

TEST_F(ActivityDefinitionFileTest, ActivitiesGoToTheirExperimentWithTheirBlocks) {
  ASSERT_TRUE(read("act.def",
                   "FileType: ACTIVITY\n"
                   "ActivityName: WARM\n"
                   "Experiment: PROBE\n"
                   "Parameters: G = 5 \\\n  L = 0\n"
                   "TimelineStart:\n"
                   "00:00:00 PROBE ON\n"
                   "00:10:00 PROBE * SET_GAIN (GAIN=G LEVEL=L)\n"
                   "END -00:01:00 PROBE OFF\n"
                   "TimelineEnd:\n"
                   "ActivityName: COOL\n"
                   "Experiment: PROBE\n"
                   "Parameters: G2 = 1\n"
                   "TimelineStart:\n"
                   // A call of another activity must not end the acceptance of
                   // this activity's own parameter names.
                   "00:00:00 PROBE ACTIVITY WARM (G=G2)\n"
                   "00:01:00 PROBE * SET_GAIN (GAIN=G2 LEVEL=2)\n"
                   "TimelineEnd:\n"))
      << joined(readerMessages());
  extension()->computeMinimumDurations();
  yrkng::ActivityDefinition* warm = activity("WARM");
  ASSERT_NE(warm, nullptr);
  EXPECT_EQ(warm->getNrOfParameters(), 2);
  EXPECT_EQ(warm->getNrOfTimelineEntries(), 3);
  // The latest entry timed from the start; the one before the end does not count.
  EXPECT_DOUBLE_EQ(warm->getMinimumDuration(), 600);
  yrkng::ActivityDefinition* cool = activity("COOL");
  ASSERT_NE(cool, nullptr);
  ASSERT_EQ(cool->getNrOfTimelineEntries(), 2);
  EXPECT_EQ(cool->getTimelineEntry(0)->activityDef->hasObsParameters, 0);
  EXPECT_EQ(IRCompareWithActivity, 0);
  EXPECT_EQ(yrkng::IRCrossCheckerExt::Instance()->getActivity(), nullptr);
}

TEST_F(ActivityDefinitionFileTest, IncompleteActivitiesAreReportedAndDropped) {
  const struct {
    const char* body;
    const char* message;
    int line;
    bool kept;  // activity A is stored as far as it was read
  } cases[] = {
      {"ActivityName: A\nActivityName: B\nExperiment: PROBE\n", "Cannot complete activity:ANo experiment defined for activity", 3, false},
      {"ActivityName: A\n", "No experiment defined for Activity: A\n", 2, false},
      {"Experiment: PROBE\n", "No activity defined for keyword Experiment:", 2, false},
      {"PluginEntry: shape\n", "No activity defined for keyword PluginTimeline:", 2, false},
      {"ActivityName: A\nExperiment: PROBE\nPluginEntry: shape\n", "shape not registered in PROBE plugin", 4, true},
      {"ActivityName: A\nExperiment:\n", "No text found after Experiment keyword", 3, false},
      {"ActivityName: A\nExperiment: PROBE\nParameters: X = 1\nParameters: Y = 1\n", "Activity A already has parameters",
       5, true},
      {"TimelineStart:\n", "No activity defined for TimelineStart:", 2, false}};
  for (const auto& c : cases) {
    reset();
    extension()->reset();
    EXPECT_FALSE(read("act.def", std::string("FileType: ACTIVITY\n") + c.body)) << c.body;
    EXPECT_EQ(located(c.message), c.message + std::string(" @ In file act.def at line ") + std::to_string(c.line))
        << c.body << joined(readerMessages());
    EXPECT_EQ(activity("A") != nullptr, c.kept) << c.body;
  }
  // A second timeline is reported without the file's place.
  reset();
  extension()->reset();
  EXPECT_FALSE(read("act.def", "FileType: ACTIVITY\nActivityName: A\nExperiment: PROBE\nTimelineStart:\n"
                               "00:00:00 PROBE ON\nTimelineEnd:\nTimelineStart:\n"));
  EXPECT_EQ(located("already has a timeline"), "Activity A already has a timeline @ ");
  ASSERT_NE(activity("A"), nullptr);

  // A second definition of a label is reported and the first kept.
  reset();
  extension()->reset();
  EXPECT_TRUE(read("act.def", "FileType: ACTIVITY\nActivityName: A\nExperiment: PROBE\nParameters: X = 1\n"
                              "ActivityName: A\nExperiment: PROBE\n"));
  EXPECT_EQ(activity("A")->getNrOfParameters(), 1);
  EXPECT_EQ(located("already defined"),
            "Activity A already defined for experiment PROBE, definition ignored @ In file act.def at line 6");
}

}  // namespace
