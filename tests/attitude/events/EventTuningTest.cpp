#include "tests/attitude/events/EventModule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace qent_test;
using H = sims::EventHandler;

// Events: 0 distance, 1 full eclipse-free state kind (occultation), 2 azimuth
// in radians, 3 local time in hours, 4 a field of view on another body, 5 and
// 6 torques of one body.
const std::string kEvents =
    marsSurface("defaultSurface") + "\n" +
    "<event name='Distance' type='DISTANCE_TO_OBJECT'><object ref='EARTH'/><minValue>5</minValue></event>\n"
    "<event name='Hidden' type='OBJECT_OCCULTATION'><object ref='SUN'/></event>\n"
    "<event name='Azimuth' type='TARGET_AZIMUTH'><outputUnit>rad</outputUnit>" +
    direction("target", "EME2000", 1, 0, 0) +
    "</event>\n"
    "<event name='Local' type='SUB_SC_LOCAL_TIME'/>\n"
    "<event name='Fov' type='FULL_OBJ_IN_FOV'><fovType>circular</fovType><diameter units='deg'>2</diameter>"
    "<object ref='SUN'/></event>\n"
    "<event name='TorqueX' type='WMM_GGT_X'><object ref='MARS'/></event>\n"
    "<event name='TorqueZ' type='WMM_GGT_Z'><object ref='MARS'/></event>";

struct Tuning : ::testing::Test {
  EventModule module;
  void SetUp() override {
    ASSERT_TRUE(module.load(kEvents));
    module.clear();
  }
  H& handler() { return *module.handler; }
};

TEST_F(Tuning, IndicesOutOfRangeAreRefused) {
  std::string name = "unchanged";
  H::EventSeverity_e severity = H::SEVERITY_FATAL;
  EXPECT_FALSE(handler().getEventName(-1, name));
  EXPECT_FALSE(handler().getEventSeverity(7, severity));
  EXPECT_FALSE(handler().setEventMinValue(7, 1.0));
  EXPECT_FALSE(handler().resetSurfaceDefinition(-1));
  EXPECT_EQ(module.messages(), (Lines{"E Event index -1 out of range", "E Event index 7 out of range",
                                      "E Event index 7 out of range", "E Event index -1 out of range"}));
  EXPECT_EQ(name, "unchanged");
  EXPECT_EQ(severity, H::SEVERITY_FATAL);
  module.clear();
  // Two queries answer false without a message.
  EXPECT_FALSE(handler().getEventNeedsAttitude(-1));
  EXPECT_FALSE(handler().getEventIsParametric(7));
  EXPECT_TRUE(module.messages().empty());

  int index = -1;
  EXPECT_TRUE(handler().getEventIndex("LOCAL", index));
  EXPECT_EQ(index, 3);
  EXPECT_FALSE(handler().getEventIndex("Nothing", index));
  EXPECT_EQ(module.messages(), (Lines{"E Cannot get index for event Nothing"}));
  EXPECT_TRUE(handler().getEventNeedsAttitude(2));
  EXPECT_FALSE(handler().getEventNeedsAttitude(0));
  EXPECT_TRUE(handler().getEventIsParametric(0));
  EXPECT_FALSE(handler().getEventIsParametric(1));

  handler().cleanup();
  module.clear();
  EXPECT_FALSE(handler().getEventName(0, name));
  EXPECT_EQ(module.messages(), (Lines{"E Event index 0 out of range"}));
}

TEST_F(Tuning, ParametricSettingsAndTheirRefusals) {
  EXPECT_TRUE(handler().setParameterTimeStep(0, 30.0));
  EXPECT_TRUE(module.event(0).timeStepDefined);
  EXPECT_EQ(module.event(0).timeStep, 30.0);
  EXPECT_TRUE(handler().resetParameterTimeStep(0));
  EXPECT_FALSE(module.event(0).timeStepDefined);
  EXPECT_EQ(module.event(0).timeStep, 0.0);
  EXPECT_TRUE(handler().setParameterProfile(0, true));
  EXPECT_TRUE(module.event(0).getProfile);
  EXPECT_TRUE(handler().resetParameterProfile(0));
  EXPECT_FALSE(module.event(0).getProfile);
  // The reset clears the value read from the file.
  EXPECT_TRUE(handler().resetEventMinValue(0));
  EXPECT_FALSE(module.event(0).minValueDefined);
  EXPECT_EQ(module.event(0).minValue, 0.0);
  EXPECT_TRUE(handler().setEventMaxValue(0, -7.5));
  EXPECT_EQ(module.event(0).maxValue, -7.5);
  EXPECT_TRUE(module.messages().empty());

  // Index, then the sign of the step, then the kind.
  EXPECT_FALSE(handler().setParameterTimeStep(1, -0.5));
  EXPECT_FALSE(handler().setParameterTimeStep(1, 0.0));
  EXPECT_FALSE(handler().setParameterTimeStep(1, 10.0));
  EXPECT_FALSE(handler().resetParameterProfile(1));
  EXPECT_FALSE(handler().setEventMinValue(1, 1.0));
  EXPECT_EQ(
      module.messages(),
      (Lines{"E Negative time step -0.5 not allowed", "E Zero time step not allowed",
             "E Cannot set the time step for event Hidden", "I Event type OBJECT_OCCULTATION is not parametric",
             "E Cannot reset the get profile flag for event Hidden",
             "I Event type OBJECT_OCCULTATION is not parametric", "E Cannot set the minimum value for event Hidden",
             "I Event type OBJECT_OCCULTATION is not parametric"}));
}

// Periodic limits come into the range of the event's output unit in one
// step, however far away they are.
TEST_F(Tuning, PeriodicLimitsAreWrapped) {
  struct Row {
    int index;
    double value;
    double expected;
  };
  const double twoPi = 2.0 * M_PI;
  const Row rows[] = {{3, 25.0, 1.0},         {3, -1.0, 23.0},       {3, 24.0, 0.0},
                      {2, -1.0, twoPi - 1.0}, {2, 7.0, 7.0 - twoPi}, {2, 1e300, std::fmod(1e300, twoPi)},
                      {0, 1e300, 1e300}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    ASSERT_TRUE(handler().setEventMaxValue(row.index, row.value));
    ASSERT_TRUE(handler().setEventMinValue(row.index, row.value));
    EXPECT_NEAR(module.event(row.index).maxValue, row.expected, 1e-9);
    EXPECT_NEAR(module.event(row.index).minValue, row.expected, 1e-9);
  }
  EXPECT_LT(module.event(2).maxValue, twoPi);
}

TEST_F(Tuning, SurfacesOfTheirOwn) {
  sims::SurfaceDefinition surface(module.pointing.registry());
  ASSERT_NE(handler().getDefaultSurface(), nullptr);
  surface = *handler().getDefaultSurface();

  EXPECT_TRUE(handler().setSurfaceDefinition(3, surface));
  EXPECT_NE(module.event(3).surface, nullptr);
  EXPECT_TRUE(handler().resetSurfaceDefinition(3));
  EXPECT_EQ(module.event(3).surface, nullptr);
  EXPECT_TRUE(module.messages().empty());

  EXPECT_FALSE(handler().setSurfaceDefinition(4, surface));
  EXPECT_FALSE(handler().resetSurfaceDefinition(0));
  EXPECT_EQ(module.messages(),
            (Lines{"E Cannot set the surface definition for event Fov", "I Event object parameter not set to MARS",
                   "E Cannot reset the surface definition for event Distance",
                   "I Event type DISTANCE_TO_OBJECT does not require a surface"}));
}

TEST(EventTuning, ResettingASurfaceNeedsADefaultOne) {
  EventModule module;
  ASSERT_TRUE(
      module.load("<event name='Hidden' type='OBJECT_OCCULTATION'><object ref='SUN'/>" + marsSurface() + "</event>"));
  EXPECT_FALSE(module.handler->resetSurfaceDefinition(0));
  EXPECT_EQ(module.messages(), (Lines{"E Cannot reset the surface definition for event Hidden",
                                      "I No default surface definition available"}));
  EXPECT_NE(module.event(0).surface, nullptr);

  // A surface that names no surface stays installed, and the refusal says why.
  module.clear();
  sims::SurfaceDefinition unknown(module.pointing.registry());
  unknown.setReferenceName("NOWHERE");
  EXPECT_FALSE(module.handler->setSurfaceDefinition(0, unknown));
  const Lines lines = module.messages();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "I When resolving event surface definition");
  EXPECT_NE(module.event(0).surface, nullptr);
}

TEST_F(Tuning, GravityGradientTargetsAreRegisteredOncePerBody) {
  handler().registerEventIndex(0);
  handler().registerEventIndex(99);
  EXPECT_TRUE(handler().getRegisteredTargets().empty());
  handler().registerEventIndex(5);
  handler().registerEventIndex(6);
  EXPECT_EQ(handler().getRegisteredTargets(), (std::set<std::string>{"MARS"}));
  EXPECT_TRUE(module.messages().empty());
  // A new load keeps the registered targets; the states' initialisation empties them.
  ASSERT_TRUE(module.load(kEvents));
  EXPECT_EQ(handler().getRegisteredTargets().size(), 1u);
  ASSERT_TRUE(handler().initEventStates());
  EXPECT_TRUE(handler().getRegisteredTargets().empty());
}

}  // namespace
