#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEPeriods.h"

// The events the driver watches for data latency: a new latency period begins
// in the step in which the end-of-period event enters its state. The events
// come from the fixture's event file through the event handler.

class WatchedEventsTest : public ExecutorFixture {
 protected:
  void SetUp() override {
    ExecutorFixture::SetUp();
    describeFixture("instruments.edf");
    setting(COMPUTE_DS_LATENCY, true);
    CRLatencyEoPEventDefined = 1;
    std::snprintf(CRLatencyEoPEventLabel, sizeof CRLatencyEoPEventLabel, "%s", "PERIOD_END");
    action(200.0, "SPEC", "SCAN");
  }
  void TearDown() override {
    CRLatencyEoPEventDefined = 0;
    CRLatencyEoPEventLabel[0] = '\0';
    ExecutorFixture::TearDown();
  }
  // The steps (of 5 s up to `end`) in which a new latency period began.
  std::vector<double> newPeriodsUpTo(double end) {
    std::vector<double> times;
    while (now < end) {
      const int before = TEGetNrOfLatencyPeriods();
      step(now + 5.0);
      if (TEGetNrOfLatencyPeriods() != before) times.push_back(now);
    }
    return times;
  }
};

// The event file ends periods at 10 s and 60 s (with a PERIOD_GO between).
TEST_F(WatchedEventsTest, NewPeriodWhenTheEndOfPeriodStateIsEntered) {
  loadEventFixtures();
  initialise();
  ASSERT_NE(TEEoPStateItemPtr, nullptr) << allLines();
  step(0.0);
  EXPECT_EQ(TEGetNrOfLatencyPeriods(), 0);
  EXPECT_EQ(newPeriodsUpTo(90.0), (std::vector<double>{10.0, 60.0}));
  EXPECT_EQ(TEGetLatencyPeriodTime(0), 10.0);
  EXPECT_EQ(TEGetLatencyPeriodTime(1), 60.0);
}

// A run without latency accounting watches no event, not the item of the run
// before, which the event handler's cleanup has freed.
TEST_F(WatchedEventsTest, ARunWithoutLatencyAccountingForgetsTheEarlierWatch) {
  loadEventFixtures();
  initialise();
  ASSERT_NE(TEEoPStateItemPtr, nullptr) << allLines();
  TimelineExecutorCleanup();
  setting(COMPUTE_DS_LATENCY, false);
  initialise();
  EXPECT_EQ(TEEoPStateItemPtr, nullptr);
}

// A watched event the event handler does not know is an internal error only
// while the handler runs.
TEST_F(WatchedEventsTest, UnknownWatchedEventIsAnErrorOnlyWhileTheHandlerRuns) {
  std::snprintf(CRLatencyEoPEventLabel, sizeof CRLatencyEoPEventLabel, "%s", "NO_SUCH_STATE");
  initialise();
  EXPECT_EQ(TEExecutionState, TE_STATE_INITIALISED) << allLines();
  EXPECT_FALSE(logged("1010"));
  TimelineExecutorCleanup();
  loadEventFixtures();
  initialise();
  EXPECT_EQ(TEExecutionState, TE_STATE_STOPPED);
  EXPECT_TRUE(logged("1010")) << allLines();
}
