#include "ExecutorFixture.h"

// The driver's step cycle: entries due in each step, skipped and remaining
// entries, the stop criterion, pointing tracking and MTL commands.

class DriverTest : public ExecutorFixture {};

TEST_F(DriverTest, FixtureLoadsAndRuns) {
  describeFixture("instruments.edf");
  action(0.0, "CAM", "SERIES");
  initialise();
  ASSERT_EQ(TEExecutionState, TE_STATE_INITIALISED) << allLines();
  step(0.0);
  EXPECT_EQ(TEExecutionState, TE_STATE_EXECUTING) << allLines();
  runTo(100.0, 10.0);
  for (const std::string& line : history) std::printf("%s\n", line.c_str());
  for (const std::string& line : logger.lines()) std::printf("%s\n", line.c_str());
}
