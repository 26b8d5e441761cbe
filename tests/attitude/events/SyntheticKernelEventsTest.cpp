#include "attitude/events/EventHandler.h"
#include "attitude/generation/AttitudeProfileList.h"
#include "tests/attitude/SyntheticKernelModule.h"
#include "tests/attitude/events/EventModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Distances and light times of the event handler over the synthetic kernel
// set, against the toolkit's own positions.
namespace {

using namespace qent_test;

constexpr double kSpeedOfLight = 299792458.0;
constexpr double kGridStep = 60.0;

class SyntheticKernelEvents : public ::testing::Test, protected SyntheticKernelModule {
 protected:
  void SetUp() override {
    ASSERT_TRUE(start()) << module.texts();
    parameters.config = module.config.get();
    parameters.fillDefaults();
    parameters.setDouble(sims::ConfigDefinitions::PID_EW_COMPUTETIMESTEP, kGridStep);
    handler = std::make_unique<sims::EventHandler>(&module.registry);
  }
  void TearDown() override { SyntheticKernelSet::unloadAll(); }

  static double earthDistance(double t) { return norm(spicePosition("EARTH", "QENTSAT", t)); }

  // The time in (a, b] where the toolkit's Earth distance crosses `level`, by bisection.
  static double crossing(double a, double b, double level) {
    const bool below = earthDistance(a) < level;
    for (int i = 0; i < 60 && b - a > 1e-3; ++i) {
      const double middle = 0.5 * (a + b);
      ((earthDistance(middle) < level) == below ? a : b) = middle;
    }
    return b;
  }

  ParameterSetter parameters;
  std::unique_ptr<sims::EventHandler> handler;
};

TEST_F(SyntheticKernelEvents, DistanceAndLightTimeAgreeWithTheToolkit) {
  ASSERT_TRUE(
      handler->initialiseEvents("<eventDefinition>"
                                "<event name='Range' type='DISTANCE_TO_OBJECT'><object ref='Mars'/></event>"
                                "<event name='Delay' type='OBJECT_ONEWAY_LIGHTTIME'><object ref='MARS'/></event>"
                                "</eventDefinition>"))
      << module.texts();
  ASSERT_TRUE(handler->initEventStates()) << module.texts();
  const double q[4] = {0.0, 0.0, 0.0, 1.0};
  for (double offset : {0.0, 3600.0, 40000.0, 86400.0}) {
    const double t = t0 + offset;
    ASSERT_TRUE(handler->updateEventStates(t, sims::AttitudeValue(t, q, nullptr, nullptr))) << module.texts();
    const double expected = norm(spicePosition("MARS", "QENTSAT", t));
    bool state = false;
    double distance = 0.0;
    double delay = 0.0;
    ASSERT_TRUE(handler->computeEventState(0, t, state, distance));
    ASSERT_TRUE(handler->computeEventState(1, t, state, delay));
    EXPECT_NEAR(distance, expected, 1e-6 * expected) << offset;
    EXPECT_NEAR(delay, expected / kSpeedOfLight, 1e-6 * expected / kSpeedOfLight) << offset;
  }
}

// The windows of an Earth distance range over one day open and close within
// one grid step after the crossings the toolkit's positions give.
TEST_F(SyntheticKernelEvents, DistanceWindowsFollowTheToolkitCrossings) {
  std::vector<double> distances;
  for (double t = t0; t <= t0 + 86400.0; t += kGridStep) distances.push_back(earthDistance(t));
  const auto [low, high] = std::minmax_element(distances.begin(), distances.end());
  const double span = *high - *low;
  ASSERT_GT(span, 1.0e5);
  const double minimum = *low + 0.3 * span;
  const double maximum = *high - 0.3 * span;
  char text[512];
  std::snprintf(text, sizeof text,
                "<eventDefinition><event name='Range' type='DISTANCE_TO_OBJECT'><object ref='Earth'/>"
                "<minValue>%.17g</minValue><maxValue>%.17g</maxValue></event></eventDefinition>",
                minimum, maximum);
  ASSERT_TRUE(handler->initialiseEvents(text)) << module.texts();

  // The crossings of the two levels, from the toolkit.
  std::vector<std::pair<double, bool>> crossings;  // time, entering the range
  auto inRange = [&](double d) { return d >= minimum && d <= maximum; };
  for (std::size_t i = 1; i < distances.size(); ++i) {
    const double a = t0 + (i - 1) * kGridStep;
    const double b = t0 + i * kGridStep;
    if (inRange(distances[i - 1]) == inRange(distances[i])) continue;
    const double level = (distances[i - 1] < minimum || distances[i] < minimum) ? minimum : maximum;
    crossings.emplace_back(crossing(a, b, level), inRange(distances[i]));
  }
  ASSERT_GE(crossings.size(), 2u);

  sims::AttitudeProfileList profiles;
  auto entry =
      sims::AttitudeProfileList::createProfileData(t0, t0 + 86400.0, false, sims::AttitudeProfileList::PST_NONE);
  const double q[4] = {0.0, 0.0, 0.0, 1.0};
  entry.profile.setAttitudeProfile(t0, t0 + 86400.0, sims::AttitudeValue(t0, q, nullptr, nullptr));
  ASSERT_TRUE(profiles.append(entry));
  std::vector<sims::EventDefinitions::EventData_s> results;
  ASSERT_TRUE(handler->computeEvents({0}, profiles, 0.0, 0.0, results)) << module.texts();

  // Window borders in time order against the crossings in time order; the
  // range's own start and end border a window that is in there.
  std::vector<std::pair<double, bool>> borders;
  for (const auto& window : results[0].windows) {
    if (window.startTime > t0) borders.emplace_back(window.startTime, true);
    if (window.endTime < t0 + 86400.0) borders.emplace_back(window.endTime, false);
    EXPECT_GE(window.valueMin, minimum);
    EXPECT_LE(window.valueMax, maximum);
  }
  ASSERT_EQ(borders.size(), crossings.size());
  for (std::size_t i = 0; i < borders.size(); ++i) {
    EXPECT_EQ(borders[i].second, crossings[i].second) << i;
    EXPECT_GE(borders[i].first, crossings[i].first) << i;
    EXPECT_LT(borders[i].first - crossings[i].first, kGridStep + 1e-6) << i;
  }
}

}  // namespace
