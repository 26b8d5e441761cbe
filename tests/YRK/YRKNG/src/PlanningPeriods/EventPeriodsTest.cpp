// Planning periods between the occurrences of an event.
#include <cstdio>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriodDef.h"
#include "tests/YRK/YRKNG/src/PlanningPeriods/EventPeriodsFixture.h"

namespace {

using yrkng::PlanningPeriodDef;

class EventPeriodsTest : public pp_test::EventPeriodsFixture {
protected:
  PlanningPeriodDef* eventBased(const std::string& event) {
    auto* definition = new PlanningPeriodDef("ORBIT");
    definition->setEventName(event);
    registry().addPlanningPeriodDef(definition);
    return definition;
  }
  // "<index> [<start>, <end>]" relative to the event file's reference date.
  static std::vector<std::string> relativePeriods(const PlanningPeriodDef::PeriodList& list) {
    std::vector<std::string> lines;
    for (const auto& period : list) {
      char text[96];
      std::snprintf(text, sizeof text, "%d [%.3f, %.3f]", period.first, period.second.first - EHEventRefDate,
                    period.second.second - EHEventRefDate);
      lines.push_back(text);
    }
    return lines;
  }
};

TEST_F(EventPeriodsTest, CountedOccurrencesOpenNumberedPeriods) {
  // An uncounted end first, starts of the occultation between (another
  // state), and counted ends 3, 4, 5 at 1000, 2000 and 3000 s.
  loadEvents("00:05:00 OCC_END\n"
             "00:10:00 OCC_START (COUNT = 3)\n"
             "00:16:40 OCC_END (COUNT = 3)\n"
             "00:20:00 OCC_START (COUNT = 4)\n"
             "00:33:20 OCC_END (COUNT = 4)\n"
             "00:50:00 OCC_END (COUNT = 5)\n");
  PlanningPeriodDef* definition = eventBased("OCC_END");
  ASSERT_TRUE(definition->resolvePlanningPeriod());
  const double r = EHEventRefDate;
  const struct {
    double start, end;
    std::vector<std::string> periods;
  } cases[] = {
      // The head of the range belongs to period 2 (before the first counted
      // occurrence); the last period ends with the range.
      {500, 3500,
       {"2 [500.000, 999.999]", "3 [1000.000, 1999.999]", "4 [2000.000, 2999.999]", "5 [3000.000, 3500.000]"}},
      // A range that starts on the first counted occurrence has no head period.
      {1000, 2500, {"3 [1000.000, 1999.999]", "4 [2000.000, 2999.999]"}},
      // Periods that overlap the range in part are produced whole.
      {1500, 1600, {"3 [1000.000, 1999.999]"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(relativePeriods(definition->generatePeriodsFromEvent(r + c.start, r + c.end)), c.periods) << c.start;
  definition->generatePeriods(r + 500, r + 3500);
  int index = 0;
  EXPECT_TRUE(definition->getPeriodIndex(r + 2500, index));
  EXPECT_EQ(index, 4);
  EXPECT_EQ(takeConfigMessages(), std::vector<std::string>{});
}

TEST_F(EventPeriodsTest, UnknownEventsAreRefusedAtResolution) {
  loadEvents("00:16:40 OCC_END (COUNT = 3)\n");
  for (const std::string& name : {std::string("NO_SUCH_EVENT"), "OCC_END" + std::string(40, 'X')}) {
    PlanningPeriodDef* definition = eventBased(name);
    definition->setFileLocation(9);
    EXPECT_FALSE(definition->resolvePlanningPeriod());
    EXPECT_FALSE(definition->isEventBasedDefinition());
    definition->generatePeriods(EHEventRefDate, EHEventRefDate + 5000);
    EXPECT_FALSE(definition->getHasPeriodData());
  }
  const auto messages = takeConfigMessages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "Error Could not find event definition: NO_SUCH_EVENT @ At top level file");
  EXPECT_EQ(messages[1].rfind("Error Could not find event definition: OCC_ENDXXX", 0), 0u) << messages[1];
}

TEST_F(EventPeriodsTest, AllKindsSetKeepTheEventWindowOfAnIndex) {
  loadEvents("00:16:40 OCC_END (COUNT = 1)\n00:33:20 OCC_END (COUNT = 2)\n");
  const double r = EHEventRefDate;
  PlanningPeriodDef* definition = eventBased("OCC_END");
  definition->setStartTime(r);
  definition->setDuration(600.0);
  ASSERT_TRUE(definition->resolvePlanningPeriod());
  definition->generatePeriods(r, r + 2400);
  PlanningPeriodDef::Window window;
  ASSERT_TRUE(definition->getPeriodWindow(1, window));
  EXPECT_EQ(window.first - r, 1000.0);  // the event's period 1, not the duration's [0, 599.999]
  ASSERT_TRUE(definition->getPeriodWindow(3, window));
  EXPECT_EQ(window.first - r, 1200.0);  // only the duration gives index 3
}

}  // namespace
