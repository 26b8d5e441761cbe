#include "attitude/events/EventDefinitions.h"
#include "tests/attitude/hix/HixTestTexts.h"
#include "tests/attitude/hix/SyntheticHixTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

// Geometric events through the module facade over the synthetic kernel set:
// a timeline tracking the planet is loaded, checked, initialised and stepped;
// the distance and light time of the planet at each step, and the windows of
// an Earth distance range over the timeline's attitude profiles, are compared
// with the toolkit's own positions.
namespace {

using namespace qent_test;
using namespace sims::TimelineDefinitions;

constexpr double kSpeedOfLight = 299792458.0;
constexpr double kGridStep = 60.0;

class HixEventsEndToEndTest : public SyntheticHixTest {
protected:
  // The toolkit's distance between the spacecraft and a body, metres.
  static double distance(const char* body, double t) {
    double p[3];
    double lightTime = 0.0;
    spkpos_c(body, ephemeris(t), "J2000", "NONE", "QENTSAT", p, &lightTime);
    return 1000.0 * std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
  }
  // The time in (a, b] where the Earth distance crosses `level`, by bisection.
  static double crossing(double a, double b, double level) {
    const bool below = distance("EARTH", a) < level;
    while (b - a > 1e-3) {
      const double middle = 0.5 * (a + b);
      ((distance("EARTH", middle) < level) == below ? a : b) = middle;
    }
    return b;
  }
};

TEST_F(HixEventsEndToEndTest, DistancesLightTimesAndWindowsAgreeWithTheToolkit) {
  const std::string tracking =
      "<attitude ref='track'><boresight frame='SC'><x>0</x><y>0</y><z>1</z></boresight><target ref='MARS'/>"
      "<phaseAngle ref='powerOptimised'><yDir>true</yDir></phaseAngle></attitude>";
  const std::string ptr = request("<block ref='OBS'><startTime>" + timeText(t0 + 600.0) + "</startTime><endTime>" +
                                  timeText(t0 + 7800.0) + "</endTime>" + tracking +
                                  "<metadata><vstpNumber>1</vstpNumber></metadata></block>\n");
  ASSERT_TRUE(hix->initialise(nullptr, nullptr, nullptr)) << texts();
  ASSERT_TRUE(hix->loadTimeline(ptr.c_str(), false)) << texts();
  ASSERT_TRUE(hix->checkTimeline(false)) << texts();
  ASSERT_TRUE(hix->initTimeline(true, nullptr, false)) << texts();
  double start = 0.0;
  double end = 0.0;
  ASSERT_TRUE(hix->getTimelineTimeRange(start, end)) << texts();

  // An Earth distance range crossed inside the timeline, from the toolkit.
  std::vector<double> earth;
  for (double t = start; t <= end; t += kGridStep) earth.push_back(distance("EARTH", t));
  const auto [low, high] = std::minmax_element(earth.begin(), earth.end());
  const double minimum = *low + 0.3 * (*high - *low);
  const double maximum = *high - 0.3 * (*high - *low);
  ASSERT_GT(maximum - minimum, 1.0e6);
  char events[1024];
  std::snprintf(events, sizeof events,
                "<eventDefinition>\n"
                "<event name='Range' type='DISTANCE_TO_OBJECT'><object ref='MARS'/></event>\n"
                "<event name='Delay' type='OBJECT_ONEWAY_LIGHTTIME'><object ref='MARS'/></event>\n"
                "<event name='Earth' type='DISTANCE_TO_OBJECT'><object ref='EARTH'/>"
                "<minValue>%.17g</minValue><maxValue>%.17g</maxValue></event>\n"
                "</eventDefinition>",
                minimum, maximum);
  ASSERT_TRUE(hix->initialiseEvents(events)) << texts();
  ASSERT_EQ(hix->getNrOfConfiguredEvents(), 3);
  ASSERT_TRUE(hix->initEventStates()) << texts();

  int steps = 0;
  for (double t = start; t <= end; t += 900.0) {
    AttitudeData_s data;
    ASSERT_TRUE(hix->updateTimeline(t, CHECK_TRANSITIONS, data)) << texts();
    ASSERT_TRUE(hix->updateEventStates(t, sims::AttitudeValue(t, data.quaternion.data(), data.bodyRate.data(), nullptr)))
        << texts();
    const double expected = distance("MARS", t);
    bool state = false;
    double range = 0.0;
    double delay = 0.0;
    ASSERT_TRUE(hix->computeEventState(0, t, state, range)) << texts();
    ASSERT_TRUE(hix->computeEventState(1, t, state, delay)) << texts();
    EXPECT_NEAR(range, expected, 1e-6 * expected) << t - t0;
    EXPECT_NEAR(delay, expected / kSpeedOfLight, 1e-6 * expected / kSpeedOfLight) << t - t0;
    ++steps;
  }
  EXPECT_EQ(steps, 9);

  // Windows of the Earth range over the timeline's profiles, on a one-minute grid.
  std::vector<std::pair<double, bool>> crossings;  // time, entering the range
  auto inRange = [&](double d) { return d >= minimum && d <= maximum; };
  for (std::size_t i = 1; i < earth.size(); ++i) {
    if (inRange(earth[i - 1]) == inRange(earth[i])) continue;
    const double level = (earth[i - 1] < minimum || earth[i] < minimum) ? minimum : maximum;
    crossings.emplace_back(crossing(start + (i - 1) * kGridStep, start + i * kGridStep, level), inRange(earth[i]));
  }
  ASSERT_EQ(crossings.size(), 2u);
  setDouble(sims::ConfigDefinitions::PID_EW_COMPUTETIMESTEP, kGridStep);
  std::vector<sims::EventDefinitions::EventData_s> results;
  ASSERT_TRUE(hix->computeEvents({2}, *hix->getTimelineAttitudeProfiles(), 0.0, 0.0, results)) << texts();
  ASSERT_EQ(results.size(), 1u);
  ASSERT_EQ(results[0].windows.size(), 1u);
  const auto& window = results[0].windows[0];
  EXPECT_TRUE(crossings[0].second);
  EXPECT_FALSE(crossings[1].second);
  EXPECT_GE(window.startTime, crossings[0].first);
  EXPECT_LT(window.startTime - crossings[0].first, kGridStep + 1e-6);
  EXPECT_GE(window.endTime, crossings[1].first);
  EXPECT_LT(window.endTime - crossings[1].first, kGridStep + 1e-6);
  EXPECT_GE(window.valueMin, minimum);
  EXPECT_LE(window.valueMax, maximum);
}

}  // namespace
