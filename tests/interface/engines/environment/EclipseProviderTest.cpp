// Eclipse and penumbra answers from experiment-event periods, and the
// messages of the provider.
#include "interface/engines/environment/EclipseExtEventsProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/interface/support/LogRecords.h"
#include "tests/interface/support/OutputDoubles.h"

namespace {

class EclipseProvider : public ::testing::Test {
protected:
  void SetUp() override {
    ReportHandler::resetErrorJson();
    handler.setStdOutLogLevel("NONE");
    events.periods["UMBRA"] = {{100, 200}, {300, 400}};
    events.periods["PENUMBRA"] = {{90, 210}, {395, 420}};
    events.periods["NONE"] = {};
  }
  ReportHandler handler;
  qent_test::FakeEclipseEvents events;
};

TEST_F(EclipseProvider, PeriodsIncludeTheirStartAndExcludeTheirEnd) {
  EclipseExtEvents periods(&events);
  ASSERT_TRUE(periods.init("UMBRA", "", 0.25));
  const struct {
    double time;
    bool inside;
  } queries[] = {{50, false},  {99.999, false}, {100, true},   {150, true},  {199.999, true}, {200, false},
                 {250, false}, {300, true},     {399.9, true}, {400, false}, {1e9, false}};
  for (const auto& q : queries) EXPECT_EQ(periods.isInEclipse(q.time), q.inside) << q.time;
  EXPECT_FALSE(periods.isInPenumbra(150));  // no penumbra event
  EXPECT_EQ(periods.getPenumbraFactor(), 0.25);
}

// A step time summed from fractional steps falls short of the instant it
// stands for (800 steps of 0.3 s make 239.99999988 s): the event handler
// applies an occurrence up to a microsecond early, and the periods answer by
// the same rule, a start or end within the tolerance after the time counting
// as reached.
TEST_F(EclipseProvider, StartsAndEndsCountFromTheStepTheEventHandlerAppliesThemAt) {
  events.periods["UMBRA"] = {{240, 300}};
  EclipseExtEvents periods(&events);
  ASSERT_TRUE(periods.init("UMBRA", "", 0.5));
  const struct {
    double time;
    bool inside;
  } queries[] = {{239.998, false},    {239.999998, false}, {239.99999988, true}, {240.0, true},
                 {299.9999, true},    {299.99999988, false}, {300.0, false}};
  for (const auto& q : queries) EXPECT_EQ(periods.isInEclipse(q.time), q.inside) << std::to_string(q.time);
}

TEST_F(EclipseProvider, SearchOnlyMovesForward) {
  EclipseExtEvents periods(&events);
  ASSERT_TRUE(periods.init("UMBRA", "PENUMBRA", 0.5));
  EXPECT_TRUE(periods.isInEclipse(150));
  EXPECT_TRUE(periods.isInEclipse(120));  // still on the same period
  EXPECT_FALSE(periods.isInEclipse(250));
  EXPECT_FALSE(periods.isInEclipse(150));  // the index has moved past [100, 200)
  EXPECT_TRUE(periods.isInPenumbra(400));
  // A new init starts the searches again.
  ASSERT_TRUE(periods.init("UMBRA", "PENUMBRA", 0.5));
  EXPECT_TRUE(periods.isInEclipse(150));
}

TEST_F(EclipseProvider, InitRefusesBadFactorsAndUnknownEvents) {
  EclipseExtEvents periods(&events);
  EXPECT_FALSE(periods.init("NONE", "", 0.5));
  EXPECT_FALSE(periods.init("", "", 0.5));
  EXPECT_TRUE(periods.init("", "PENUMBRA", 0.0));
  EXPECT_TRUE(periods.init("", "PENUMBRA", 1.0));
  const struct {
    double factor;
    const char* text;
  } bad[] = {{1.5, "The external penumbra factor '1.500000' should be a value between 0 and 1"},
             {-0.1, "The external penumbra factor '-0.100000' should be a value between 0 and 1"},
             {std::numeric_limits<double>::quiet_NaN(),
              "The external penumbra factor 'nan' should be a value between 0 and 1"}};
  for (const auto& b : bad) {
    try {
      periods.init("UMBRA", "", b.factor);
      ADD_FAILURE() << b.factor;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), b.text);
    }
  }
  EXPECT_THROW(periods.init("UNKNOWN", "", 0.5), std::runtime_error);
}

TEST_F(EclipseProvider, LoggedQueriesReportEntriesAndExits) {
  EclipseExtEventsProvider provider(&handler, &events);
  events.periods["PENUMBRA"] = {{90, 99}, {201, 210}};  // around the umbra, no overlap
  ASSERT_TRUE(provider.init("MOON", "UMBRA", "PENUMBRA", 0.3));
  EXPECT_TRUE(qent_test::takeLog().empty());
  EXPECT_EQ(provider.getPenumbraFactor(), 0.3);
  const struct {
    double time;
    bool log;
    bool eclipse;
    bool penumbra;
  } steps[] = {{80, true, false, false},  {95, true, false, true},   {150, true, true, false},
               {160, false, true, false}, {205, false, false, true}, {210, true, false, false},
               {300, true, true, false},  {400, true, false, false}};
  for (const auto& s : steps) {
    EXPECT_EQ(provider.isInEclipse(AbsTime(s.time), s.log), s.eclipse) << s.time;
    EXPECT_EQ(provider.isInPenumbra(AbsTime(s.time), s.log), s.penumbra) << s.time;
  }
  EXPECT_EQ(qent_test::takeLog(),
            (std::vector<std::string>{"INFO MOON Penumbra START", "INFO MOON Eclipse START", "INFO MOON Penumbra END",
                                      "INFO MOON Eclipse END", "INFO MOON Eclipse START", "INFO MOON Eclipse END"}));
  // The messages carry the time of the query (asked of a new provider: times
  // are asked in their order).
  EclipseExtEventsProvider again(&handler, &events);
  ASSERT_TRUE(again.init("MOON", "UMBRA", "PENUMBRA", 0.3));
  ReportHandler::resetErrorJson();
  again.isInEclipse(AbsTime(350), true);
  const auto record = ReportHandler::getErrorJson().at(0);
  EXPECT_EQ(record["text"], "MOON Eclipse START");
  EXPECT_EQ(record["time"], "2000-01-01T12:05:50Z");
}

// The log of intersecting pairs, each given as its umbra's and its
// penumbra's bounds in the fake's whole-second dates.
std::vector<std::string> intersections(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::vector<std::string> lines;
  for (const auto& [umbra, penumbra] : pairs) {
    lines.push_back("WARNING The umbra and penumbra events intersect");
    lines.push_back("INFO Umbra events at [" + umbra + "]");
    lines.push_back("INFO Penumbra events at [" + penumbra + "]");
  }
  return lines;
}

TEST_F(EclipseProvider, OverlappingUmbraAndPenumbraAreReported) {
  EclipseExtEventsProvider provider(&handler, &events);
  // [90, 210) encloses [100, 200): no intersection; [250, 350) ends inside
  // [300, 400), [395, 420) starts inside it.
  events.periods["PENUMBRA"] = {{90, 210}, {250, 350}, {395, 420}};
  ASSERT_TRUE(provider.init("MOON", "UMBRA", "PENUMBRA", 0.5));
  EXPECT_EQ(qent_test::takeLog(), intersections({{"300, 400", "250, 350"}, {"300, 400", "395, 420"}}));
  EclipseExtEventsProvider none(&handler, &events);
  EXPECT_FALSE(none.init("EARTH", "NONE", "NONE", 0.5));
  EXPECT_TRUE(qent_test::takeLog().empty());
  EXPECT_FALSE(none.isInEclipse(AbsTime(150), true));
  EXPECT_FALSE(none.isInPenumbra(AbsTime(150), true));
}

// Periods hold their start and not their end: a penumbra ending where the
// umbra starts, and one starting where it ends (the usual event files give
// PENUMBRA_END and UMBRA_START at one instant), share no instant with it; one
// that reaches a millisecond into the umbra does.
TEST_F(EclipseProvider, TouchingUmbraAndPenumbraDoNotIntersect) {
  events.periods["UMBRA"] = {{100, 200}};
  events.periods["PENUMBRA"] = {{90, 100}, {200, 210}};
  EclipseExtEventsProvider touching(&handler, &events);
  ASSERT_TRUE(touching.init("MOON", "UMBRA", "PENUMBRA", 0.5));
  EXPECT_TRUE(qent_test::takeLog().empty());
  const struct {
    double time;
    bool eclipse, penumbra;
  } steps[] = {{95, false, true}, {100, true, false}, {199, true, false}, {200, false, true}, {210, false, false}};
  for (const auto& s : steps) {
    EXPECT_EQ(touching.isInEclipse(AbsTime(s.time), false), s.eclipse) << s.time;
    EXPECT_EQ(touching.isInPenumbra(AbsTime(s.time), false), s.penumbra) << s.time;
  }

  events.periods["PENUMBRA"] = {{90, 100.001}, {199.999, 210}};
  EclipseExtEventsProvider overlapping(&handler, &events);
  ASSERT_TRUE(overlapping.init("MOON", "UMBRA", "PENUMBRA", 0.5));
  EXPECT_EQ(qent_test::takeLog(), intersections({{"100, 200", "90, 100"}, {"100, 200", "199, 210"}}));
}

using Changes = std::vector<EclipseStateChange_s>;
using Periods = std::vector<std::pair<double, double>>;

EclipseStateChange_s on(double time) { return {time, true}; }
EclipseStateChange_s off(double time) { return {time, false}; }

// An eclipse under way when the timeline starts, or still under way when it
// ends: the penumbra [00:10, 01:30) around the umbra [00:12, 01:28) (times in
// seconds of the day). Both periods are cut to the timeline, so their cut
// bounds coincide; a penumbra that encloses its umbra is the usual shadow and
// no intersection. An umbra that sticks out of its penumbra still is one.
TEST(EclipseIntersections, AnEclipseCutByTheTimelineIsNoIntersection) {
  const struct {
    const char* name;
    double timelineStart, timelineEnd;
    Changes umbra, penumbra;
    std::vector<std::pair<std::string, std::string>> reported;
  } cases[] = {
      {"whole eclipse", 0, 7200, {on(720), off(5280)}, {on(600), off(5400)}, {}},
      {"under way at the start", 1800, 7200, {on(720), off(5280)}, {on(600), off(5400)}, {}},
      {"under way at the end", 0, 3000, {on(720), off(5280)}, {on(600), off(5400)}, {}},
      {"under way at both", 1800, 3000, {on(720), off(5280)}, {on(600), off(5400)}, {}},
      // The umbra outlasts its penumbra by five minutes.
      {"umbra sticks out at the end", 1800, 7200, {on(720), off(5700)}, {on(600), off(5400)},
       {{"1800, 5700", "1800, 5400"}}},
      // The umbra begins five minutes before its penumbra.
      {"umbra sticks out at the start", 0, 7200, {on(300), off(5280)}, {on(600), off(5400)},
       {{"300, 5280", "600, 5400"}}},
      // A penumbra inside the umbra, both cut at the start.
      {"penumbra inside the umbra", 1800, 7200, {on(600), off(5400)}, {on(720), off(5280)},
       {{"1800, 5400", "1800, 5280"}}},
  };
  ReportHandler handler;
  handler.setStdOutLogLevel("NONE");
  for (const auto& c : cases) {
    qent_test::FakeEclipseEvents events;
    events.timelineStart = c.timelineStart;
    events.timelineEnd = c.timelineEnd;
    events.states["UMBRA"] = {false, c.umbra};
    events.states["PENUMBRA"] = {false, c.penumbra};
    qent_test::takeLog();
    EclipseExtEventsProvider provider(&handler, &events);
    ASSERT_TRUE(provider.init("EARTH", "UMBRA", "PENUMBRA", 0.5)) << c.name;
    EXPECT_EQ(qent_test::takeLog(), intersections(c.reported)) << c.name;
    // The shadow itself: umbra inside its bounds, penumbra around it.
    const double inside = (c.timelineStart + std::min(c.timelineEnd, 2400.0)) / 2;
    EXPECT_TRUE(provider.isInEclipse(AbsTime(inside), false)) << c.name;
  }
}


std::string describe(bool initiallyActive, const Changes& changes) {
  std::string text = initiallyActive ? "active" : "inactive";
  for (const EclipseStateChange_s& change : changes) {
    text += (change.active ? " on " : " off ") + std::to_string(static_cast<long long>(change.time));
  }
  return text;
}

// Periods from an event's states on the timeline [0, 1000]: the state at the
// timeline start is the initial state and every change up to it; a start
// while on and an end while off change nothing.
TEST(EclipsePeriods, FollowTheEventStateFromTheTimelineStart) {
  // A period still on at the timeline end holds its last instant too.
  // Just after the timeline end plus the event handler's due tolerance.
  const double kEnd = std::nextafter(1000.0 + 1e-6, 2000.0);
  const struct {
    bool initiallyActive;
    Changes changes;
    Periods periods;
  } cases[] = {
      {false, {on(100), off(200), on(300), off(400)}, {{100, 200}, {300, 400}}},
      // Running when the timeline begins, and when it ends.
      {true, {off(50), on(100)}, {{0, 50}, {100, kEnd}}},
      {false, {on(100)}, {{100, kEnd}}},
      {true, {}, {{0, kEnd}}},
      // An end at the timeline end closes the period there.
      {false, {on(100), off(1000)}, {{100, 1000}}},
      // A stray end (the event inactive before it) is no shadow.
      {false, {off(50), on(100), off(200)}, {{100, 200}}},
      // Started before or at the timeline start, ended after its end.
      {false, {on(-50), off(1300)}, {{0, kEnd}}},
      {false, {on(0), off(1300)}, {{0, kEnd}}},
      {false, {on(-50), off(500)}, {{0, 500}}},
      // Repeated or overlapping starts: the first start holds until the end.
      {false, {on(100), on(100), off(200)}, {{100, 200}}},
      {false, {on(52), on(172), off(208)}, {{52, 208}}},
      {false, {on(100), off(200), off(300)}, {{100, 200}}},
      {true, {on(100), off(200)}, {{0, 200}}},
      // Back to back: the shared instant closes the first and opens the second.
      {false, {on(10), off(20), on(20), off(30)}, {{10, 20}, {20, 30}}},
      // A start and an end at one instant: no time in shadow.
      {false, {on(20), off(20)}, {}},
      {false, {on(10), on(20), off(20), off(30)}, {{10, 20}}},
      // Ended at the timeline start, outside it; started at its end.
      {false, {on(-50), off(0)}, {}},
      {false, {on(1000), off(1200)}, {{1000, kEnd}}},
      {false, {on(1000.5), off(1200)}, {}},
      {false, {on(-50), off(-10), on(1200), off(1300)}, {}},
      {true, {off(-10)}, {}},
      {false, {}, {}},
  };
  for (const auto& c : cases) {
    Periods periods;
    for (const EclipseInterval_s& period :
         EclipseExtEvents::createPeriods({c.initiallyActive, c.changes}, 0.0, 1000.0, 1e-6)) {
      periods.emplace_back(period.start, period.end);
    }
    EXPECT_EQ(periods, c.periods) << describe(c.initiallyActive, c.changes);
  }
}

// The provider's answers inside and around the periods of the cases that
// the event files of a flight-dynamics team hold, on a timeline of six hours
// (times in minutes).
TEST(EclipsePeriods, TheProviderAnswersFromTheEventState) {
  constexpr double m = 60.0;
  const struct {
    const char* name;
    bool initiallyActive;
    Changes changes;
    std::vector<std::pair<double, bool>> answers;  // minute, in umbra
  } cases[] = {
      {"starts at the timeline start", false, {on(0), off(400 * m)},
       {{0, true}, {1, true}, {180, true}, {359.9, true}, {360, true}}},
      {"starts before the timeline start", false, {on(-10 * m), off(30 * m)},
       {{0, true}, {15, true}, {29.9, true}, {30, false}, {200, false}}},
      {"spans the whole timeline", false, {on(-10 * m), off(400 * m)},
       {{0, true}, {90, true}, {270, true}, {359, true}, {360, true}}},
      {"ends at the timeline end", false, {on(300 * m), off(360 * m)},
       {{299, false}, {300, true}, {359.9, true}, {360, false}}},
      {"initially active", true, {off(30 * m)}, {{0, true}, {29, true}, {30, false}, {300, false}}},
      {"stray end", false, {off(30 * m), on(60 * m), off(70 * m)},
       {{0, false}, {15, false}, {30, false}, {59, false}, {60, true}, {69, true}, {70, false}}},
      {"overlapping starts", false, {on(52 * m), on(172 * m), off(208 * m)},
       {{51, false}, {52, true}, {100, true}, {171, true}, {172, true}, {207.9, true}, {208, false}}},
      {"back to back", false, {on(52 * m), off(60 * m), on(60 * m), off(70 * m)},
       {{51, false}, {52, true}, {59.9, true}, {60, true}, {65, true}, {70, false}}},
  };
  ReportHandler handler;
  handler.setStdOutLogLevel("NONE");
  for (const auto& c : cases) {
    qent_test::FakeEclipseEvents events;
    events.timelineEnd = 360 * m;
    events.states["UMBRA"] = {c.initiallyActive, c.changes};
    EclipseExtEventsProvider provider(&handler, &events);
    ASSERT_TRUE(provider.init("QENTSAT", "UMBRA", "", 0.5)) << c.name;
    for (const auto& answer : c.answers) {
      EXPECT_EQ(provider.isInEclipse(AbsTime(answer.first * m), true), answer.second)
          << c.name << " at minute " << answer.first;
    }
  }
  qent_test::takeLog();
}

}  // namespace
