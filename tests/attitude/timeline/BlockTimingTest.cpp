#include "attitude/config/ProgressHandlerIF.h"
#include "tests/attitude/timeline/TimelineModule.h"

#include <gtest/gtest.h>

// The timing of one block, the estimates of open times, the default block in
// a gap, the y-direction types of a default block first or last, the slews
// between adjacent blocks and the progress relay.
namespace {

using namespace qent_test;
using namespace sims::ConfigDefinitions;
using Lines = std::vector<std::string>;
using Entries = std::vector<std::pair<std::string, std::pair<double, double>>>;
using YDirType = sims::BlockDefinition::YDirComputationType_e;

class BlockTimingTest : public ::testing::Test, protected TimelineModule {
protected:
  BlockTimingTest() {
    setDouble(PID_AG_DURATIONMIN, 60.0);
    setDouble(PID_SE_DURATIONMIN, 30.0);
    reloadAll();
  }
  Block* withInternalSlews() {
    Block* definition = inertialDefinition(0, 1, 0);
    definition->setIntSlewsDuration(10.0, 20.0, 20.0, 10.0);
    definition->setHasInternalSlews(true);
    return definition;
  }
  Block* maintenance() {
    Block* definition = inertialDefinition(1, -1, 1);
    definition->setIsMaintenanceBlock(true);
    return definition;
  }
  Block* flips(std::vector<double> starts) {
    Block* definition = inertialDefinition(1, 1, 0);
    const std::vector<double> durations(starts.size(), 50.0);
    EXPECT_TRUE(definition->setPhaseAngleFlipPowOpt(make.scAxis(1, 0, 0), static_cast<int>(starts.size()),
                                                    starts.data(), durations.data(), false));
    return definition;
  }
  Block* scan(bool borderSlews) {
    Block* definition = inertialDefinition(1, 0, 1);
    definition->setOffsetRefAxis(make.scAxis(1, 0, 0), false);
    EXPECT_TRUE(definition->setScanOffsetAngles(100.0, 1, 2, 0.0, 0.0, 1.0, 1.0, 100.0, 0.0, 30.0, 10.0,
                                                borderSlews ? 20.0 : 0.0, Block::LineAxis_e::X_AXIS, false, false));
    return definition;
  }
};

TEST_F(BlockTimingTest, OneBlockAgainstItsDefinition) {
  struct Case {
    const char* name;
    Block* definition;
    double start;
    double end;
    bool passes;
    double duration;
    Lines expected;
  } cases[] = {
      {"maintenance without times", maintenance(), 0.0, 0.0, false, 60.0,
       {"E Block time range not defined", "I Timing required for maintenance blocks"}},
      {"maintenance with times", maintenance(), 1000.0, 1100.0, true, 60.0, {}},
      {"open end", inertialDefinition(1, 0, 0), 1000.0, 0.0, true, 60.0, {}},
      {"internal slews need two slews more", withInternalSlews(), 1000.0, 1100.0, false, 120.0,
       {"E Invalid block end time", "I Block duration should be at least 120 seconds"}},
      {"half a millisecond is no duration", inertialDefinition(1, 0, 0), 1000.0, 1000.0005, false, 60.0,
       {"E Invalid block end time", "I Block end time same as block start time",
        "I Block duration should be at least 60 seconds"}},
      {"end before start", inertialDefinition(1, 0, 0), 1000.0, 900.0, false, 60.0,
       {"E Invalid block end time", "I Block end time before block start time"}},
      {"the last flip's end decides", flips({100.0, 400.0, 850.0}), 1000.0, 1800.0, false, 900.0,
       {"E Invalid block end time", "I Block duration should be at least 900 seconds"}},
      {"long enough for its flips", flips({100.0, 400.0, 850.0}), 1000.0, 1900.0, true, 900.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearMessages();
    const sims::PointingBlock block(c.definition, c.start, c.end, nullptr);
    bool slews = false;
    bool composite = false;
    double duration = 0.0;
    double before = -1.0;
    double after = -1.0;
    EXPECT_EQ(timeline->checkBlockTiming(block, *c.definition, 60.0, 30.0, slews, composite, duration, before, after),
              c.passes);
    EXPECT_EQ(messages(), c.expected);
    EXPECT_EQ(duration, c.duration);
    EXPECT_EQ(before, 0.0);
    EXPECT_EQ(after, 0.0);
  }
}

TEST_F(BlockTimingTest, CompositeBlocksNeedTimeAroundTheirReferenceEpoch) {
  for (bool borderSlews : {false, true}) {
    SCOPED_TRACE(borderSlews ? "border slews" : "no border slews");
    Block* definition = scan(borderSlews);
    double first = 0.0;
    double last = 0.0;
    ASSERT_TRUE(borderSlews ? definition->getCompositeSlewsTiming(first, last)
                            : definition->getCompositeTiming(first, last));
    ASSERT_LT(first, 60.0);
    sims::PointingBlock::ReferenceTime_s refs;
    refs.compositeRefTime = 2000.0;
    const double needBefore = 60.0 - first;
    const double needAfter = 60.0 + last;
    bool slews = false;
    bool composite = false;
    double duration = 0.0;
    double before = 0.0;
    double after = 0.0;
    const sims::PointingBlock block(definition, 2000.0 - needBefore, 2000.0 + needAfter, &refs);
    clearMessages();
    EXPECT_TRUE(timeline->checkBlockTiming(block, *definition, 60.0, 30.0, slews, composite, duration, before, after))
        << texts();
    EXPECT_TRUE(composite);
    EXPECT_EQ(before, needBefore);
    EXPECT_EQ(after, needAfter);
    EXPECT_EQ(duration, needBefore + needAfter);

    // The reference epoch on the block's start passes only without border slews.
    const sims::PointingBlock atStart(definition, 2000.0, 2000.0 + needAfter, &refs);
    clearMessages();
    EXPECT_EQ(timeline->checkBlockTiming(atStart, *definition, 60.0, 30.0), !borderSlews);
    if (borderSlews) {
      EXPECT_EQ(messages(), (Lines{"E Invalid composite block reference time", "I Reference time same as block start time",
                                   "I Delta time from start should be at least " + std::to_string(int(needBefore)) +
                                       " seconds"}));
    }
    // Without its reference epoch the block is refused.
    const sims::PointingBlock unreferenced(definition, 1000.0, 3000.0, nullptr);
    clearMessages();
    EXPECT_FALSE(timeline->checkBlockTiming(unreferenced, *definition, 60.0, 30.0));
    EXPECT_EQ(messages().front(), "E Block composite reference time not defined");
  }
}

TEST_F(BlockTimingTest, OpenTimesAreEstimatedFromTheNeighbours) {
  Block* first = inertialDefinition(1, 0, 0);
  Block* second = inertialDefinition(0, 1, 0);
  ASSERT_TRUE(add(first, 1000.0, 0.0));
  ASSERT_TRUE(addSlew());
  ASSERT_TRUE(add(second, 0.0, 3000.0));
  double end = 0.0;
  ASSERT_TRUE(timeline->setEstimatedBlockEndTime(0, &end, nullptr));
  EXPECT_EQ(end, 1060.0);
  double start = 0.0;
  ASSERT_TRUE(timeline->setEstimatedBlockStartTime(2, 0, &start, nullptr));
  EXPECT_EQ(start, 2940.0);
  EXPECT_EQ(entries(), (Entries{{"B", {1000, 1060}}, {"S", {0, 0}}, {"B", {2940, 3000}}}));

  // A block open at both ends takes its start from the block after the next slew.
  timeline->cleanup(false, false);
  ASSERT_TRUE(add(first, 1000.0, 1500.0));
  ASSERT_TRUE(addSlew());
  ASSERT_TRUE(add(second, 0.0, 0.0));
  ASSERT_TRUE(addSlew());
  ASSERT_TRUE(add(first, 4000.0, 5000.0));
  ASSERT_TRUE(timeline->setEstimatedBlockStartTime(2, 0, &start, nullptr));
  EXPECT_EQ(start, 4000.0 - 30.0 - 60.0);

  // An open block followed by the entries given: "S" a slew, "B" a block with times.
  struct Case {
    const char* name;
    int index;
    std::string after;
    const char* fatal;
  } cases[] = {{"last but one", 0, "S", "F Missing pointing block after block with open end time"},
               {"no slew after it", 0, "BB", "F Missing slew block after block with open end time"},
               {"two slews after it", 0, "SS", "F Missing pointing block after block with open end time"},
               {"past the last block", 9, "SB", "F Invalid block index while estimating block start time."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    timeline->cleanup(false, false);
    ASSERT_TRUE(add(second, 0.0, 0.0));
    double t = 2000.0;
    for (char kind : c.after) {
      ASSERT_TRUE(kind == 'S' ? addSlew() : add(first, t, t + 500.0));
      t += 1000.0;
    }
    clearMessages();
    EXPECT_FALSE(timeline->setEstimatedBlockStartTime(c.index, -1, &start, nullptr));
    EXPECT_EQ(messages(), (Lines{c.fatal}));
  }
}

TEST_F(BlockTimingTest, DefaultBlocksFitGapsLongerThanTheTable) {
  Block* before = inertialDefinition(1, 0, 0);
  Block* after = inertialDefinition(0, 1, 0);
  setDouble(PID_AG_GAPDURATIONMIN, 600.0);
  reloadAll();
  EXPECT_FALSE(timeline->fitDefaultBlockInGap(before, after, 1000.0));  // no default block
  ASSERT_TRUE(timeline->setDefaultBlockDef(*inertialDefinition(1, -1, 1)));
  EXPECT_TRUE(timeline->fitDefaultBlockInGap(before, after, 601.0));
  EXPECT_FALSE(timeline->fitDefaultBlockInGap(before, after, 600.0));  // equal does not fit
  setDouble(PID_AG_GAPDURATIONMIN, 0.0);
  reloadAll();
  EXPECT_FALSE(timeline->fitDefaultBlockInGap(before, after, 1.0e6));  // a minimum of 0 never fits
}

TEST_F(BlockTimingTest, DefaultBlocksFirstOrLastLoseTheSlewTheyHaveNot) {
  struct Case {
    YDirType type;
    YDirType first;
    YDirType last;
  } cases[] = {{YDirType::NONE, YDirType::NONE, YDirType::NONE},
               {YDirType::MAX_PTR_DURATION, YDirType::MIN_SLEW_AFTER, YDirType::MIN_SLEW_BEFORE},
               {YDirType::MIN_SLEW_BEFORE, YDirType::NONE, YDirType::MIN_SLEW_BEFORE},
               {YDirType::MIN_SLEW_AFTER, YDirType::MIN_SLEW_AFTER, YDirType::NONE}};
  for (const Case& c : cases) {
    Block* first = inertialDefinition(1, 0, 0);
    Block* last = inertialDefinition(1, 0, 0);
    first->setYDirComputationType(c.type);
    last->setYDirComputationType(c.type);
    ASSERT_TRUE(timeline->fixFirstBlockYDirComputationType(*first));
    ASSERT_TRUE(timeline->fixLastBlockYDirComputationType(*last));
    YDirType type = YDirType::NONE;
    first->getYDirComputationType(type);
    EXPECT_EQ(type, c.first) << static_cast<int>(c.type);
    last->getYDirComputationType(type);
    EXPECT_EQ(type, c.last) << static_cast<int>(c.type);
  }
}

TEST_F(BlockTimingTest, SlewsGoBetweenPointingBlocksThatHaveNone) {
  Block* slewLike = inertialDefinition(1, -1, 1);
  slewLike->setMustBehaveLikeSlew(true);
  ASSERT_TRUE(add(inertialDefinition(1, 0, 0), 1000.0, 2000.0));
  ASSERT_TRUE(add(inertialDefinition(0, 1, 0), 2100.0, 3000.0));  // gets a slew
  ASSERT_TRUE(addSlew());
  ASSERT_TRUE(add(inertialDefinition(1, 1, 0), 3100.0, 4000.0));  // has one
  ASSERT_TRUE(add(withInternalSlews(), 4000.0, 5000.0));          // has its own
  ASSERT_TRUE(add(inertialDefinition(1, 0, 1), 5000.0, 6000.0));  // follows internal slews
  ASSERT_TRUE(add(slewLike, 6000.0, 6100.0));                     // behaves like one
  ASSERT_TRUE(timeline->updateTimelineBlocks());
  EXPECT_EQ(entries(), (Entries{{"B", {1000, 2000}},
                                {"S", {0, 0}},
                                {"B", {2100, 3000}},
                                {"S", {0, 0}},
                                {"B", {3100, 4000}},
                                {"B", {4000, 5000}},
                                {"B", {5000, 6000}},
                                {"B", {6000, 6100}}}));
  // The links follow the new order.
  EXPECT_EQ(timeline->getPointingBlock(1)->getNextPointingBlock(), timeline->getPointingBlock(2));
  EXPECT_EQ(timeline->getPointingBlock(2)->getPreviousPointingBlock(), timeline->getPointingBlock(1));
}

// A progress handler that records what it hears and refuses from a percentage on.
struct ProgressRecord : sims::ProgressHandlerIF {
  std::vector<int> heard;
  int refuseFrom = 1000;
  bool reportProgress(int percent) override {
    heard.push_back(percent);
    return percent < refuseFrom;
  }
};

TEST_F(BlockTimingTest, ProgressIsRelayedOncePerPercentage) {
  ProgressRecord progress;
  progress.refuseFrom = 50;
  int last = 0;
  EXPECT_FALSE(sims::TimelineHandler::reportProgress(&progress, 10, last));
  EXPECT_FALSE(sims::TimelineHandler::reportProgress(&progress, 10, last));
  EXPECT_TRUE(sims::TimelineHandler::reportProgress(&progress, 60, last));  // asks to stop
  EXPECT_EQ(last, 10);
  EXPECT_FALSE(sims::TimelineHandler::reportProgress(nullptr, 70, last));
  EXPECT_EQ(last, 70);
  EXPECT_EQ(progress.heard, (std::vector<int>{10, 60}));
}

}  // namespace
