#include "tests/attitude/timeline/TimelineModule.h"

#include <gtest/gtest.h>

// The check of a loaded timeline: how consecutive blocks and slews fit.
namespace {

using namespace qent_test;
using Lines = std::vector<std::string>;
using Entries = std::vector<std::pair<std::string, std::pair<double, double>>>;
using sims::ConfigDefinitions::ParameterID_e;
using namespace sims::ConfigDefinitions;

class TimelineCheckTest : public ::testing::Test, protected TimelineModule {
protected:
  TimelineCheckTest() {
    setDouble(PID_SE_DURATIONMIN, 60.0);
    reloadAll();
  }
  // One planning period over the whole test range, so that strict checks reach the blocks.
  void planAll() {
    sims::TimelineDefinitions::MTPMetadata_s mtp;
    mtp.number = 1;
    mtp.startTime = 500.0;
    mtp.endTime = 9000.0;
    mtp.vstps = {{1, 500.0, 9000.0}};
    timeline->setPlanningMetadata({mtp});
  }
};

TEST_F(TimelineCheckTest, GapsBetweenBlocksWithoutSlewAgainstTheMinimumSlew) {
  const std::string gapInfo = "I Time gap between blocks should be at least 60 seconds";
  struct Case {
    double gap;
    bool strict;
    bool passes;
    Lines expected;
  } cases[] = {
      {100.0, false, true, {}},
      {30.0, false, false, {"E Pointing block too close to previous block", gapInfo}},
      {0.0, false, false, {"E Pointing block adjacent to previous block", gapInfo}},
      {100.0, true, false, {"E Slew block missing before pointing block"}},
      {30.0, true, false, {"E Slew block missing before pointing block", "E Pointing block too close to previous block", gapInfo}},
      {0.0, true, false, {"E Slew block missing before pointing block", "E Pointing block adjacent to previous block", gapInfo}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.gap) + (c.strict ? " strict" : ""));
    timeline->cleanup(false, false);
    ASSERT_TRUE(add(inertialDefinition(1, 0, 0), 1000.0, 2000.0));
    ASSERT_TRUE(add(inertialDefinition(0, 1, 0), 2000.0 + c.gap, 3000.0));
    if (c.strict) planAll();
    clearMessages();
    EXPECT_EQ(timeline->checkTimeline(c.strict), c.passes);
    EXPECT_EQ(messages(), c.expected);
    // A slew is inserted only when the check passes.
    const Entries expected =
        c.passes ? Entries{{"B", {1000, 2000}}, {"S", {0, 0}}, {"B", {2000 + c.gap, 3000}}}
                 : Entries{{"B", {1000, 2000}}, {"B", {2000 + c.gap, 3000}}};
    EXPECT_EQ(entries(), expected);
  }
}

TEST_F(TimelineCheckTest, SubMillisecondMismatchesAreClosed) {
  // Blocks with internal slews need no slew between them: only the alignment is checked.
  Block* withSlews = inertialDefinition(0, 1, 0);
  ASSERT_TRUE(withSlews->setIntSlewsDuration(10.0, 20.0, 20.0, 10.0));
  ASSERT_TRUE(withSlews->setHasInternalSlews(true));
  struct Case {
    double previousEnd;
    double start;
    double meetAt;
  } cases[] = {
      {2000.0001, 2000.0004, 2000.0004},        // the previous end moves to the later start
      {2000.0, 2000.0004, 2000.0},              // the earlier time is on a whole second: the start moves
      {2000.0000004, 2000.0006, 2000.0000004},  // ... or within 1e-6 s of it
      {1999.9996, 2000.0, 2000.0},              // the later one is on the second: the previous end moves
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    timeline->cleanup(false, false);
    ASSERT_TRUE(add(inertialDefinition(1, 0, 0), 1000.0, c.previousEnd));
    ASSERT_TRUE(add(withSlews, c.start, 3000.0));
    EXPECT_TRUE(timeline->checkTimeline(false)) << texts();
    EXPECT_EQ(entries(), (Entries{{"B", {1000, c.meetAt}}, {"B", {c.meetAt, 3000}}}));
  }
}

TEST_F(TimelineCheckTest, SlewsOpenTimesAndInternalSlews) {
  Block* withSlews = inertialDefinition(0, 1, 0);
  ASSERT_TRUE(withSlews->setIntSlewsDuration(10.0, 20.0, 20.0, 10.0));
  ASSERT_TRUE(withSlews->setHasInternalSlews(true));

  // A slew at the start is left alone; two slews in a row are one too many.
  ASSERT_TRUE(addSlew());
  ASSERT_TRUE(add(inertialDefinition(1, 0, 0), 1000.0, 2000.0));
  ASSERT_TRUE(addSlew());
  ASSERT_TRUE(addSlew());
  ASSERT_TRUE(add(inertialDefinition(1, -1, 1), 2100.0, 3000.0));
  EXPECT_FALSE(timeline->checkTimeline(false));
  EXPECT_EQ(messages(), (Lines{"E Duplicated slew block found after pointing block"}));

  // A block with internal slews and an open start starts where the block before ends.
  timeline->cleanup(false, false);
  clearMessages();
  ASSERT_TRUE(add(inertialDefinition(1, 0, 0), 1000.0, 2000.0));
  ASSERT_TRUE(add(withSlews, 0.0, 3000.0));
  EXPECT_TRUE(timeline->checkTimeline(false)) << texts();
  EXPECT_EQ(entries(), (Entries{{"B", {1000, 2000}}, {"B", {2000, 3000}}}));
  EXPECT_FALSE(timeline->getTimelineNeedsResolving());

  // A slew next to a block with internal slews is refused.
  timeline->cleanup(false, false);
  clearMessages();
  ASSERT_TRUE(add(inertialDefinition(1, 0, 0), 1000.0, 2000.0));
  ASSERT_TRUE(addSlew());
  ASSERT_TRUE(add(withSlews, 2000.0, 3000.0));
  EXPECT_FALSE(timeline->checkTimeline(false));
  EXPECT_EQ(messages(),
            (Lines{"E Slew block not allowed before pointing block", "I Pointing block has internal slews defined"}));

  // A timeline whose only block has an open end needs the resolution.
  timeline->cleanup(false, false);
  ASSERT_TRUE(add(inertialDefinition(1, 0, 0), 1000.0, 0.0));
  timeline->setTimelineTimeRange(1000.0, 5000.0);
  EXPECT_TRUE(timeline->checkTimeline(false)) << texts();
  EXPECT_TRUE(timeline->getTimelineNeedsResolving());
}

TEST_F(TimelineCheckTest, AnUndefinedRangeFailsWithoutCheckErrors) {
  ASSERT_TRUE(add(inertialDefinition(1, 0, 0), 1000.0, 0.0));
  timeline->setTimelineTimeRange(1000.0, 0.0);
  EXPECT_FALSE(timeline->checkTimeline(false));
  try {
    timeline->checkTimelineIsValid();
    FAIL() << "an unchecked timeline passed";
  } catch (const std::runtime_error& error) {
    // Not "Errors were found during timeline checking": the range failed before any check.
    EXPECT_STREQ(error.what(), "Timeline has not been checked yet");
  }
}

}  // namespace
