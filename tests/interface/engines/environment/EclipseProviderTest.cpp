// Eclipse and penumbra answers from experiment-event periods, and the
// messages of the provider.
#include "interface/engines/environment/EclipseExtEventsProvider.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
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
  // The messages carry the time of the query.
  ReportHandler::resetErrorJson();
  provider.isInEclipse(AbsTime(350), true);
  const auto record = ReportHandler::getErrorJson().at(0);
  EXPECT_EQ(record["text"], "MOON Eclipse START");
  EXPECT_EQ(record["time"], "2000-01-01T12:05:50Z");
}

TEST_F(EclipseProvider, OverlappingUmbraAndPenumbraAreReported) {
  EclipseExtEventsProvider provider(&handler, &events);
  // [90, 210) encloses [100, 200): no intersection; [395, 420) starts inside [300, 400).
  ASSERT_TRUE(provider.init("MOON", "UMBRA", "PENUMBRA", 0.5));
  EXPECT_EQ(qent_test::takeLog(),
            (std::vector<std::string>{"WARNING The umbra and penumbra events intersect",
                                      "INFO Umbra events at [300, 400]", "INFO Penumbra events at [395, 420]"}));
  EclipseExtEventsProvider none(&handler, &events);
  EXPECT_FALSE(none.init("EARTH", "NONE", "NONE", 0.5));
  EXPECT_TRUE(qent_test::takeLog().empty());
  EXPECT_FALSE(none.isInEclipse(AbsTime(150), true));
  EXPECT_FALSE(none.isInPenumbra(AbsTime(150), true));
}


// Periods from activation (starts) and deactivation (ends) times on the
// timeline [0, 1000).
TEST(EclipsePeriods, StartsPairWithTheFirstEndAfterThemWithinTheTimeline) {
  using Periods = std::vector<std::pair<double, double>>;
  const struct {
    std::vector<double> starts, ends;
    Periods periods;
  } cases[] = {
      {{100, 300}, {200, 400}, {{100, 200}, {300, 400}}},
      // Running when the timeline begins, and when it ends.
      {{100}, {50}, {{0, 50}, {100, 1000}}},
      {{100}, {}, {{100, 1000}}},
      // An end at the timeline end is dropped and comes back as the end.
      {{100}, {1000}, {{100, 1000}}},
      {{100, 100}, {200}, {{100, 200}}},
      // Back to back: the shared instant closes the first and opens the second.
      {{10, 20}, {20, 30}, {{10, 20}, {20, 30}}},
      // Outside the timeline.
      {{-50, 1200}, {-10, 1300}, {}},
      {{}, {}, {}},
  };
  for (const auto& c : cases) {
    Periods periods;
    for (const EclipseInterval_s& period : EclipseExtEvents::createPeriods(c.starts, c.ends, 0.0, 1000.0)) {
      periods.emplace_back(period.start, period.end);
    }
    EXPECT_EQ(periods, c.periods) << ::testing::PrintToString(c.starts) << " " << ::testing::PrintToString(c.ends);
  }
}

}  // namespace
