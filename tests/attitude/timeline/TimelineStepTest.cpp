#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "attitude/config/TimeUtils.h"
#include "tests/attitude/generation/ConstraintDouble.h"
#include "tests/attitude/timeline/TimelineModule.h"
#include "tests/support/TestNames.h"

// The attitude profiles of an initialised timeline and the step update.
namespace {

using namespace qent_test;
using namespace sims::ConfigDefinitions;
using namespace sims::TimelineDefinitions;
using Lines = std::vector<std::string>;
using sims::AttitudeProfileList;

double alignment(const std::array<double, 4>& a, const std::array<double, 4>& b) {
  return std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]);
}

// Constraints of the host outlive the handlers that call them: they are made first.
struct HostConstraints {
  ConstraintDouble lateStart;
  ConstraintDouble watcher;
};

class TimelineStepTest : public ::testing::Test, protected HostConstraints, protected TimelineModule {
protected:
  TimelineStepTest() {
    setDouble(PID_AG_SETTLINGTIMEBEFORE, 30.0);
    setDouble(PID_AG_SETTLINGTIMEAFTER, 20.0);
    reloadAll();
    first = inertialDefinition(1, 0, 0);
    second = inertialDefinition(0, 1, 0);
  }
  // A block, a slew from 2000 s to 2300 s, a block; checked and initialised,
  // the messages of the initialisation kept.
  void initialiseTwoBlocks(bool generateProfiles = true) {
    ASSERT_TRUE(add(first, 1000.0, 2000.0));
    ASSERT_TRUE(addSlew());
    ASSERT_TRUE(add(second, 2300.0, 3300.0));
    ASSERT_TRUE(timeline->checkTimeline(false)) << texts();
    clearMessages();
    ASSERT_TRUE(timeline->initTimeline(generateProfiles, nullptr, false)) << texts();
  }
  AttitudeData_s step(double t, CheckType_e check = CHECK_NONE) {
    AttitudeData_s data;
    EXPECT_TRUE(timeline->updateTimeline(t, check, data, true)) << t << texts();
    return data;
  }
  Block* first = nullptr;
  Block* second = nullptr;
};

TEST_F(TimelineStepTest, StepsFollowTheBlocksAndTheSlewBetweenThem) {
  initialiseTwoBlocks();
  const AttitudeProfileList& profiles = timeline->getAttitudeProfiles();
  EXPECT_FALSE(profiles.getListHasGaps());
  double start = 0.0;
  double end = 0.0;
  ASSERT_TRUE(profiles.getStartTime(start) && profiles.getEndTime(end));
  EXPECT_EQ(start, 1000.0);
  EXPECT_EQ(end, 3300.0);

  struct Case {
    double t;
    int block;
    BlockType_e type;
    bool settling;
  } cases[] = {{1000.0, 0, BLOCK_POINTING, false}, {1500.0, 0, BLOCK_POINTING, false},
               {1975.0, 0, BLOCK_POINTING, false}, {1979.5, 0, BLOCK_POINTING, false},
               // Settling: from 20 s before a slew, the bound included; up to 30 s after it, excluded.
               {1980.0, 0, BLOCK_POINTING, true},  {1985.0, 0, BLOCK_POINTING, true},
               {2150.0, 1, BLOCK_SLEW, false},     {2310.0, 2, BLOCK_POINTING, true},
               {2329.5, 2, BLOCK_POINTING, true},  {2330.0, 2, BLOCK_POINTING, false},
               {2340.0, 2, BLOCK_POINTING, false}, {3300.0, 2, BLOCK_POINTING, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const AttitudeData_s data = step(c.t);
    EXPECT_EQ(data.block, timeline->getPointingBlock(c.block));
    EXPECT_EQ(data.blockType, c.type);
    EXPECT_EQ(data.inSettling, c.settling);
    EXPECT_FALSE(data.inError);
    if (c.type == BLOCK_POINTING) {
      // Inertial pointings hold still, on their definitions' attitudes.
      EXPECT_NEAR(alignment(data.quaternion, attitude(c.block == 0 ? *first : *second, c.t)), 1.0, 1e-12);
      EXPECT_LT(data.bodyRateNorm, 1e-9);
    } else {
      EXPECT_GT(data.bodyRateNorm, 1e-3);
    }
  }
  // Every step left its record for the kernels.
  const std::vector<AttitudeDataInstance_s> records = timeline->getAttitudeDataInstances();
  ASSERT_EQ(records.size(), std::size(cases));
  EXPECT_EQ(records[6].time, 2150.0);
  EXPECT_EQ(records[6].block, timeline->getPointingBlock(1));
}

TEST_F(TimelineStepTest, WithoutUnitKernelsOnlyTheLastStepIsKept) {
  initialiseTwoBlocks();
  timeline->setStepHistoryKept(false);
  const double times[] = {1000.0, 1500.0, 2150.0, 2310.0};
  for (double t : times) {
    const AttitudeData_s data = step(t);
    const std::vector<AttitudeDataInstance_s> records = timeline->getAttitudeDataInstances();
    ASSERT_EQ(records.size(), 1u) << t;
    EXPECT_EQ(records[0].time, t);
    EXPECT_EQ(records[0].block, data.block);
    EXPECT_EQ(records[0].saRotAngle, data.saRotAngle);
  }
  // Asked to keep every record again, the history grows from the last one.
  timeline->setStepHistoryKept(true);
  step(3000.0);
  step(3300.0);
  const std::vector<AttitudeDataInstance_s> records = timeline->getAttitudeDataInstances();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].time, 2310.0);
  EXPECT_EQ(records[2].time, 3300.0);
}

TEST_F(TimelineStepTest, ABlockThatBehavesLikeASlewStepsAsAPointingBlock) {
  // Its entry is an internal slew: a pointing block that turns, and the block
  // after it settles as after a slew.
  Block* slewLike = inertialDefinition(1, -1, 1);
  slewLike->setMustBehaveLikeSlew(true);
  ASSERT_TRUE(add(first, 1000.0, 2000.0));
  ASSERT_TRUE(add(slewLike, 2000.0, 2300.0));
  ASSERT_TRUE(add(second, 2300.0, 3300.0));
  ASSERT_TRUE(timeline->checkTimeline(false)) << texts();
  ASSERT_TRUE(timeline->initTimeline(true, nullptr, false)) << texts();
  ASSERT_EQ(timeline->getAttitudeProfiles().getProfileSubType(1), AttitudeProfileList::PST_INTERNAL_SLEW);
  const AttitudeData_s turning = step(2150.0);
  EXPECT_EQ(turning.block, timeline->getPointingBlock(1));
  EXPECT_EQ(turning.blockType, BLOCK_POINTING);
  EXPECT_GT(turning.bodyRateNorm, 1e-3);
  EXPECT_TRUE(step(2310.0).inSettling);
  EXPECT_FALSE(step(2340.0).inSettling);
}

TEST_F(TimelineStepTest, AStepOutsideTheProfilesFailsOnce) {
  initialiseTwoBlocks();
  AttitudeData_s data;
  EXPECT_FALSE(timeline->updateTimeline(500.0, CHECK_NONE, data, true));
  EXPECT_EQ(messages(), (Lines{"E Current time before timeline attitude profiles start time"}));
  EXPECT_FALSE(timeline->updateTimeline(4000.0, CHECK_NONE, data, true));
  EXPECT_EQ(messages().size(), 1u);  // the run is already in error
  EXPECT_TRUE(timeline->getTimelineRuntimeError());

  // A changed timeline must be initialised again.
  timeline->cleanup(true, false);
  clearMessages();
  ASSERT_TRUE(timeline->checkTimeline(false));
  ASSERT_TRUE(timeline->initTimeline(true, nullptr, false));
  ASSERT_TRUE(timeline->deleteSlewBlocks());
  clearMessages();
  EXPECT_FALSE(timeline->updateTimeline(1500.0, CHECK_NONE, data, true));
  EXPECT_EQ(messages(), (Lines{"F Timeline needs re-initialisation due to changes"}));
}

TEST_F(TimelineStepTest, WithoutSamplesTheAttitudeComesFromTheDefinition) {
  initialiseTwoBlocks(false);
  const AttitudeData_s data = step(1500.0);
  EXPECT_NEAR(alignment(data.quaternion, attitude(*first, 1500.0)), 1.0, 1e-12);
  EXPECT_EQ(data.bodyRateNorm, 0.0);
  // Constraints cannot be checked without the profiles' samples.
  AttitudeData_s checked;
  EXPECT_FALSE(timeline->updateTimeline(1600.0, CHECK_EVERY_STEP, checked, true));
  EXPECT_EQ(messages(), (Lines{"F Cannot check attitude constraints", "I No timeline attitude profiles have been generated"}));
}

TEST_F(TimelineStepTest, TheQuaternionKeepsItsHemisphereOverAWholeTurn) {
  // Tracking the planet over more than one orbit turns the spacecraft round once.
  Block* tracking = own(block(Block::PointingMode_e::TRACK));
  const double period = 2.0 * OrbitEnvironment::kPi / OrbitEnvironment::meanMotion();
  ASSERT_TRUE(add(tracking, 1000.0, 1000.0 + period + 600.0));
  ASSERT_TRUE(timeline->checkTimeline(false)) << texts();
  ASSERT_TRUE(timeline->initTimeline(true, nullptr, false)) << texts();
  std::array<double, 4> previous{};
  int negativeScalars = 0;
  for (double t = 1000.0; t <= 1000.0 + period + 600.0; t += 20.0) {
    const AttitudeData_s data = step(t);
    const auto expected = attitude(*tracking, t);
    EXPECT_NEAR(alignment(data.quaternion, expected), 1.0, 1e-6) << t;
    if (t > 1000.0) {
      const double d = data.quaternion[0] * previous[0] + data.quaternion[1] * previous[1] +
                       data.quaternion[2] * previous[2] + data.quaternion[3] * previous[3];
      EXPECT_GT(d, 0.9) << t;
    }
    if (data.quaternion[3] < 0.0) ++negativeScalars;
    previous = data.quaternion;
  }
  // The output followed the turn past a scalar part of 0 instead of jumping back.
  EXPECT_GT(negativeScalars, 10);
  // Without continuity the profiles' own values come out (non-negative scalar part).
  AttitudeData_s raw;
  ASSERT_TRUE(timeline->updateTimeline(1000.0 + period, CHECK_NONE, raw, false));
  EXPECT_GE(raw.quaternion[3], 0.0);
}

// The slew breaks a constraint when it starts later than 1900.25 s. The start
// search first tries the longest slew allowed to the slew end (2300 s), then
// bisects between the last passing start and the last breaking one, the slew
// end (a slew of no length) at first; the end search first tries the longest
// slew from the slew start (2000 s), which already breaks.
class BrokenSlewSolutionTest : public TimelineStepTest,
                               public ::testing::WithParamInterface<std::tuple<double, double, double>> {};

TEST_P(BrokenSlewSolutionTest, IsReportedWithTheSlewTimesThatWouldSolveIt) {
  const auto [maximum, accuracy, solution] = GetParam();
  if (maximum > 0.0) setDouble(PID_SE_DURATIONMAX, maximum);
  setDouble(PID_SE_SLEW_SOLUTION_ACCURACY, accuracy);
  reloadAll();
  lateStart.rule = [](double firstSample, double, const double*) { return firstSample > 1900.25; };
  handler->registerExternalConstraint(&lateStart);
  initialiseTwoBlocks();
  EXPECT_EQ(messages(), (Lines{"E Invalid slew due to attitude constraint breaks found",
                               "I Starting the slew at " + sims::TimeUtils::absoluteTimeToStr(solution) +
                                   " or earlier would solve breaks",
                               "I Impossible to find a feasible slew solution after slew end time: " +
                                   sims::TimeUtils::absoluteTimeToStr(2300.0),
                               "I During slew checking after pointing block"}));
  // The slew stays in the timeline, in error even when the step checks nothing.
  EXPECT_TRUE(step(2150.0).inError);
  EXPECT_FALSE(step(2350.0).inError);
}

INSTANTIATE_TEST_SUITE_P(Searches, BrokenSlewSolutionTest,
                         ::testing::Values(
                             // At most 1000 s, to the millisecond (an accuracy of 0 still ends).
                             std::make_tuple(1000.0, 0.0, 1900.25),
                             // SE_DURATIONMAX keeps its default, 0: no maximum, the first trials
                             // span the whole blocks (from 1000 s, to 3300 s). With an accuracy of
                             // 100 s: 1000 passes, 1650 passes, 1975 breaks, 1812.5 passes, 1893.75
                             // passes and the interval is 81.25 s wide.
                             std::make_tuple(0.0, 100.0, 1893.75)),
                         qent_test::namedBy([](const auto& c) {
                           return "longest" + std::to_string(static_cast<int>(std::get<0>(c))) + "s_accuracy" +
                                  std::to_string(static_cast<int>(std::get<1>(c))) + "s";
                         }));

TEST_F(TimelineStepTest, ASlewBrokenTowardsOneDirectionIsTriedTowardsTheOther) {
  using YDir = Block::YDir_e;
  // The block after the slew chooses its y-direction with the slew before it.
  second->setPhaseAnglePowOpt(YDir::PLUS_Y, 90.0, Block::YDirComputationType_e::MIN_SLEW_BEFORE, false);
  const auto plusEnd = attitude(*second, 2300.0);
  second->setPhaseAngleYDir(YDir::MINUS_Y);
  const auto minusEnd = attitude(*second, 2300.0);
  ASSERT_LT(alignment(plusEnd, minusEnd), 0.9);
  second->setPhaseAngleYDir(YDir::PLUS_Y);
  // Arriving on the plus-Y attitude breaks a constraint.
  lateStart.rule = [plusEnd](double, double, const double* q) {
    return alignment(plusEnd, {q[0], q[1], q[2], q[3]}) > 0.999;
  };
  handler->registerExternalConstraint(&lateStart);
  initialiseTwoBlocks();
  // The first try, towards plus Y, is named; the second, towards minus Y, passes.
  EXPECT_EQ(messages(), (Lines{"I Invalid slew due to attitude constraint breaks found while finding YDir=Auto "
                               "solution with YDir=True",
                               "I During slew checking after pointing block"}));
  EXPECT_EQ(second->getPhaseAngleYDir(), YDir::MINUS_Y);
  EXPECT_FALSE(step(2150.0).inError);
  EXPECT_NEAR(alignment(step(2600.0).quaternion, minusEnd), 1.0, 1e-6);
}

TEST_F(TimelineStepTest, CheckModesClearOrKeepTheUnitsFlags) {
  timeline->registerExternalConstraint(&watcher);
  initialiseTwoBlocks();
  struct Case {
    CheckType_e check;
    int resets;
    std::size_t queries;
  } cases[] = {{CHECK_NONE, 3, 0}, {CHECK_EVERY_STEP, 3, 3}, {CHECK_TRANSITIONS, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.check));
    watcher.resets = 0;
    watcher.queries.clear();
    for (double t : {1100.0, 1101.0, 1102.0}) step(t, c.check);
    EXPECT_EQ(watcher.resets, c.resets);
    ASSERT_EQ(watcher.queries.size(), c.queries);
    for (const auto& query : watcher.queries) {
      EXPECT_EQ(query.type, static_cast<int>(c.check));
      EXPECT_FALSE(query.skip);
    }
  }
  // A block that skips its checks clears the flags and asks nothing.
  first->setSkipConstraintChecks(true);
  watcher.resets = 0;
  watcher.queries.clear();
  step(1200.0, CHECK_TRANSITIONS);
  EXPECT_EQ(watcher.resets, 1);
  EXPECT_TRUE(watcher.queries.empty());
  EXPECT_EQ(watcher.times.back(), 1200.0);  // it was still updated
}

}  // namespace
