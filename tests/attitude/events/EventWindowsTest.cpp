#include "attitude/model/AttitudeProfileList.h"
#include "tests/attitude/events/EventModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

using namespace qent_test;
using sims::AttitudeProfile;
using sims::AttitudeProfileList;
using Results = std::vector<sims::EventDefinitions::EventData_s>;

constexpr double kT0 = 1000.0;

// Spacecraft axes turned about inertial `axis` by 1 degree per second from kT0.
sims::AttitudeValue turning(double t, const Vec& axis) {
  const double degrees = t - kT0;
  return attitudeWithAxes(t, rotated({1, 0, 0}, axis, degrees), rotated({0, 1, 0}, axis, degrees),
                          rotated({0, 0, 1}, axis, degrees));
}

// A profile of the turn over [start, end], sampled every 5 s.
AttitudeProfileList::AttitudeProfileData_s turnProfile(double start, double end, const Vec& axis) {
  std::vector<AttitudeProfile::AttitudeSample_s> samples;
  for (double t = start - 10.0; t <= end + 10.0; t += 5.0) {
    AttitudeProfile::AttitudeSample_s sample{t, {}};
    const sims::AttitudeValue value = turning(t, axis);
    for (int i = 0; i < 4; ++i) sample.quaternion[i] = value.getQuaternion()[i];
    samples.push_back(sample);
  }
  auto entry = AttitudeProfileList::createProfileData(start, end, false, AttitudeProfileList::PST_NONE);
  entry.profile.setAttitudeProfile(start, end, static_cast<int>(samples.size()), samples.data());
  return entry;
}

AttitudeProfileList::AttitudeProfileData_s fixedProfile(double start, double end) {
  auto entry = AttitudeProfileList::createProfileData(start, end, false, AttitudeProfileList::PST_NONE);
  entry.profile.setAttitudeProfile(start, end, attitudeWithAxes(start, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
  return entry;
}

struct Windows : ::testing::Test {
  EventModule module;
  AttitudeProfileList profiles;
  Results results;

  bool compute(std::vector<int> indices, double from = 0.0, double to = 0.0) {
    module.clear();
    return module.handler->computeEvents(indices, profiles, from, to, results);
  }
};

// The angle of the boresight from inertial +Z grows by a degree per second
// across two profiles; the window of [10.5, 40.5] degrees is one window from
// the first grid time in to the first grid time out again.
TEST_F(Windows, WindowAcrossTwoProfiles) {
  ASSERT_TRUE(
      module.load("<event name='Angle' type='ANGULAR_DISTANCE'><minValue>10.5</minValue>"
                  "<maxValue>40.5</maxValue>" +
                  direction("target", "EME2000", 0, 0, 1) + "</event>\n" +
                  "<event name='Far' type='ANGULAR_DISTANCE'><minValue>50.5</minValue>" +
                  direction("target", "EME2000", 0, 0, 1) + "</event>\n" +
                  "<event name='Heat' type='THERMAL_CONSTRAINT'><thermalType>ZX</thermalType>"
                  "<minSunAngle units='deg'>0</minSunAngle><minInclusive>true</minInclusive>"
                  "<maxSunAngle units='deg'>359.99</maxSunAngle><maxInclusive>true</maxInclusive></event>"));
  ASSERT_TRUE(profiles.append(turnProfile(kT0, kT0 + 25.0, {0, 1, 0})));
  ASSERT_TRUE(profiles.append(turnProfile(kT0 + 25.0, kT0 + 60.0, {0, 1, 0})));
  ASSERT_TRUE(compute({0, 1, 2, 0}));
  ASSERT_EQ(results.size(), 4u);
  for (int i : {0, 3}) {
    ASSERT_EQ(results[i].windows.size(), 1u) << i;
    const auto& window = results[i].windows[0];
    EXPECT_EQ(window.startTime, kT0 + 11.0);
    EXPECT_EQ(window.endTime, kT0 + 41.0);
    EXPECT_TRUE(window.valuesDefined);
    EXPECT_NEAR(window.valueMin, 11.0, 1e-6);
    EXPECT_NEAR(window.valueMax, 40.0, 1e-6);
    EXPECT_FALSE(results[i].parameterProfile.getProfileDefined());
  }
  // In at the last grid time: the window ends at the end of the range.
  ASSERT_EQ(results[1].windows.size(), 1u);
  EXPECT_EQ(results[1].windows[0].startTime, kT0 + 51.0);
  EXPECT_EQ(results[1].windows[0].endTime, kT0 + 60.0);
  EXPECT_NEAR(results[1].windows[0].valueMax, 59.0, 1e-6);
  // In from the start of the range: the window starts there; no values.
  ASSERT_EQ(results[2].windows.size(), 1u);
  EXPECT_EQ(results[2].windows[0].startTime, kT0);
  EXPECT_EQ(results[2].windows[0].endTime, kT0 + 60.0);
  EXPECT_FALSE(results[2].windows[0].valuesDefined);
  EXPECT_EQ(results[2].windows[0].valueMin, 0.0);
  EXPECT_TRUE(module.messages().empty());

  // A part of the range: open at its start, closed at its end.
  ASSERT_TRUE(compute({0}, kT0 + 20.0, kT0 + 30.0));
  ASSERT_EQ(results[0].windows.size(), 1u);
  EXPECT_EQ(results[0].windows[0].startTime, kT0 + 20.0);
  EXPECT_EQ(results[0].windows[0].endTime, kT0 + 30.0);
  EXPECT_NEAR(results[0].windows[0].valueMin, 20.0, 1e-6);
  EXPECT_NEAR(results[0].windows[0].valueMax, 29.0, 1e-6);
}

// An azimuth from 10 down through 0 to 350 degrees inside one window of the
// wrapped range [350, 10]: the extremes follow the wrapped order.
TEST_F(Windows, WrappedRangeExtremes) {
  ASSERT_TRUE(
      module.load("<event name='Azimuth' type='TARGET_AZIMUTH'><minValue>350</minValue><maxValue>10</maxValue>" +
                  direction("target", "EME2000", std::cos(10.0 * kDegree), std::sin(10.0 * kDegree), 0) + "</event>"));
  ASSERT_TRUE(profiles.append(turnProfile(kT0, kT0 + 40.0, {0, 0, 1})));
  ASSERT_TRUE(compute({0}));
  ASSERT_EQ(results[0].windows.size(), 1u);
  const auto& window = results[0].windows[0];
  EXPECT_EQ(window.startTime, kT0);
  EXPECT_EQ(window.endTime, kT0 + 21.0);
  EXPECT_NEAR(window.valueMin, 350.0, 1e-6);
  EXPECT_NEAR(window.valueMax, 10.0, 1e-6);
}

// Every grid time of a parametric event with a profile and a one-second step
// takes a sample: the grid runs from the start by whole steps while it stays
// short of the end by a tenth of a step, then the end itself.
TEST_F(Windows, GridTimesAndSamples) {
  ASSERT_TRUE(module.load(
      "<event name='Rate' type='TOTAL_BODY_RATE'><getProfile>true</getProfile>"
      "<timeStep units='sec'>1</timeStep></event>\n"
      "<event name='Azimuth' type='TARGET_AZIMUTH'><getProfile>true</getProfile><outputUnit>rad</outputUnit>" +
      direction("target", "EME2000", 1, 0, 0) + "</event>"));
  ASSERT_TRUE(profiles.append(fixedProfile(kT0, kT0 + 200.0)));
  ASSERT_TRUE(compute({0, 1}, kT0 + 10.0, kT0 + 110.0));
  const sims::ParameterProfile& rate = results[0].parameterProfile;
  EXPECT_EQ(rate.getStartTime(), kT0 + 10.0);
  EXPECT_EQ(rate.getEndTime(), kT0 + 110.0);
  std::string unit;
  EXPECT_TRUE(rate.getParameterUnit(unit));
  EXPECT_EQ(unit, "deg/sec");
  std::ostringstream dump;
  rate.dumpData(dump, "");
  EXPECT_NE(dump.str().find("Number of samples  = 101\n"), std::string::npos);
  EXPECT_NE(dump.str().find("Parameter periodic = FALSE"), std::string::npos);
  // The default sampling step (60 s) and the azimuth's own unit and period.
  std::ostringstream azimuth;
  results[1].parameterProfile.dumpData(azimuth, "");
  EXPECT_NE(azimuth.str().find("Parameter unit     = rad\n"), std::string::npos);
  EXPECT_NE(azimuth.str().find("Number of samples  = 3\n"), std::string::npos);
  EXPECT_NE(azimuth.str().find("Period value       = 6.28319\n"), std::string::npos);

  ASSERT_TRUE(compute({0}, kT0 + 10.0, kT0 + 10.5));
  EXPECT_EQ(results[0].parameterProfile.getStartTime(), kT0 + 10.0);
  EXPECT_EQ(results[0].parameterProfile.getEndTime(), kT0 + 10.5);
  dump.str("");
  results[0].parameterProfile.dumpData(dump, "");
  EXPECT_NE(dump.str().find("Number of samples  = 2\n"), std::string::npos);
}

TEST_F(Windows, RefusedRequests) {
  ASSERT_TRUE(module.load("<event name='Rate' type='TOTAL_BODY_RATE'/>"));
  const std::string context = "I When computing event windows";
  EXPECT_FALSE(compute({}));
  EXPECT_EQ(module.messages(), (Lines{"E No events defined in index list", context}));
  EXPECT_FALSE(compute({0, 1}));
  EXPECT_EQ(module.messages(), (Lines{"E Event index 1 out of range"}));
  EXPECT_FALSE(compute({0}));
  EXPECT_EQ(module.messages(), (Lines{"E Empty attitude profile list provided", context}));

  ASSERT_TRUE(profiles.append(fixedProfile(kT0, kT0 + 100.0)));
  const struct {
    double from;
    double to;
    Lines expected;
  } rows[] = {
      {kT0 - 1.0, 0.0, {"E Start time before profile time range", context}},
      {kT0 + 101.0, 0.0, {"E Start time after profile time range", context}},
      {0.0, kT0 - 1.0, {"E End time before profile time range", context}},
      {0.0, kT0 + 101.0, {"E End time after profile time range", context}},
      {kT0 + 50.0,
       kT0 + 40.0,
       {"E Invalid computation time range found", "I Range end time before start time", context}},
      {kT0 + 100.0, 0.0, {"E No computation time range defined", "I Start time and end time are the same", context}},
  };
  for (const auto& row : rows) {
    EXPECT_FALSE(compute({0}, row.from, row.to));
    EXPECT_EQ(module.messages(), row.expected) << row.from << " " << row.to;
  }
  AttitudeProfileList gapped;
  ASSERT_TRUE(gapped.append(fixedProfile(kT0, kT0 + 10.0)));
  ASSERT_TRUE(gapped.append(fixedProfile(kT0 + 20.0, kT0 + 30.0)));
  module.clear();
  EXPECT_FALSE(module.handler->computeEvents({0}, gapped, 0.0, 0.0, results));
  EXPECT_EQ(module.messages(), (Lines{"E Attitude profile list has gaps", context}));

  // Checks leave the results as they were.
  results.assign(3, {});
  EXPECT_FALSE(compute({0}, kT0 + 100.0, 0.0));
  EXPECT_EQ(results.size(), 3u);
}

TEST(EventWindows, StepsMustBeConfiguredAndFitTheRange) {
  PointingModule pointing;
  sims::EventHandler handler(pointing.registry());
  ASSERT_TRUE(
      handler.initialiseEvents("<eventDefinition><event name='Rate' type='TOTAL_BODY_RATE'/></eventDefinition>"));
  AttitudeProfileList profiles;
  ASSERT_TRUE(profiles.append(fixedProfile(kT0, kT0 + 100.0)));
  Results results;
  EXPECT_FALSE(handler.computeEvents({0}, profiles, 0.0, 0.0, results));
  EXPECT_EQ(messageLines(*pointing.module.messages, "EventHandler"),
            (Lines{"E Cannot get configuration parameter EW_COMPUTETIMESTEP", "I When computing event windows"}));
  pointing.clearMessages();
  pointing.module.setDouble(sims::ConfigDefinitions::PID_EW_COMPUTETIMESTEP, 1.0);
  pointing.module.setDouble(sims::ConfigDefinitions::PID_EW_PROFILETIMESTEP, 0.0);
  EXPECT_FALSE(handler.computeEvents({0}, profiles, 0.0, 0.0, results));
  EXPECT_EQ(messageLines(*pointing.module.messages, "EventHandler"),
            (Lines{"E Invalid configuration parameter EW_PROFILETIMESTEP", "I Zero delta time value not allowed",
                   "I When computing event windows"}));
  // 100 s at 1e-7 s would be 1e9 grid steps, beyond the 1e8 a computation takes.
  pointing.clearMessages();
  pointing.module.setDouble(sims::ConfigDefinitions::PID_EW_COMPUTETIMESTEP, 1e-7);
  pointing.module.setDouble(sims::ConfigDefinitions::PID_EW_PROFILETIMESTEP, 60.0);
  EXPECT_FALSE(handler.computeEvents({0}, profiles, 0.0, 0.0, results));
  EXPECT_EQ(messageLines(*pointing.module.messages, "ConfigHandler"),
            (Lines{"E Invalid value for configuration parameter PID_EW_COMPUTETIMESTEP of type PT_DOUBLE",
                   "I Parameter value 1e-07 [s] below lower allowed limit 1e-06 [s]",
                   "I <no prefix ConfigHandler> EventHandler: When computing event windows"}));
}

}  // namespace
