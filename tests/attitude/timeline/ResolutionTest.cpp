#include "attitude/config/TimeUtils.h"
#include "tests/attitude/timeline/TimelineModule.h"

#include <gtest/gtest.h>

// The resolution of a checked timeline: default blocks in gaps, slews, open
// times, merging and the faults that stop it.
namespace {

using namespace qent_test;
using namespace sims::ConfigDefinitions;
using Lines = std::vector<std::string>;
using Entries = std::vector<std::pair<std::string, std::pair<double, double>>>;

std::string at(double t) { return sims::TimeUtils::absoluteTimeToStr(t); }

class ResolutionTest : public ::testing::Test, protected TimelineModule {
protected:
  ResolutionTest() {
    setDouble(PID_SE_DURATIONMIN, 60.0);
    // Slews around default blocks take the configured minimum, longer than any slew found here.
    setDouble(PID_AC_SLEWDURATIONMIN, 1200.0);
    setDouble(PID_AG_GAPDURATIONMIN, 100.0);
    reloadAll();
    defaultPointing = inertialDefinition(1, 1, 1);
  }
  void useDefaultBlock() { ASSERT_TRUE(timeline->setDefaultBlockDef(*defaultPointing)); }
  Block* defaultPointing = nullptr;
};

TEST_F(ResolutionTest, DefaultBlocksFillTheTimelineAtBothEnds) {
  setBool(PID_AG_FILLGAPSSTARTANDEND, true);
  reloadAll();
  useDefaultBlock();
  ASSERT_TRUE(add(inertialDefinition(1, 0, 0), 20000.0, 21000.0));
  timeline->setTimelineTimeRange(10000.0, 30000.0);
  ASSERT_TRUE(timeline->checkTimeline(false)) << texts();
  ASSERT_TRUE(timeline->getTimelineNeedsResolving());
  ASSERT_TRUE(timeline->resolveTimelineBlocks(nullptr)) << texts();
  EXPECT_FALSE(timeline->getTimelineNeedsResolving());
  EXPECT_EQ(entries(), (Entries{{"B", {10000, 18800}},
                                {"S", {0, 0}},
                                {"B", {20000, 21000}},
                                {"S", {0, 0}},
                                {"B", {22200, 30000}}}));
  // The inserted blocks point as the default block does, each on a copy of its own.
  const Block* first = timeline->getPointingBlock(0)->getBlockDefinition();
  const Block* last = timeline->getPointingBlock(4)->getBlockDefinition();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(last, nullptr);
  EXPECT_NE(first, last);
  bool equal = false;
  ASSERT_TRUE(const_cast<Block*>(first)->checkIfEqual(*defaultPointing, equal));
  EXPECT_TRUE(equal);
}

TEST_F(ResolutionTest, AdjacentBlocksNeedInternalSlews) {
  // Blocks less than a millisecond apart are adjacent; 5 ms apart they leave a gap.
  const struct {
    double secondStart;
    Lines expected;
  } rows[] = {
      {2000.0, {"F Invalid adjacent blocks without internal slews after block at " + at(2000.0)}},
      {2000.0009, {"F Invalid adjacent blocks without internal slews after block at " + at(2000.0)}},
      {2000.005,
       {"E Invalid gap to fit a slew after block at " + at(2000.0),
        "I Gap duration 0.005 [s] below minimum allowed 60 [s] at " + at(2000.0)}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.secondStart);
    timeline->cleanup(false, false);
    clearMessages();
    ASSERT_TRUE(add(inertialDefinition(1, 0, 0), 1000.0, 2000.0));
    ASSERT_TRUE(add(inertialDefinition(0, 1, 0), row.secondStart, 3000.0));
    timeline->setTimelineTimeRange(1000.0, 3000.0);
    EXPECT_FALSE(timeline->resolveTimelineBlocks(nullptr));
    EXPECT_EQ(messages(), row.expected);
  }

  timeline->cleanup(false, false);
  clearMessages();
  Block* withSlews = inertialDefinition(0, 1, 0);
  withSlews->setIntSlewsDuration(10.0, 20.0, 20.0, 10.0);
  withSlews->setHasInternalSlews(true);
  ASSERT_TRUE(add(inertialDefinition(1, 0, 0), 1000.0, 2000.0));
  ASSERT_TRUE(add(withSlews, 2000.0, 3000.0));
  timeline->setTimelineTimeRange(1000.0, 3000.0);
  EXPECT_TRUE(timeline->resolveTimelineBlocks(nullptr)) << texts();
  EXPECT_EQ(entries(), (Entries{{"B", {1000, 2000}}, {"B", {2000, 3000}}}));
}

TEST_F(ResolutionTest, SlewSequencesAndGapsTooShortForASlew) {
  struct Case {
    const char* name;
    std::string layout;  // "S" a slew, "b" a block of 1000 s after a 40 s gap, "B" after a 100 s gap
    bool resolves;
    Lines expected;
  } cases[] = {
      {"slew first", "SB", false,
       {"F Invalid slew block sequence in timeline at " + at(1000.0), "I Slew block found at timeline start"}},
      {"two slews", "BSSB", false,
       {"F Invalid slew block sequence in timeline at " + at(2000.0), "I Duplicated slew block found after pointing block"}},
      {"gap of 40 s", "Bb", false,
       {"E Invalid gap to fit a slew after block at " + at(2000.0),
        "I Gap duration 40 [s] below minimum allowed 60 [s] at " + at(2000.0)}},
      {"gap of 100 s", "BB", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    timeline->cleanup(false, false);
    clearMessages();
    double t = 1000.0;
    for (char kind : c.layout) {
      if (kind == 'S') {
        ASSERT_TRUE(addSlew());
        continue;
      }
      if (t > 1000.0) t += kind == 'b' ? 40.0 : 100.0;
      ASSERT_TRUE(add(inertialDefinition(kind == 'b' ? 0 : 1, 1, 0), t, t + 1000.0));
      t += 1000.0;
    }
    EXPECT_EQ(timeline->resolveTimelineBlocks(nullptr), c.resolves);
    EXPECT_EQ(messages(), c.expected);
  }
  // The gap of 100 s got a slew, and the block after it the ordinary slew type.
  EXPECT_EQ(entries(), (Entries{{"B", {1000, 2000}}, {"S", {0, 0}}, {"B", {2100, 3100}}}));
  EXPECT_EQ(timeline->getPointingBlock(2)->getSlewType(), sims::BlockReference::SlewType_e::SLEW);
}

TEST_F(ResolutionTest, AnOpenStartFollowsTheShortestValidSlew) {
  setDouble(PID_AC_SLEWDURATIONMIN, 0.0);
  reloadAll();
  ASSERT_TRUE(add(inertialDefinition(1, 0, 0), 1000.0, 2000.0));
  ASSERT_TRUE(addSlew());
  ASSERT_TRUE(add(inertialDefinition(0, 1, 0), 0.0, 4000.0));
  ASSERT_TRUE(timeline->checkTimeline(false)) << texts();
  ASSERT_TRUE(timeline->resolveTimelineBlocks(nullptr)) << texts();
  const double start = timeline->getPointingBlock(2)->getStartTime();
  // The slew of a quarter turn takes more than its minimum and much less than the gap left.
  EXPECT_GT(start, 2000.0 + 60.0);
  EXPECT_LT(start, 2000.0 + 1000.0);
  // It is the shortest slew the attitude handler finds for the pair.
  double slewStart = 0.0;
  double slewEnd = 0.0;
  sims::PointingBlock probe(*timeline->getPointingBlock(2));
  probe.setTimeRange(4000.0 - 60.0, 4000.0, nullptr);
  ASSERT_TRUE(handler->computeSlewDuration(*timeline->getPointingBlock(0), probe,
                                           sims::AttitudeHandler::SLEW_POLICY_FIXED_START, false, slewStart,
                                           slewEnd));
  EXPECT_EQ(slewStart, 2000.0);
  EXPECT_NEAR(start, slewEnd, 1e-9);
}

TEST_F(ResolutionTest, ABlockEqualToTheDefaultIsStretchedInsteadOfFilled) {
  setBool(PID_AG_MERGEBLOCKSWITHDEFAULTBLOCK, true);
  reloadAll();
  useDefaultBlock();
  ASSERT_TRUE(add(own(std::make_unique<Block>(*defaultPointing)), 1000.0, 2000.0));
  ASSERT_TRUE(add(inertialDefinition(1, 0, 0), 6000.0, 7000.0));
  ASSERT_TRUE(timeline->checkTimeline(false)) << texts();
  ASSERT_TRUE(timeline->resolveTimelineBlocks(nullptr)) << texts();
  EXPECT_EQ(entries(), (Entries{{"B", {1000, 4800}}, {"S", {0, 0}}, {"B", {6000, 7000}}}));
}

TEST_F(ResolutionTest, AnEmptyTimelineResolves) {
  timeline->setTimelineTimeRange(1000.0, 3000.0);
  EXPECT_TRUE(timeline->resolveTimelineBlocks(nullptr));
  EXPECT_TRUE(timeline->isTimelineEmpty());
}

}  // namespace
