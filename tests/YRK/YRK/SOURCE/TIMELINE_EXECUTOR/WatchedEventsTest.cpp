#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEEventAccess.h"
#include "tests/YRK/support/ReaderDoubles.h"

// The events the driver watches for data latency: a new latency period begins
// in the step in which the end-of-period event enters its state.

class WatchedEventsTest : public ExecutorFixture {
 protected:
  void SetUp() override {
    ExecutorFixture::SetUp();
    describeFixture("instruments.edf");
    setting(COMPUTE_DS_LATENCY, true);
    CRLatencyEoPEventDefined = 1;
    std::snprintf(CRLatencyEoPEventLabel, sizeof CRLatencyEoPEventLabel, "%s", "PERIOD_END");
    action(100.0, "SPEC", "SCAN");
  }
  void TearDown() override {
    CRLatencyEoPEventDefined = 0;
    CRLatencyEoPEventLabel[0] = '\0';
    ExecutorFixture::TearDown();
  }
  EHStateItem_s* periodItem() {
    EHEventDef_t* definition = yrk_test::addEventDef({"PERIOD", 1, 0, 0, "PERIOD_END", "PERIOD_GO"});
    return yrk_test::addStateItem(definition);
  }
  void stepWith(EHStateItem_s* item, double time, int state, int changed) {
    item->currentState = state;
    item->stateChanged = changed;
    te_test::resourceSide().calls.clear();
    step(time);
  }
};

TEST_F(WatchedEventsTest, NewPeriodWhenTheEndOfPeriodStateIsEntered) {
  EHStateItem_s* item = periodItem();
  initialise();
  ASSERT_EQ(TEEoPStateItemPtr, item) << allLines();
  stepWith(item, 0.0, 1, 1);
  EXPECT_TRUE(te_test::callsOf("TENewLatencyPeriod").empty());
  stepWith(item, 10.0, 0, 1);
  EXPECT_EQ(te_test::callsOf("TENewLatencyPeriod").size(), 1u);
  stepWith(item, 20.0, 0, 0);  // still in the state: no new period
  EXPECT_TRUE(te_test::callsOf("TENewLatencyPeriod").empty());
  te_test::resourceSide().calls.clear();
  TimelineExecutorFinish();
  EXPECT_EQ(te_test::callsOf("TEComplete"),
            (std::vector<std::string>{"TECompleteLatencyPeriods", "TECompleteOverflows"}));
}

// A watched event the event handler does not know is an internal error only
// while the handler runs.
TEST_F(WatchedEventsTest, UnknownWatchedEvent) {
  struct Case {
    int handlerState;
    int executorState;
  };
  for (const Case& c : {Case{0, TE_STATE_INITIALISED}, Case{1, TE_STATE_STOPPED}}) {
    EHExecutionState = c.handlerState;
    initialise();
    EXPECT_EQ(TEExecutionState, c.executorState) << c.handlerState;
    EXPECT_EQ(logged("1010"), c.handlerState != 0) << allLines();
    TimelineExecutorCleanup();
  }
  EHExecutionState = 0;
}
