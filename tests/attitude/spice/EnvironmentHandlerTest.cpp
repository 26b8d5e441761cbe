#include "attitude/spice/EnvironmentHandler.h"

#include "tests/attitude/spice/EnvironmentSetups.h"
#include "tests/attitude/spice/FakeEnvironment.h"
#include "tests/attitude/spice/SpiceModule.h"
#include "tests/support/SpiceWrapperStub.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using namespace sims::ConfigDefinitions;
using qent_test::FakeEnvironment;
using sims::EnvironmentHandler;
using sims::EnvironmentIF;

enum Objects { SUN = 0, PLANET = 1, MOON = 2, CRAFT = 3 };
enum Frames { J2000 = 0, PLANET_FIXED = 1, CRAFT_FRAME = 2 };

EnvironmentIF::EnvironmentSetup_s makeSetup() {
  using qent_test::makeFrame;
  using qent_test::makeObject;
  EnvironmentIF::EnvironmentSetup_s setup;
  // Gravities 1.3e20, 3.9e14, 4.9e12 and 0: visited in the order 2, 1, 0.
  setup.objects = {makeObject("SUN", true, 1.3e20, ""), makeObject("PLANET", true, 3.9e14, "SUN"),
                   makeObject("MOON", true, 4.9e12, "PLANET"), makeObject("CRAFT", false, 0.0, "")};
  setup.frames = {makeFrame("J2000", EnvironmentIF::INERTIAL, false),
                  makeFrame("PLANET_FIXED", EnvironmentIF::INERTIAL, true),
                  makeFrame("CRAFT", EnvironmentIF::SPACECRAFT, false)};
  setup.sunObjectId = SUN;
  setup.earthObjectId = PLANET;
  setup.targetObjectId = MOON;
  setup.spacecraftObjectId = CRAFT;
  setup.targetFrameId = PLANET_FIXED;
  setup.spacecraftFrameId = CRAFT_FRAME;
  return setup;
}

class EnvironmentHandlerTest : public ::testing::Test {
protected:
  void SetUp() override {
    module.setBool(PID_ED_USECACHE, true);
    module.setBool(PID_ED_USEBUFFER, false);
    module.setBool(PID_ED_NOTINBUFFERERROR, true);
    module.setDouble(PID_ED_GENERATETIMESTEP, 1.0);
    setup = makeSetup();
  }

  bool start(double from = 100.0, double to = 200.0) {
    return handler.setEnvironmentSetup(setup, &fake) && handler.initialise(from, to);
  }

  qent_test::SpiceWrapperStub wrapper;
  qent_test::SpiceModule module{&wrapper};
  FakeEnvironment fake;
  EnvironmentHandler handler{&module.registry};
  EnvironmentIF::EnvironmentSetup_s setup;
};

TEST_F(EnvironmentHandlerTest, TimeRangeChecks) {
  ASSERT_TRUE(handler.setEnvironmentSetup(setup, &fake));
  const struct {
    double start, end;
    const char* message;
  } cases[] = {{0.0, 0.0, "Undefined environment time range"},
               {0.0, 100.0, "Undefined environment start time"},
               {100.0, 0.0, "Undefined environment end time"},
               {200.0, 100.0, "Invalid environment time range\nEnvironmentHandler: End time before start time"},
               {100.0, 100.0, "Invalid environment time range\nEnvironmentHandler: End time equal to start time"}};
  for (const auto& c : cases) {
    module.clearMessages();
    EXPECT_FALSE(handler.initialise(c.start, c.end));
    EXPECT_TRUE(module.mentions(c.message)) << module.texts();
  }
  double position[3];
  EXPECT_FALSE(handler.getObjectPosition(150.0, PLANET, position));
  EXPECT_TRUE(module.mentions("Environment data not initialised"));
  std::string name;
  EXPECT_TRUE(handler.getEnvFrameName(0, name));
  double s = -1.0;
  double e = -1.0;
  handler.getTimeRange(s, e);
  EXPECT_EQ(s, 0.0);
  EXPECT_EQ(e, 0.0);
}

TEST_F(EnvironmentHandlerTest, CacheAnswersRepeatedQueriesAndFixedFrames) {
  ASSERT_TRUE(start());
  double value[3];
  ASSERT_TRUE(handler.getObjectPosition(150.0, PLANET, value));
  ASSERT_TRUE(handler.getObjectPosition(150.0, PLANET, value));
  EXPECT_EQ(fake.count('p', PLANET), 1);
  ASSERT_TRUE(handler.getObjectPosition(151.0, PLANET, value));
  EXPECT_EQ(fake.count('p', PLANET), 2);
  ASSERT_TRUE(handler.getObjectRotationRate(150.0, PLANET, value));
  ASSERT_TRUE(handler.getObjectRotationRate(170.0, PLANET, value));
  EXPECT_EQ(fake.count('r', PLANET), 1);
  double matrix[3][3];
  ASSERT_TRUE(handler.getFrameAttitude(160.0, J2000, matrix));
  EXPECT_EQ(fake.count('a', J2000), 1);  // asked once, at initialise

  module.setBool(PID_ED_USECACHE, false);
  ASSERT_TRUE(handler.initialise(100.0, 200.0));
  fake.calls.clear();
  handler.getObjectPosition(150.0, PLANET, value);
  handler.getObjectPosition(150.0, PLANET, value);
  EXPECT_EQ(fake.count('p', PLANET), 2);
}

TEST_F(EnvironmentHandlerTest, BufferGridAndElementSteps) {
  module.setBool(PID_ED_USEBUFFER, true);
  module.setDouble(PID_ED_GENERATETIMESTEP, 4.0);
  setup.objects[PLANET].bufferPos = true;
  setup.objects[PLANET].bufferPosTimeStep = 4.0;
  setup.objects[MOON].bufferPos = true;
  setup.objects[MOON].bufferPosTimeStep = 10.0;
  ASSERT_TRUE(start(100.0, 110.0));
  EXPECT_EQ(fake.times('p', PLANET), (std::vector<double>{100.0, 104.0, 108.0, 110.0}));
  EXPECT_EQ(fake.times('p', MOON), (std::vector<double>{100.0, 108.0, 110.0}));

  // Buffered positions come from the samples; unbuffered ones are refused.
  fake.calls.clear();
  double position[3];
  ASSERT_TRUE(handler.getObjectPosition(105.5, PLANET, position));
  double expected[3];
  FakeEnvironment::motion(105.5, PLANET, expected);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(position[k], expected[k], 1e-9);
  }
  EXPECT_TRUE(fake.calls.empty());
  double velocity[3];
  EXPECT_FALSE(handler.getObjectVelocity(105.0, MOON, velocity));
  EXPECT_TRUE(module.mentions("velocity for object MOON not in environment data buffer"));
}

TEST_F(EnvironmentHandlerTest, BufferGridStepsThatCannotCoverTheRangeAreRefused) {
  module.setBool(PID_ED_USEBUFFER, true);
  setup.objects[PLANET].bufferPos = true;
  setup.objects[PLANET].bufferPosTimeStep = 1.0;
  const struct {
    double start, end, step;
  } cases[] = {{1.0e9, 1.0e9 + 10.0, 1.0e-9},   // more grid points than samples can be counted
               {1.0e9, 1.0e9 + 1.0e-6, 1.0e-8}};  // a step below the resolution of the times
  for (const auto& c : cases) {
    module.clearMessages();
    module.setDouble(PID_ED_GENERATETIMESTEP, c.step);
    ASSERT_TRUE(handler.setEnvironmentSetup(setup, &fake));
    EXPECT_FALSE(handler.initialise(c.start, c.end));
    EXPECT_TRUE(module.mentions("Invalid configuration parameter ED_GENERATETIMESTEP")) << module.texts();
    EXPECT_TRUE(module.mentions("While creating the environment data buffer"));
    double position[3];
    EXPECT_FALSE(handler.getObjectPosition(c.start, PLANET, position));
  }
}

TEST_F(EnvironmentHandlerTest, BufferedFrameAttitudeFollowsTheFrame) {
  module.setBool(PID_ED_USEBUFFER, true);
  module.setDouble(PID_ED_GENERATETIMESTEP, 10.0);
  setup.frames[PLANET_FIXED].bufferAtt = true;
  setup.frames[PLANET_FIXED].bufferAttTimeStep = 10.0;
  ASSERT_TRUE(start(100.0, 200.0));
  double matrix[3][3];
  ASSERT_TRUE(handler.getFrameAttitude(155.0, PLANET_FIXED, matrix));
  const double angle = 0.01 * 155.0 * 0.017453292519943295;
  EXPECT_NEAR(matrix[0][0], std::cos(angle), 1e-9);
  EXPECT_NEAR(matrix[1][0], std::sin(angle), 1e-9);
}

TEST_F(EnvironmentHandlerTest, RefusedSetupKeepsThePreviousOne) {
  ASSERT_TRUE(handler.setEnvironmentSetup(setup, &fake));
  auto bad = setup;
  bad.objects[CRAFT].isBody = true;
  bad.objects[MOON].name.clear();
  EXPECT_FALSE(handler.setEnvironmentSetup(bad, &fake));
  EXPECT_TRUE(module.mentions("Spacecraft object cannot be a celestial body"));
  EXPECT_TRUE(module.mentions("Undefined name for object number 2"));
  int id = -1;
  EXPECT_TRUE(handler.getEnvObjectId("moon", id));
  EXPECT_EQ(id, MOON);
  handler.setCaseSensitive(true);
  EXPECT_FALSE(handler.getEnvObjectId("moon", id));
  EXPECT_FALSE(handler.getEnvObjectId("", id));
}

TEST_F(EnvironmentHandlerTest, HillSpheresAndTheOrbitedBody) {
  // Moon 9000 m from the planet, the craft 100 m from the moon.
  fake.fixedPositions = {{SUN, {0.0, 0.0, 0.0}},
                         {PLANET, {1.0e11, 0.0, 0.0}},
                         {MOON, {1.0e11 + 9000.0, 0.0, 0.0}},
                         {CRAFT, {1.0e11 + 9100.0, 0.0, 0.0}}};
  setup.objects[MOON].gravity = 1.0;
  setup.objects[PLANET].gravity = 26.0;
  ASSERT_TRUE(start());
  double radius = 0.0;
  ASSERT_TRUE(handler.getObjectHillSphereRadius(MOON, 150.0, radius));
  EXPECT_NEAR(radius, 9000.0 * std::cbrt(1.0 / 81.0), 1e-9);
  ASSERT_TRUE(handler.getObjectHillSphereRadius(SUN, 150.0, radius));
  EXPECT_EQ(radius, -1.0);

  int orbited = -1;
  ASSERT_TRUE(handler.getOrbitingIdFromHillSpheres(150.0, orbited));
  EXPECT_EQ(orbited, MOON);
  fake.fixedPositions.back().second = {5.0e10, 0.0, 0.0};
  ASSERT_TRUE(handler.getOrbitingIdFromHillSpheres(151.0, orbited));
  EXPECT_EQ(orbited, SUN);
}

TEST_F(EnvironmentHandlerTest, InitialisingAgainListsEachBodyOnce) {
  // The moon's Hill sphere cannot be had: each visit of it says so once.
  setup.objects[MOON].orbitingName.clear();
  ASSERT_TRUE(start());
  ASSERT_TRUE(handler.initialise(100.0, 200.0));
  module.clearMessages();
  int orbited = -1;
  ASSERT_TRUE(handler.getOrbitingIdFromHillSpheres(150.0, orbited));
  EXPECT_EQ(orbited, SUN);
  const std::string texts = module.texts();
  const std::string message = "Object MOON has no orbitingName attribute.";
  const std::size_t first = texts.find(message);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(texts.find(message, first + 1), std::string::npos) << texts;
}

TEST_F(EnvironmentHandlerTest, QueriesAfterTheBufferIsResetAskForInitialisation) {
  ASSERT_TRUE(start());
  handler.resetBuffer();
  double value[3];
  EXPECT_FALSE(handler.getObjectPosition(150.0, PLANET, value));
  EXPECT_FALSE(handler.getObjectRotationRate(150.0, PLANET, value));
  double radius = 0.0;
  EXPECT_FALSE(handler.getObjectAverageRadius(PLANET, radius));
  double matrix[3][3];
  EXPECT_FALSE(handler.getFrameAttitude(150.0, J2000, matrix));
  EXPECT_TRUE(module.mentions("Environment data not initialised"));
  ASSERT_TRUE(handler.initialise(100.0, 200.0));
  EXPECT_TRUE(handler.getObjectPosition(150.0, PLANET, value));
}

TEST_F(EnvironmentHandlerTest, ConversionsAndThrowingAccessors) {
  ASSERT_TRUE(start());
  const double in[3] = {1.0, 2.0, 3.0};
  double out[3];
  ASSERT_TRUE(handler.convertPosition(150.0, MOON, PLANET_FIXED, in, MOON, PLANET_FIXED, out));
  EXPECT_NEAR(out[0], 1.0, 1e-12);
  EXPECT_NEAR(out[2], 3.0, 1e-12);
  ASSERT_TRUE(handler.convertPosition(150.0, MOON, J2000, in, PLANET, J2000, out));
  double moon[3];
  double planet[3];
  FakeEnvironment::motion(150.0, MOON, moon);
  FakeEnvironment::motion(150.0, PLANET, planet);
  EXPECT_NEAR(out[1], 2.0 + moon[1] - planet[1], 1e-9);
  EXPECT_FALSE(handler.convertPosition(150.0, MOON, CRAFT_FRAME, in, PLANET, J2000, out));
  EXPECT_TRUE(module.mentions("Input frame is not relative to the reference inertial frame"));

  EXPECT_EQ(handler.getSpacecraftId(), CRAFT);
  EXPECT_EQ(handler.getTargetObjectId(), MOON);
  try {
    handler.getTargetObjectName(12);
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Could not get target object name for target id 12");
  }
  EXPECT_THROW(handler.getTargetObjectGravity(CRAFT), std::runtime_error);
  EXPECT_EQ(EnvironmentHandler::int2str(-5), "-5");
}

TEST_F(EnvironmentHandlerTest, PositionErrorsAreInterpolatedAndApplied) {
  handler.setPositionMetadata({{0.0, 0.0, 0.0, 0.0}, {100.0, 10.0, 0.0, 100.0}});
  const struct {
    double t, along;
  } cases[] = {{50.0, 5.0}, {25.0, 1.5625}, {150.0, 10.0}, {-10.0, 0.0}, {100.0, 10.0}};
  for (const auto& c : cases) {
    double error[3];
    handler.getPositionError(c.t, error);
    EXPECT_NEAR(error[0], c.along, 1e-12) << c.t;
  }

  EXPECT_FALSE(handler.setPositionErrorCases({{"a", 1, 1, 1}, {"b", 0, 0, 0}}, 2));
  EXPECT_TRUE(module.mentions("Default case for position error out of range"));
  EXPECT_EQ(handler.getNrOfPositionErrorCases(), 0);

  ASSERT_TRUE(start(100.0, 200.0));
  double plain[3];
  ASSERT_TRUE(handler.getObjectPosition(150.0, CRAFT, plain));
  ASSERT_TRUE(handler.setPositionErrorCases({{"none", 0, 0, 0}, {"radial", 0, 0, 1}}, 0));
  double moved[3];
  ASSERT_TRUE(handler.getObjectPosition(150.0, CRAFT, moved));
  EXPECT_EQ(moved[0], plain[0]);
  ASSERT_TRUE(handler.setCurrentPosErrCaseIfNeeded(1));
  ASSERT_TRUE(handler.getObjectPosition(150.0, CRAFT, moved));
  const double norm = std::sqrt(plain[0] * plain[0] + plain[1] * plain[1] + plain[2] * plain[2]);
  const double movedNorm = std::sqrt(moved[0] * moved[0] + moved[1] * moved[1] + moved[2] * moved[2]);
  EXPECT_NEAR(movedNorm - norm, 100.0, 1e-6);

  EXPECT_FALSE(handler.setCurrentPosErrCaseIfNeeded(5));
  EXPECT_TRUE(module.mentions("Current case for position error out of range"));
  ASSERT_TRUE(handler.getObjectPosition(150.0, CRAFT, moved));
  EXPECT_EQ(moved[0], plain[0]);
}

TEST_F(EnvironmentHandlerTest, PositionErrorPeriodsByHintAndSearch) {
  std::vector<sims::TimelineDefinitions::PositionError_s> metadata;
  for (int i = 0; i < 9; ++i) {
    metadata.push_back({10.0 * i, 0.0, 0.0, 0.0});
  }
  handler.setPositionMetadata(metadata);
  for (double t = -5.0; t < 95.0; t += 2.5) {
    const int expected = t < 0.0 ? -1 : t >= 80.0 ? 8 : static_cast<int>(t / 10.0);
    EXPECT_EQ(handler.getPositionErrorPeriod(t), expected) << t;
  }
  EXPECT_EQ(handler.getPositionErrorPeriod(35.0), 3);
  EXPECT_EQ(handler.getPositionErrorPeriod(5.0), 0);
}

}  // namespace
