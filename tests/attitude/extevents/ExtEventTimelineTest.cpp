#include "attitude/extevents/ExtEventInstance.h"
#include "attitude/extevents/ExtEventTimeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sims::ExtEventTimeline;

struct Occurrence {
  double time;
  const char* state;
  const char* yrkState;
  int count;
};

// A store filled in one bulk section; occurrences out of time order on purpose.
class ExtEventTimelineTest : public ::testing::Test {
protected:
  void fill(const std::vector<Occurrence>& occurrences) {
    store.startBulkEventInsertion();
    for (const Occurrence& o : occurrences) ASSERT_TRUE(store.inserBulktEvent(o.time, o.state, o.yrkState, o.count));
    store.stopBulkEventInsertion();
  }
  void fillDefault() {
    fill({{300.0, "AOS", "AOS_JUP", 3},
          {100.0, "AOS", "AOS_JUP", 1},
          {200.0, "AOS", "AOS_JUP", 2},
          {150.0, "LOS", "LOS_JUP", 1},
          {250.0, "ECL", "AOS", 1}});
  }

  ExtEventTimeline store;
};

void expectEvent(const ExtEventInstance& event, double time, const std::string& state, int count) {
  double t = 0.0;
  std::string name;
  std::int32_t n = 0;
  event.getElements(t, name, n);
  EXPECT_EQ(t, time);
  EXPECT_EQ(name, state);
  EXPECT_EQ(n, count);
}

TEST(ExtEventInstance, ElementsReadBackAndCopiesStayApart) {
  ExtEventInstance event(1.5, "AOS", 2);
  const ExtEventInstance copy = event;
  event.setElements(-3.0, "", -7);
  expectEvent(event, -3.0, "", -7);
  EXPECT_EQ(event.getEventTime(), -3.0);
  expectEvent(copy, 1.5, "AOS", 2);
}

TEST_F(ExtEventTimelineTest, AnEmptyStoreFindsNothingAndLeavesTheOutputs) {
  ExtEventInstance event(7.0, "KEEP", 9);
  EXPECT_FALSE(store.getClosestEvent(10.0, "AOS", event));
  EXPECT_FALSE(store.getClosestEventByYrkState(10.0, "AOS", event));
  expectEvent(event, 7.0, "KEEP", 9);
  double time = 5.0;
  EXPECT_FALSE(store.getEventTime("AOS", 1, time));
  EXPECT_EQ(time, -1.0);
  std::vector<double> times{42.0};
  EXPECT_FALSE(store.getEventsTimeWindow("AOS", 0.0, 1000.0, times, false));
  EXPECT_EQ(times, std::vector<double>{42.0});
}

TEST_F(ExtEventTimelineTest, ANewStoreDoesNotAnswerFromItsEmptyCache) {
  // The cache starts as (empty state, count -1); a query for exactly that
  // is a query like any other and finds nothing.
  double time = 5.0;
  EXPECT_FALSE(store.getEventTime("", -1, time));
  EXPECT_EQ(time, -1.0);
}

TEST_F(ExtEventTimelineTest, ClosestOccurrenceOnEitherSide) {
  fillDefault();
  struct Case {
    double time;
    double expected;
    int count;
  } cases[] = {{240.0, 200.0, 2}, {260.0, 300.0, 3}, {-50.0, 100.0, 1}, {1e6, 300.0, 3}, {200.0, 200.0, 2}};
  ExtEventInstance event(0.0, "", 0);
  for (const Case& c : cases) {
    ASSERT_TRUE(store.getClosestEvent(c.time, "AOS", event)) << c.time;
    expectEvent(event, c.expected, "AOS", c.count);
  }
  // By the engine's label the row gives its label, not its state.
  ASSERT_TRUE(store.getClosestEventByYrkState(240.0, "AOS", event));
  expectEvent(event, 250.0, "AOS", 1);
  ASSERT_TRUE(store.getClosestEventByYrkState(120.0, "AOS_JUP", event));
  expectEvent(event, 100.0, "AOS_JUP", 1);
}

TEST_F(ExtEventTimelineTest, AFailedClosestQueryDoesNotDisturbTheNext) {
  fillDefault();
  ExtEventInstance event(0.0, "", 0);
  EXPECT_FALSE(store.getClosestEvent(10.0, "NONE", event));
  ASSERT_TRUE(store.getClosestEvent(160.0, "LOS", event));
  expectEvent(event, 150.0, "LOS", 1);
}

TEST_F(ExtEventTimelineTest, NthOccurrence) {
  fillDefault();
  double time = 0.0;
  ASSERT_TRUE(store.getEventTime("AOS", 2, time));
  EXPECT_EQ(time, 200.0);
  ASSERT_TRUE(store.getEventTime("AOS", 2, time));
  EXPECT_EQ(time, 200.0);
  EXPECT_FALSE(store.getEventTime("AOS", 4, time));
  EXPECT_EQ(time, -1.0);
  // The label is not the state.
  EXPECT_FALSE(store.getEventTime("AOS_JUP", 1, time));
}

TEST_F(ExtEventTimelineTest, EmptyingTheTableEmptiesTheOccurrenceCache) {
  fillDefault();
  double time = 0.0;
  ASSERT_TRUE(store.getEventTime("AOS", 1, time));
  store.clearDbTableEventTimeline();
  EXPECT_FALSE(store.getEventTime("AOS", 1, time));
  fillDefault();
  ASSERT_TRUE(store.getEventTime("AOS", 1, time));
  store.initDbTables();
  EXPECT_FALSE(store.getEventTime("AOS", 1, time));
  fill({{500.0, "AOS", "X", 1}});
  ASSERT_TRUE(store.getEventTime("AOS", 1, time));
  EXPECT_EQ(time, 500.0);
  store.clear();
  fill({{600.0, "AOS", "X", 1}});
  ASSERT_TRUE(store.getEventTime("AOS", 1, time));
  EXPECT_EQ(time, 600.0);
}

TEST_F(ExtEventTimelineTest, TimeWindowIsOpenAscendingAndMatchesStateOrLabel) {
  fillDefault();
  std::vector<double> times;
  ASSERT_TRUE(store.getEventsTimeWindow("AOS", 100.0, 300.0, times, false));
  EXPECT_EQ(times, (std::vector<double>{200.0, 250.0}));  // 250 is labelled AOS
  ASSERT_TRUE(store.getEventsTimeWindow("AOS", 99.0, 301.0, times, true));
  EXPECT_EQ(times, (std::vector<double>{1.0, 101.0, 151.0, 201.0}));
  EXPECT_FALSE(store.getEventsTimeWindow("AOS", 300.0, 400.0, times, false));
  EXPECT_EQ(times, (std::vector<double>{1.0, 101.0, 151.0, 201.0}));
}

TEST_F(ExtEventTimelineTest, TextsAreBoundNeverSpliced) {
  const std::string hostile = "x'; DROP TABLE eventTimeline; --";
  fill({{10.0, hostile.c_str(), "a\"b", 1}, {20.0, "B", "B", 1}});
  double time = 0.0;
  ASSERT_TRUE(store.getEventTime(hostile, 1, time));
  EXPECT_EQ(time, 10.0);
  ExtEventInstance event(0.0, "", 0);
  ASSERT_TRUE(store.getClosestEvent(0.0, hostile, event));
  expectEvent(event, 10.0, hostile, 1);
  ASSERT_TRUE(store.getEventTime("B", 1, time));  // the table is still there
  EXPECT_EQ(time, 20.0);
}

TEST_F(ExtEventTimelineTest, InsertionOutsideABulkSectionIsRefused) {
  testing::internal::CaptureStdout();
  EXPECT_FALSE(store.inserBulktEvent(1.0, "A", "A", 1));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nCould not bind event index.\n");
  fill({{2.0, "A", "A", 1}});
  testing::internal::CaptureStdout();
  EXPECT_FALSE(store.inserBulktEvent(3.0, "A", "A", 2));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nCould not bind event index.\n");
  double time = 0.0;
  EXPECT_FALSE(store.getEventTime("A", 2, time));
}

}  // namespace
