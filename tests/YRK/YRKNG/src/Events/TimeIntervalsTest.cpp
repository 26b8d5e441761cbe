/*
 * Checks the interval arithmetic and the relational operators with plain numbers, without loading
 * any events. Start and end times are first paired into intervals inside a window, and the
 * resulting lists are then merged, intersected and clipped. Results are compared as text made by
 * text(), which keeps a whole list readable in one string.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "YRK/YRKNG/src/Events/Relational.h"
#include "YRK/YRKNG/src/Events/TimeIntervals.h"

namespace {

using yrkng::TimeIntervals;
typedef TimeIntervals::Intervals Intervals;

// Numbers are cut to five characters, not rounded: 10 reads "10.00" and 100 reads "100.0". A sign
// takes one of them, so a negative start that slipped through would show as "-0.00". An empty list
// gives empty text.
std::string text(const Intervals& intervals) {
  std::string result;
  for (const auto& interval : intervals)
    result += "[" + std::to_string(interval.start).substr(0, 5) + "," + std::to_string(interval.end).substr(0, 5) + "]";
  return result;
}

// startDelta is the shift that had been applied to the start times; the ends are always given a
// delta of 0.
struct ModeCase {
  std::vector<double> starts;
  std::vector<double> ends;
  TimeIntervals::TimeIntervalsMode_e mode;
  double startDelta;
  const char* expected;
};

// Window [0, 100]; times as "[start,end]" cut to five characters.
TEST(TimeIntervalsTest, IntervalsFromStartAndEndTimesInEachMode) {
  // A closed side needs a real time, while an open side is filled from the window. With start 50
  // and end 20, open mode gives [0,20] and [50,100], end-closed keeps only the first, and closed
  // keeps nothing. A start exactly at 0 counts as the window's edge and is dropped when starts are
  // closed. The start just below 0 is pulled to 0, and the one just above 100 is discarded.
  const ModeCase cases[] = {
      {{10, 50}, {20, 60}, TimeIntervals::MODE_OPEN, 0, "[10.00,20.00][50.00,60.00]"},
      {{10, 50}, {20, 60}, TimeIntervals::MODE_CLOSED, 0, "[10.00,20.00][50.00,60.00]"},
      {{50}, {20, 60}, TimeIntervals::MODE_OPEN, 0, "[0.000,20.00][50.00,60.00]"},
      {{50}, {20, 60}, TimeIntervals::MODE_START_CLOSED, 0, "[50.00,60.00]"},
      {{50}, {20}, TimeIntervals::MODE_OPEN, 0, "[0.000,20.00][50.00,100.0]"},
      {{50}, {20}, TimeIntervals::MODE_END_CLOSED, 0, "[0.000,20.00]"},
      {{50}, {20}, TimeIntervals::MODE_CLOSED, 0, ""},
      {{0}, {20}, TimeIntervals::MODE_OPEN, 0, "[0.000,20.00]"},
      {{0}, {20}, TimeIntervals::MODE_START_CLOSED, 0, ""},
      {{}, {20, 30}, TimeIntervals::MODE_OPEN, 0, "[0.000,20.00][0.000,30.00]"},
      {{10, 40}, {}, TimeIntervals::MODE_OPEN, 0, "[10.00,100.0][40.00,100.0]"},
      {{-0.0000005}, {20}, TimeIntervals::MODE_OPEN, 0, "[0.000,20.00]"},
      {{100.0000005}, {}, TimeIntervals::MODE_OPEN, 0, ""},
      // A start closer to the window's edge than the delta is not a real start.
      {{3, 50}, {40, 60}, TimeIntervals::MODE_START_CLOSED, -5, "[50.00,60.00]"},
      {{3, 50}, {40, 60}, TimeIntervals::MODE_OPEN, -5, "[3.000,40.00][50.00,60.00]"},
  };
  for (const ModeCase& c : cases) {
    // With a delta of -5, a start at 3 is nearer to the edge at 0 than 5 seconds, so start-closed
    // mode rejects it.
    const TimeIntervals::TimeReference_s startRef = {0, 100, c.startDelta};
    const TimeIntervals::TimeReference_s endRef = {0, 100, 0};
    // The message guards against an empty list of starts, where index 0 would be out of range, by
    // printing -1.
    EXPECT_EQ(text(TimeIntervals::createTimeIntervals(c.starts, startRef, c.ends, endRef, c.mode)), c.expected)
        << "mode " << c.mode << " first start " << (c.starts.empty() ? -1 : c.starts[0]);
  }
}

// Input need not be sorted. [0,10] and [5,20] overlap and become [0,20], while [20,30] only
// touches that result and stays separate.
TEST(TimeIntervalsTest, MergeKeepsTouchingIntervalsApartAndInstantsOnce) {
  EXPECT_EQ(text(TimeIntervals::mergeIntervals({{20, 30}, {0, 10}, {40, 50}, {5, 20}})),
            "[0.000,20.00][20.00,30.00][40.00,50.00]");
  // Instants (zero-length intervals) of an OR of two momentary queries.
  EXPECT_EQ(text(TimeIntervals::mergeIntervals({{7, 7}, {3, 3}})), "[3.000,3.000][7.000,7.000]");
  EXPECT_TRUE(TimeIntervals::mergeIntervals({}).empty());
}

// Overlaps come out per pair: [5,25] cuts [0,10] to [5,10] and [20,30] to [20,25]. Intervals that
// merely touch share a zero-length instant.
TEST(TimeIntervalsTest, IntersectionOfTwoLists) {
  EXPECT_EQ(text(TimeIntervals::intersectIntervals({{0, 10}, {20, 30}}, {{5, 25}})), "[5.000,10.00][20.00,25.00]");
  EXPECT_EQ(text(TimeIntervals::intersectIntervals({{0, 10}}, {{10, 20}})), "[10.00,10.00]");
  EXPECT_EQ(text(TimeIntervals::intersectIntervals({{0, 10}}, {})), "");
  // Looks for overlaps between members of one list. Touching at 10 does not count here, although
  // intersectIntervals returns that shared instant.
  EXPECT_TRUE(TimeIntervals::doIntervalsIntersect({{0, 10}, {5, 20}}));
  EXPECT_FALSE(TimeIntervals::doIntervalsIntersect({{0, 10}, {10, 20}}));
}

// The remove functions drop whole intervals, and the correct functions move a bound.
TEST(TimeIntervalsTest, ClippingSteps) {
  const Intervals intervals = {{5, 15}, {20, 30}, {35, 45}};
  // An interval that starts exactly at the limit is kept, and so is one that ends exactly at the
  // limit in the next check.
  EXPECT_EQ(text(TimeIntervals::removeTimeIntervalsBeforeStartTime(intervals, 20)), "[20.00,30.00][35.00,45.00]");
  EXPECT_EQ(text(TimeIntervals::removeTimeIntervalsAfterEndTime(intervals, 30)), "[5.000,15.00][20.00,30.00]");
  // The start 5 is raised to 10 and the end 45 lowered to 40; the interval between them is
  // untouched.
  EXPECT_EQ(text(TimeIntervals::correctEndTimeIntervals(TimeIntervals::correctStartTimeIntervals(intervals, 10), 40)),
            "[10.00,15.00][20.00,30.00][35.00,40.00]");
  EXPECT_EQ(TimeIntervals::findFirstTime({1, 12, 30}, 10, 20), 12);
  // No time lies between 10 and 20, so the end of the range is returned instead of an error.
  EXPECT_EQ(TimeIntervals::findLastTime({1, 30}, 10, 20), 20);
}

TEST(RelationalTest, OperatorsByTextAndOnTexts) {
  using namespace yrkng::relational;
  EXPECT_EQ(toRelationalOp(">="), GE);
  EXPECT_EQ(toRelationalOp("!="), NE);
  // The text must match an operator exactly: blanks are not trimmed, and a single or reversed sign
  // is refused.
  for (const char* bad : {"=", "=<", " >", "> ", ""}) {
    try {
      toRelationalOp(bad);
      ADD_FAILURE() << "accepted '" << bad << "'";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "Unknown relational operator");
    }
  }
  // Texts compare by character code: a longer text sorts after its own prefix, and lower case
  // sorts after upper case, so "abc" is not less than "ABC".
  EXPECT_TRUE(relationalOp(std::string("ABC"), GT, std::string("AB")));
  EXPECT_FALSE(relationalOp(std::string("abc"), LT, std::string("ABC")));
  EXPECT_TRUE(relationalOp(2.5, LE, 2.5));
  // With 6 as the operator the result is false for equal and for unequal numbers, and nothing is
  // thrown.
  EXPECT_FALSE(relationalOp(1, 6, 1));
  EXPECT_FALSE(relationalOp(1, 6, 2));
}

}  // namespace
