#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "tests/support/TestNames.h"

// Commands of one experiment that run at the same time (overlapping) or start
// in the same step (concurrent), and a start of an action already running.

struct OverlapCase {
  bool mayOverlap;
  bool allowMultiple;
  std::vector<std::string> atTwo;  // conflicts of LAMP_ON starting while SCAN runs
  std::vector<std::string> atTen;  // conflicts of SCAN and LAMP_ON starting together
};

class OverlapTest : public ExecutorFixture, public ::testing::WithParamInterface<OverlapCase> {
 protected:
  void SetUp() override {
    ExecutorFixture::SetUp();
    describeFixture("instruments.edf");
  }
};

TEST_P(OverlapTest, CommandsOfOneExperiment) {
  setting(CMDS_MAY_OVERLAP, GetParam().mayOverlap);
  setting(ALLOW_MULTIPLE_CMDS, GetParam().allowMultiple);
  action(0.0, "SPEC", "SCAN");
  action(2.0, "SPEC", "LAMP_ON");
  action(10.0, "SPEC", "SCAN");
  action(10.0, "SPEC", "LAMP_ON");
  action(100.0, "SPEC", "SCAN");
  initialise();
  step(0.0);
  EXPECT_TRUE(conflicts.empty());
  step(2.0);
  EXPECT_EQ(conflicts, GetParam().atTwo);
  step(10.0);
  EXPECT_EQ(conflicts, GetParam().atTen);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, OverlapTest,
    ::testing::Values(OverlapCase{false,
                                  false,
                                  {"SPEC EXP_CMDS_OVERLAP 3: Overlapping experiment command LAMP_ON"},
                                  {"SPEC EXP_CMDS_OVERLAP 3: Overlapping experiment command LAMP_ON",
                                   "SPEC CONCURRENT_CMDS 3: Concurrent experiment command LAMP_ON"}},
                      OverlapCase{true, false, {}, {"SPEC CONCURRENT_CMDS 3: Concurrent experiment command LAMP_ON"}},
                      OverlapCase{true, true, {}, {}}),
    qent_test::namedBy([](const OverlapCase& c) {
      return qent_test::words(c.mayOverlap ? "overlap allowed" : "no overlap", c.allowMultiple ? "multiple" : "single");
    }));

class RunningActionTest : public ExecutorFixture {};

TEST_F(RunningActionTest, StartOfARunningActionIsRefused) {
  describeFixture("instruments.edf");
  action(0.0, "CAM", "TAKE");
  action(5.0, "CAM", "TAKE");
  action(100.0, "SPEC", "SCAN");
  initialise();
  step(0.0);
  step(5.0);
  EXPECT_EQ(conflicts, (std::vector<std::string>{"CAM ACTION_RUNNING 3: Action TAKE already running"}));
  EXPECT_TRUE(actionChanges.empty());
  step(10.0);
  EXPECT_EQ(actionChanges, (std::vector<std::string>{"CAM TAKE IDLE 0"}));  // the first start's end
}
