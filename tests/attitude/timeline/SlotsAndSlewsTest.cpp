#include "attitude/config/TimeUtils.h"
#include <fmt/format.h>
#include <cmath>
#include "tests/attitude/timeline/TimelineModule.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

// Flip and off-loading slots from event times, and the choice of a block's
// automatic y-direction by the slew that reaches it.
namespace {

using namespace qent_test;
using namespace sims::ConfigDefinitions;
using Lines = std::vector<std::string>;
using YDir = sims::BlockDefinition::YDir_e;
using YDirType = sims::BlockDefinition::YDirComputationType_e;
using sims::AttitudeHandler;

class SlotsAndSlewsTest : public ::testing::Test, protected TimelineModule {
protected:
  SlotsAndSlewsTest() {
    before = inertialDefinition(1, 0, 0);
    after = inertialDefinition(0, 1, 0);
  }
  std::vector<double> flipOffsets(Block* definition) {
    sims::DirectionDefinition axis(pointing.registry());
    int count = 0;
    const double* starts = nullptr;
    const double* durations = nullptr;
    if (!definition->getPhaseAngleFlipPowOpt(axis, count, starts, durations)) return {};
    return std::vector<double>(starts, starts + count);
  }
  std::vector<double> wolOffsets(Block* definition) {
    std::vector<double> starts;
    std::vector<double> durations;
    definition->getWolTime(starts, durations);
    return starts;
  }
  Block* before = nullptr;
  Block* after = nullptr;
};

TEST_F(SlotsAndSlewsTest, FlipSlotsAreCentredOnTheirTimesInsideTheirBlocks) {
  ASSERT_TRUE(add(before, 1000.0, 2000.0));
  ASSERT_TRUE(addSlew());
  ASSERT_TRUE(add(after, 2300.0, 3300.0));
  // Unsorted times; the flip lasts 300 s around each.
  EXPECT_TRUE(timeline->insertFlipTimeSlots({2800.0, 1700.0, 1200.0}));
  EXPECT_EQ(flipOffsets(before), (std::vector<double>{50.0, 550.0}));
  EXPECT_EQ(flipOffsets(after), (std::vector<double>{350.0}));
  // A flip reaching into the slew is refused and reported by the block.
  clearMessages();
  EXPECT_FALSE(timeline->insertFlipTimeSlots({2200.0}));
  EXPECT_EQ(messages().front(), "E Cannot insert FLIP slot at " + sims::TimeUtils::absoluteTimeToStr(2050.0));
}

TEST_F(SlotsAndSlewsTest, OffLoadingTimesReplaceThoseOfEveryBlockVisited) {
  Block* third = inertialDefinition(1, 1, 0);
  ASSERT_TRUE(add(before, 1000.0, 2000.0));
  ASSERT_TRUE(addSlew());
  ASSERT_TRUE(add(after, 2300.0, 3300.0));
  ASSERT_TRUE(addSlew());
  ASSERT_TRUE(add(third, 3600.0, 4600.0));
  before->setWolTime({10.0}, {600.0});
  third->setWolTime({20.0}, {600.0});
  EXPECT_TRUE(timeline->insertWolTimeSlots({2400.0}));
  EXPECT_EQ(wolOffsets(before), std::vector<double>{});  // visited before the time's block: emptied
  EXPECT_EQ(wolOffsets(after), std::vector<double>{100.0});
  EXPECT_EQ(wolOffsets(third), std::vector<double>{20.0});  // after the last time's block: kept
}

TEST_F(SlotsAndSlewsTest, InitialisationTakesTheSlotsFromTheEventStore) {
  ASSERT_TRUE(add(before, 1000.0, 2000.0));
  ASSERT_TRUE(addSlew());
  ASSERT_TRUE(add(after, 2300.0, 3300.0));
  events.startBulkEventInsertion();
  events.inserBulktEvent(1500.0, "FLIP_MID_TIME", "FLIP_MID_TIME", 1);
  events.inserBulktEvent(2500.0, "OWOL_START", "OWOL_START", 1);
  events.stopBulkEventInsertion();
  ASSERT_TRUE(timeline->checkTimeline(false)) << texts();
  ASSERT_TRUE(timeline->initTimeline(false, nullptr, true)) << texts();
  EXPECT_EQ(flipOffsets(before), std::vector<double>{350.0});
  EXPECT_EQ(wolOffsets(after), std::vector<double>{200.0});
}

TEST_F(SlotsAndSlewsTest, TheSlewIntoAnAutomaticBlockChoosesItsShorterDirection) {
  // A limited body rate makes the larger turn the longer slew; the block
  // after looks square to the Sun, where its arrays can face it either way.
  setDouble(PID_AC_SCANGVELMAX, 0.2);
  double sun[3], craft[3], velocity[3];
  OrbitEnvironment::state(3000.0, OrbitEnvironment::SUN, sun, velocity);
  OrbitEnvironment::state(3000.0, OrbitEnvironment::QENTSAT, craft, velocity);
  const double towards[3] = {sun[0] - craft[0], sun[1] - craft[1], sun[2] - craft[2]};
  after = inertialDefinition(towards[1], -towards[0], 0.0);  // square to the Sun
  // The arrays' axis square to the Sun: either direction about the boresight reaches it.
  after->setPhaseAnglePowOpt(YDir::PLUS_Y, 90.0, YDirType::MIN_SLEW_BEFORE, false);
  sims::PointingBlock first(before, 1000.0, 2000.0, nullptr);
  sims::PointingBlock second(after, 3000.0, 4000.0, nullptr);
  // The two slews, found by the attitude handler for each direction.
  double s[2], e[2];
  for (int k = 0; k < 2; ++k) {
    after->setPhaseAngleYDir(k == 0 ? YDir::PLUS_Y : YDir::MINUS_Y);
    ASSERT_TRUE(handler->computeSlewDuration(first, second, AttitudeHandler::SLEW_POLICY_FIXED_START, false, s[k],
                                             e[k]));
  }
  const double d1 = e[0] - s[0];
  const double d2 = e[1] - s[1];
  ASSERT_GT(std::fabs(d1 - d2), 1.0) << "the directions should differ" << texts();
  after->setPhaseAngleYDir(YDir::UNDEFINED);
  double slewStart = 0.0;
  double slewEnd = 0.0;
  ASSERT_TRUE(timeline->getMinValidSlew(first, second, AttitudeHandler::SLEW_POLICY_FIXED_START, false, slewStart,
                                        slewEnd))
      << texts();
  const bool plus = d1 < d2;
  EXPECT_EQ(after->getPhaseAngleYDir(), plus ? YDir::PLUS_Y : YDir::MINUS_Y);
  EXPECT_EQ(slewStart, plus ? s[0] : s[1]);
  EXPECT_EQ(slewEnd, plus ? e[0] : e[1]);
  std::vector<std::string> comments;
  ASSERT_TRUE(after->getCommentText(comments));
  const auto date = sims::TimelineHandler::hixTime2Date;
  EXPECT_EQ(comments, (Lines{fmt::format("Slew before: Solution YDir=True, slew start: {}, end: {}, duration: {:.6g}s",
                                         date(s[0]), date(e[0]), d1),
                             fmt::format("Slew before: Solution YDir=False, slew start: {}, end: {}, duration: {:.6g}s",
                                         date(s[1]), date(e[1]), d2),
                             plus ? "Solution YDir=True SELECTED" : "Solution YDir=False SELECTED"}));

  // Both blocks automatic: the slew decides neither.
  before->setPhaseAnglePowOpt(YDir::MINUS_Y, 90.0, YDirType::MIN_SLEW_AFTER, false);
  clearMessages();
  ASSERT_TRUE(timeline->getMinValidSlew(first, second, AttitudeHandler::SLEW_POLICY_FIXED_START, false, slewStart,
                                        slewEnd));
  EXPECT_EQ(messages(), (Lines{"W Previous block cannot have also YDir computation set to auto.",
                               std::string("I Assuming YDir = ") + (plus ? "true" : "false")}));
}

TEST_F(SlotsAndSlewsTest, TheMaxPointingTypeKeepsBothDurationsOfTheSlewIntoIt) {
  after->setPhaseAnglePowOpt(YDir::PLUS_Y, 90.0, YDirType::MAX_PTR_DURATION, false);
  sims::PointingBlock first(before, 1000.0, 2000.0, nullptr);
  sims::PointingBlock second(after, 3000.0, 4000.0, nullptr);
  double slewStart = 0.0;
  double slewEnd = 0.0;
  ASSERT_TRUE(timeline->getMinValidSlew(first, second, AttitudeHandler::SLEW_POLICY_FIXED_START, false, slewStart,
                                        slewEnd));
  double endBefore = 0.0, durationTrue = 0.0, durationFalse = 0.0;
  after->getPrevSlewDurationsYDirAuto(endBefore, durationTrue, durationFalse);
  EXPECT_EQ(endBefore, 2000.0);
  EXPECT_GT(durationTrue, 0.0);
  EXPECT_GT(durationFalse, 0.0);
  EXPECT_EQ(slewEnd - slewStart, std::min(durationTrue, durationFalse));
  // The selection is left to the slew after the block: no selection comment.
  std::vector<std::string> comments;
  ASSERT_TRUE(after->getCommentText(comments));
  EXPECT_EQ(comments.size(), 2u);
}

TEST_F(SlotsAndSlewsTest, SkippedSlewChecksCompareTheGapWithTheTable) {
  TempDir dir;
  writeText(dir / "slews.csv", "from,to,slew,gap\n,,600,0\n");  // definitions without names
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(timeline->loadMinSlewFile(dir / "slews.csv"));
  ::testing::internal::GetCapturedStdout();
  setBool(PID_AC_SKIPSLEWBLOCKS, true);
  ASSERT_TRUE(timeline->configureConstraintChecks());
  clearMessages();
  sims::PointingBlock first(before, 1000.0, 2000.0, nullptr);
  for (double gap : {500.0, 600.0}) {
    SCOPED_TRACE(gap);
    sims::PointingBlock second(after, 2000.0 + gap, 4000.0, nullptr);
    sims::AttitudeProfileList::AttitudeProfileData_s entry;
    clearMessages();
    ASSERT_TRUE(timeline->checkSlewProfileData(first, second, sims::BlockReference::SlewType_e::SLEW, false, false,
                                               entry));
    EXPECT_EQ(entry.profileType, sims::AttitudeProfileList::PT_SLEW);
    EXPECT_EQ(entry.startTime, 2000.0);
    EXPECT_EQ(entry.endTime, 2000.0 + gap);
    if (gap < 600.0) {
      EXPECT_EQ(entry.checkingStatus, sims::AttitudeProfileList::CS_BREAKS_FOUND);
      EXPECT_EQ(messages(), (Lines{"I Invalid slew duration before current pointing block",
                                   "I Slew duration should be at least 600 seconds"}));
    } else {
      EXPECT_EQ(entry.checkingStatus, sims::AttitudeProfileList::CS_NOT_CHECKED);
      EXPECT_EQ(messages(), Lines{});
    }
  }
}

}  // namespace
