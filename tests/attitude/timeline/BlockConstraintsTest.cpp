#include "tests/attitude/timeline/TimelineModule.h"

#include <gtest/gtest.h>

// The duration constraints of a timed timeline: slews before blocks, blocks,
// the slots around flips, the inner timing of composites.
namespace {

using namespace qent_test;
using namespace sims::ConfigDefinitions;
using Lines = std::vector<std::string>;

class BlockConstraintsTest : public ::testing::Test, protected TimelineModule {
protected:
  BlockConstraintsTest() {
    setDouble(PID_AC_SLEWDURATIONMIN, 60.0);
    setDouble(PID_AC_GSEPSLEWDURATIONMIN, 20.0);
    setDouble(PID_AG_DURATIONMIN, 50.0);
    setDouble(PID_AC_COMPOSITEDURATIONMIN, 10.0);
    reloadAll();
  }
  // Blocks separated by "S" (a slew) in the layout, each from its start time.
  void layout(const std::vector<std::pair<char, std::pair<double, double>>>& entries) {
    timeline->cleanup(false, false);
    for (const auto& [kind, times] : entries) {
      ASSERT_TRUE(kind == 'S' ? addSlew() : add(kind == 'G' ? gsep : plain, times.first, times.second));
    }
    clearMessages();
  }
  Block* plain = inertialDefinition(1, 0, 0);
  Block* gsep = own(block(Block::PointingMode_e::GSEP));
};

TEST_F(BlockConstraintsTest, SlewsBeforeBlocksAndBlockDurations) {
  const Lines slewTooShort = {"E Invalid slew duration before current pointing block",
                              "I Slew duration should be at least 60 seconds"};
  struct Case {
    const char* name;
    std::vector<std::pair<char, std::pair<double, double>>> entries;
    Lines expected;
  } cases[] = {
      {"slew of 30 s", {{'B', {0, 100}}, {'S', {0, 0}}, {'B', {130, 300}}}, slewTooShort},
      {"slew of 60 s", {{'B', {0, 100}}, {'S', {0, 0}}, {'B', {160, 300}}}, {}},
      {"slew of 30 s into a GSEP block", {{'B', {0, 100}}, {'S', {0, 0}}, {'G', {130, 300}}}, {}},
      {"slew of 10 s out of a GSEP block",
       {{'G', {0, 100}}, {'S', {0, 0}}, {'B', {110, 300}}},
       {"E Invalid slew duration before current pointing block", "I Slew duration should be at least 20 seconds"}},
      {"no slew, no slew check", {{'B', {0, 100}}, {'B', {100, 300}}}, {}},
      // The timeline starts with its first block's start: the slew has no time.
      {"slew first, from the timeline start", {{'S', {0, 0}}, {'B', {30, 300}}}, slewTooShort},
      {"block of 40 s",
       {{'B', {0, 40}}},
       {"E Invalid pointing block duration", "I Pointing block duration should be at least 50 seconds"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<char, std::pair<double, double>>> entries = c.entries;
    // Times are relative to 1000 s, the timeline's start.
    for (auto& entry : entries) {
      if (entry.first != 'S') entry.second = {entry.second.first + 1000.0, entry.second.second + 1000.0};
    }
    layout(entries);
    EXPECT_EQ(timeline->checkBlockConstraints(true), c.expected.empty());
    EXPECT_EQ(messages(), c.expected);
    // Without failing on them the violations are reported all the same.
    clearMessages();
    EXPECT_TRUE(timeline->checkBlockConstraints(false));
    EXPECT_EQ(messages(), c.expected);
  }
  // An open end ends the walk whatever the setting.
  layout({{'B', {1000, 0}}});
  EXPECT_FALSE(timeline->checkBlockConstraints(false));
  EXPECT_EQ(messages(), (Lines{"F Invalid block due to undefined end time",
                               "I Block timing must be defined to check block constraints"}));
}

TEST_F(BlockConstraintsTest, SlotsAroundFlips) {
  Block* flips = inertialDefinition(1, 1, 0);
  // Power-optimised flips count from the block start: the first starts there.
  const double starts[] = {0.0, 100.0};
  const double durations[] = {30.0, 60.0};
  ASSERT_TRUE(flips->setPhaseAngleFlipPowOpt(make.scAxis(1, 0, 0), 2, starts, durations, false));
  ASSERT_TRUE(add(flips, 1000.0, 1200.0));
  EXPECT_FALSE(timeline->checkBlockConstraints(true));
  EXPECT_EQ(messages(), (Lines{"E Invalid duration for slot before first flip manoeuvre",
                               "I Duration should be at least 50 seconds", "E Invalid duration for flip manoeuvre 1",
                               "I Flip duration should be at least 50 seconds",
                               "E Invalid duration for slot after last flip manoeuvre",
                               "I Duration should be at least 50 seconds"}));
}

TEST_F(BlockConstraintsTest, AScanTooSlowForItsSpeedTakesItsScanTime) {
  struct Case {
    double speed;
    double time;
    bool passes;
  } cases[] = {{1.0e-10, 5.0, false}, {1.0e-10, 50.0, true}, {0.05, 0.0, true}};  // 1 degree at 0.05 deg/s: 20 s
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Block* scan = inertialDefinition(1, 0, 1);
    scan->setOffsetRefAxis(make.scAxis(1, 0, 0), false);
    ASSERT_TRUE(scan->setScanOffsetAngles(100.0, 1, 2, 0.0, 0.0, 1.0, 1.0, c.time, c.speed, 30.0, 10.0, 0.0,
                                          Block::LineAxis_e::X_AXIS, false, false))
        << texts();
    sims::PointingBlock::ReferenceTime_s refs;
    refs.compositeRefTime = 1500.0;
    timeline->cleanup(false, false);
    ASSERT_TRUE(timeline->appendPointingBlock(sims::PointingBlock(scan, 1000.0, 3000.0, &refs)));
    clearMessages();
    EXPECT_EQ(timeline->checkBlockConstraints(true), c.passes);
    if (!c.passes) {
      EXPECT_EQ(messages(), (Lines{"E Invalid scan duration value", "I Scan duration should be at least 10 seconds"}));
    }
  }
}

TEST_F(BlockConstraintsTest, ViolationsMarkTheProfilesOfTheirBlocks) {
  setDouble(PID_AC_SLEWDURATIONMIN, 400.0);
  reloadAll();
  ASSERT_TRUE(add(plain, 1000.0, 2000.0));
  ASSERT_TRUE(addSlew());
  ASSERT_TRUE(add(inertialDefinition(0, 1, 0), 2300.0, 3300.0));
  ASSERT_TRUE(timeline->checkTimeline(false)) << texts();
  // The initialisation checks the constraints without failing on them.
  ASSERT_TRUE(timeline->initTimeline(true, nullptr, false)) << texts();
  EXPECT_EQ(messages(), (Lines{"E Invalid slew duration before current pointing block",
                               "I Slew duration should be at least 400 seconds"}));
  const sims::AttitudeProfileList& profiles = timeline->getAttitudeProfiles();
  for (int i = 0; i < profiles.getNrOfProfiles(); ++i) {
    const bool slew = profiles.getProfileType(i) == sims::AttitudeProfileList::PT_SLEW;
    EXPECT_EQ(profiles.getProfileCheckingStatus(i) == sims::AttitudeProfileList::CS_BREAKS_FOUND, slew) << i;
  }
}

}  // namespace
