#include "attitude/spice/SPICEEnvironment.h"

#include "attitude/config/ConfigDefinitions.h"
#include "attitude/config/EnvironmentMgr.h"
#include "attitude/config/MessageHandlerIF.h"
#include "attitude/spice/EnvironmentHandler.h"
#include "attitude/spice/SPICEWrapper.h"
#include "attitude/toolkit/CSpice.h"
#include "attitude/spice/SPICEAttitudeData.h"
#include "tests/attitude/spice/ConingMotion.h"
#include "tests/attitude/spice/EnvironmentSetups.h"
#include "tests/attitude/spice/SpiceModule.h"
#include "tests/attitude/spice/SyntheticKernelSet.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using qent_test::SyntheticEnvironment;
using qent_test::SyntheticKernelSet;

// The toolkit's state of `name` from the Sun at the UTC seconds, in metres.
void toolkitState(const char* name, double time, const char* frame, double metres[6]) {
  double delta = 0.0;
  deltet_c(time, "UTC", &delta);
  double lightTime = 0.0;
  spkezr_c(name, time + delta, frame, "NONE", "SUN", metres, &lightTime);
  for (int k = 0; k < 6; ++k) metres[k] *= 1000.0;
}

// The real wrapper, counting the state queries that reach the toolkit.
class CountingWrapper : public sims::SPICEWrapper {
public:
  void spice_spkezr(const char* targ, double et, const char* ref, const char* abcorr, const char* obs, double state[6],
                    double* lt) const override {
    ++stateQueries;
    sims::SPICEWrapper::spice_spkezr(targ, et, ref, abcorr, obs, state, lt);
  }
  mutable int stateQueries = 0;
};

class SPICEEnvironmentTest : public ::testing::Test {
protected:
  void SetUp() override {
    SyntheticKernelSet::load();
    t = SyntheticKernelSet::utcSeconds("2030-01-02T00:00:00");
    ASSERT_TRUE(environment.setEnvironmentSetup(env.setup, env.objectNames, env.frameNames, SyntheticEnvironment::SUN,
                                                SyntheticEnvironment::J2000));
  }
  void TearDown() override { SyntheticKernelSet::unloadAll(); }

  static double ephemeris(double time) {
    double delta = 0.0;
    deltet_c(time, "UTC", &delta);
    return time + delta;
  }

  // Position then velocity of the object at the time, through the environment.
  bool askState(double time, int id, double state[6]) {
    return environment.getObjectPosition(time, id, state) && environment.getObjectVelocity(time, id, state + 3);
  }

  // The buffer on, with the cache, and a grid of `step` seconds.
  void bufferOn(double step) {
    using namespace sims::ConfigDefinitions;
    module.setBool(PID_ED_USECACHE, true);
    module.setBool(PID_ED_USEBUFFER, true);
    module.setBool(PID_ED_NOTINBUFFERERROR, false);
    module.setDouble(PID_ED_GENERATETIMESTEP, step);
  }

  CountingWrapper wrapper;
  qent_test::SpiceModule module{&wrapper};
  sims::MessageHandlerIF messages{&module.registry};
  sims::SPICEEnvironment environment{&wrapper, &messages};
  SyntheticEnvironment env;
  double t = 0.0;
};

TEST_F(SPICEEnvironmentTest, StatesRadiiRatesAndFramesComeFromTheToolkitInMetres) {
  double position[3];
  double velocity[3];
  ASSERT_TRUE(environment.getObjectPosition(t, SyntheticEnvironment::SPACECRAFT, position));
  ASSERT_TRUE(environment.getObjectVelocity(t, SyntheticEnvironment::SPACECRAFT, velocity));
  double state[6];
  double lightTime = 0.0;
  spkezr_c("QENTSAT", ephemeris(t), "J2000", "NONE", "SUN", state, &lightTime);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(position[i], 1000.0 * state[i]);
    EXPECT_DOUBLE_EQ(velocity[i], 1000.0 * state[3 + i]);
  }

  double radius = 0.0;
  ASSERT_TRUE(environment.getObjectAverageRadius(SyntheticEnvironment::PLANET, radius));
  EXPECT_NEAR(radius, 1000.0 * std::sqrt((2 * 3396.19 * 3396.19 + 3376.2 * 3376.2) / 3.0), 1e-6);

  double rate[3];
  ASSERT_TRUE(environment.getObjectRotationRate(t, SyntheticEnvironment::PLANET, rate));
  EXPECT_NEAR(std::sqrt(rate[0] * rate[0] + rate[1] * rate[1] + rate[2] * rate[2]), 350.89198226 / 86400.0, 1e-15);

  double matrix[3][3];
  ASSERT_TRUE(environment.getFrameAttitude(t, SyntheticEnvironment::PLANET_FIXED, matrix));
  double expected[3][3];
  pxform_c("IAU_MARS", "J2000", ephemeris(t), expected);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_DOUBLE_EQ(matrix[i][j], expected[i][j]);
    }
  }
  // The spacecraft frame is its own reference: no attitude kernel needed.
  ASSERT_TRUE(environment.getFrameAttitude(t, SyntheticEnvironment::SPACECRAFT_FRAME, matrix));
  EXPECT_EQ(matrix[0][0], 1.0);
  EXPECT_EQ(matrix[0][1], 0.0);
  EXPECT_FALSE(environment.getObjectAverageRadius(SyntheticEnvironment::SPACECRAFT, radius));
  EXPECT_TRUE(module.mentions("Object is not a celestial body"));
}

// The angular velocity of a body-fixed frame from the toolkit's state
// transformation, in the reference frame's axes (deg/s): W = dR R^T.
void toolkitRotationRate(const char* bodyFrame, const char* reference, double et, double rate[3]) {
  double xform[6][6];
  sxform_c(bodyFrame, reference, et, xform);
  double w[3][3] = {};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      for (int k = 0; k < 3; ++k) w[i][j] += xform[3 + i][k] * xform[j][k];
    }
  }
  const double toDegrees = 180.0 / M_PI;
  rate[0] = w[2][1] * toDegrees;
  rate[1] = w[0][2] * toDegrees;
  rate[2] = w[1][0] * toDegrees;
}

// Rates and the spacecraft attitude in a reference frame that is not J2000,
// against the toolkit: the pole must be turned into the reference frame and
// the attitude taken to it.
TEST_F(SPICEEnvironmentTest, RotationRatesAndSpacecraftAttitudeInTheEclipticFrame) {
  auto frames = env.frameNames;
  frames[SyntheticEnvironment::J2000] = "ECLIPJ2000";
  ASSERT_TRUE(environment.setEnvironmentSetup(env.setup, env.objectNames, frames, SyntheticEnvironment::SUN,
                                              SyntheticEnvironment::J2000));
  // The Sun's pole does not move: the toolkit's rate is the same vector.
  double rate[3], expected[3];
  for (double dt : {0.0, 3600.0, 86400.0}) {
    ASSERT_TRUE(environment.getObjectRotationRate(t + dt, SyntheticEnvironment::SUN, rate));
    toolkitRotationRate("IAU_SUN", "ECLIPJ2000", ephemeris(t + dt), expected);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(rate[i], expected[i], 1e-15) << dt;
  }
  // The planet's pole drifts (0.03 degrees by 2030), which the rate of its
  // constant pole leaves out: 1e-3 of the rate, where a pole left in J2000
  // would be off by 0.4 of it.
  ASSERT_TRUE(environment.getObjectRotationRate(t, SyntheticEnvironment::PLANET, rate));
  toolkitRotationRate("IAU_MARS", "ECLIPJ2000", ephemeris(t), expected);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(rate[i], expected[i], 5e-6);

  // The spacecraft attitude of a coning motion written into a kernel.
  const qent_test::ConingMotion coning{t, 0.3, 0.1, {0.0, 0.6, 0.8}};
  sims::SPICEAttitudeData writer(&module.registry);
  ASSERT_TRUE(writer.setProfileList(coning.profiles(t, 1, 1200.0)));
  qent_test::TempDir dir;
  const std::string kernel = dir / "coning.bc";
  ASSERT_TRUE(writer.generateScCKFile(kernel, qent_kernels::kSpacecraftId, qent_kernels::kClockId,
                                      qent_kernels::kSpacecraftFrameId, "J2000", 10.0, true, 0.0, 0.0));
  furnsh_c(kernel.c_str());
  for (double dt : {5.0, 333.0, 1111.0}) {
    double matrix[3][3], toolkit[3][3], inertial[3][3], ecliptic[3][3], analytic[3][3];
    ASSERT_TRUE(environment.getScFrameAttitude(t + dt, matrix)) << module.texts();
    pxform_c("QENTSAT_SPACECRAFT", "ECLIPJ2000", ephemeris(t + dt), toolkit);
    coning.matrixAt(t + dt, inertial);
    pxform_c("J2000", "ECLIPJ2000", ephemeris(t + dt), ecliptic);
    sims::MathUtils::multiplyMM(ecliptic, inertial, analytic);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(matrix[i][j], toolkit[i][j], 1e-15) << dt;
        EXPECT_NEAR(matrix[i][j], analytic[i][j], 1e-7) << dt;
      }
    }
  }
  unload_c(kernel.c_str());
}

TEST_F(SPICEEnvironmentTest, SetupChecksKeepThePreviousSetup) {
  auto names = env.objectNames;
  names.pop_back();
  EXPECT_FALSE(environment.setEnvironmentSetup(env.setup, names, env.frameNames, SyntheticEnvironment::SUN,
                                               SyntheticEnvironment::J2000));
  EXPECT_TRUE(module.mentions("Invalid list of SPICE identifiers for objects"));
  EXPECT_TRUE(module.mentions("Number of identifiers must match number of objects"));

  module.clearMessages();
  EXPECT_FALSE(environment.setEnvironmentSetup(env.setup, env.objectNames, env.frameNames,
                                               SyntheticEnvironment::SPACECRAFT, SyntheticEnvironment::J2000));
  EXPECT_EQ(module.texts(), "SPICEEnvironment: Environment reference object must be a celestial body\n");

  module.clearMessages();
  auto noFrame = env.setup;
  noFrame.spacecraftFrameId = -1;
  EXPECT_FALSE(environment.setEnvironmentSetup(noFrame, env.objectNames, env.frameNames, SyntheticEnvironment::SUN,
                                               SyntheticEnvironment::J2000));
  EXPECT_EQ(module.texts(), "SPICEEnvironment: Invalid environment spacecraft frame in setup\n");

  double position[3];
  EXPECT_TRUE(environment.getObjectPosition(t, SyntheticEnvironment::EARTH, position));
}

TEST_F(SPICEEnvironmentTest, RotationRateNeedsThePrimeMeridianRate) {
  const double meridian[1] = {176.63};
  pdpool_c("BODY499_PM", 1, meridian);
  double rate[3] = {7.0, 7.0, 7.0};
  EXPECT_FALSE(environment.getObjectRotationRate(t, SyntheticEnvironment::PLANET, rate));
  EXPECT_TRUE(module.mentions("Invalid rotation pole or prime meridian values retrieved from SPICE"));
  EXPECT_EQ(rate[0], 7.0);
}

// The kernels the synthetic set loads, as a failure's error lists them: the
// meta-kernel, then the files it names, in its order.
std::string kernelsLoaded() {
  const auto& set = SyntheticKernelSet::files();
  return " (kernels loaded: " + set.metaKernel + ", " + set.leapSeconds + ", " + set.spacecraftClock + ", " +
         set.frames + ", " + set.bodyConstants + ", " + set.ephemeris + ")";
}

// A failed query is reported with the toolkit's texts and its error stays
// pending: every later query fails until a layer above resets it, which is how
// the engines stop a run.
TEST_F(SPICEEnvironmentTest, ATimeBeyondTheKernelsIsNamedInTheError) {
  double position[3] = {0.0, 0.0, 0.0};
  const double beyond = SyntheticKernelSet::utcSeconds("2045-06-01T12:00:00");
  EXPECT_FALSE(environment.getObjectPosition(beyond, SyntheticEnvironment::EARTH, position));
  EXPECT_TRUE(module.mentions("SPICEEnvironment: Problem while retrieving state vector from SPICE at "
                              "2045-06-01T12:00:00: SPICE(SPKINSUFFDATA): Insufficient ephemeris data has been "
                              "loaded to compute the state of 399 (EARTH) relative to 10 (SUN) at the ephemeris "
                              "epoch 2045 JUN 01 12:01:09.184." +
                              kernelsLoaded() + "\n"))
      << module.texts();
  wrapper.spice_reset();
}

TEST_F(SPICEEnvironmentTest, ToolkitFailureStaysPendingAndStopsLaterQueries) {
  auto names = env.objectNames;
  names[SyntheticEnvironment::EARTH] = "NO_SUCH_BODY";
  ASSERT_TRUE(environment.setEnvironmentSetup(env.setup, names, env.frameNames, SyntheticEnvironment::SUN,
                                              SyntheticEnvironment::J2000));
  double position[3] = {7.0, 7.0, 7.0};
  EXPECT_FALSE(environment.getObjectPosition(t, SyntheticEnvironment::EARTH, position));
  EXPECT_TRUE(module.mentions("SPICEEnvironment: Problem while retrieving state vector from SPICE at "
                              "2030-01-02T00:00:00: SPICE(IDCODENOTFOUND): The target, 'NO_SUCH_BODY', is not a "
                              "recognized name for an ephemeris object."))
      << module.texts();
  EXPECT_TRUE(module.mentions(kernelsLoaded() + "\nSPICEEnvironment: SPICE(IDCODENOTFOUND)")) << module.texts();
  EXPECT_TRUE(wrapper.spice_failed());

  module.clearMessages();
  EXPECT_FALSE(environment.getObjectPosition(t, SyntheticEnvironment::PLANET, position));
  EXPECT_TRUE(module.mentions("SPICEEnvironment: Invalid SPICE status requires to stop\n"
                              "SPICEEnvironment: SPICE(IDCODENOTFOUND)"));
  double matrix[3][3];
  EXPECT_FALSE(environment.getFrameAttitude(t, SyntheticEnvironment::PLANET_FIXED, matrix));
  EXPECT_EQ(position[0], 7.0);

  // Once reset elsewhere, the queries are answered again.
  wrapper.spice_reset();
  EXPECT_TRUE(environment.getObjectPosition(t, SyntheticEnvironment::PLANET, position));
}

}  // namespace

namespace {

// The handler over the SPICE environment with the spacecraft position and the
// planet's frame buffered: the buffer follows the toolkit's answers.
TEST_F(SPICEEnvironmentTest, BufferedHandlerFollowsTheToolkit) {
  bufferOn(60.0);
  auto setup = env.setup;
  setup.objects[SyntheticEnvironment::SPACECRAFT].bufferPos = true;
  setup.objects[SyntheticEnvironment::SPACECRAFT].bufferPosTimeStep = 60.0;
  setup.frames[SyntheticEnvironment::PLANET_FIXED].bufferAtt = true;
  setup.frames[SyntheticEnvironment::PLANET_FIXED].bufferAttTimeStep = 600.0;
  sims::EnvironmentHandler handler(&module.registry);
  ASSERT_TRUE(handler.setEnvironmentSetup(setup, &environment));
  ASSERT_TRUE(handler.initialise(t, t + 6.0 * 3600.0)) << module.texts();
  for (double dt = 0.0; dt <= 6.0 * 3600.0; dt += 1234.5) {
    double buffered[3];
    double direct[3];
    ASSERT_TRUE(handler.getObjectPosition(t + dt, SyntheticEnvironment::SPACECRAFT, buffered));
    ASSERT_TRUE(environment.getObjectPosition(t + dt, SyntheticEnvironment::SPACECRAFT, direct));
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(buffered[k], direct[k], 1.0) << dt;
    }
    double bufferedFrame[3][3];
    double directFrame[3][3];
    ASSERT_TRUE(handler.getFrameAttitude(t + dt, SyntheticEnvironment::PLANET_FIXED, bufferedFrame));
    ASSERT_TRUE(environment.getFrameAttitude(t + dt, SyntheticEnvironment::PLANET_FIXED, directFrame));
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(bufferedFrame[i][j], directFrame[i][j], 1e-6) << dt;
      }
    }
  }
}

}  // namespace

namespace {

// The configuration layer's environment manager builds this environment over
// this wrapper.
TEST(SPICEEnvironmentManagerTest, ManagerCreatesTheEnvironmentOverTheWrapper) {
  SyntheticKernelSet::unloadAll();
  sims::SPICEWrapper wrapper;
  qent_test::SpiceModule module{&wrapper};
  sims::MessageHandlerIF messages{&module.registry};
  {
    simulator::EnvironmentMgr<sims::SPICEWrapper, sims::SPICEEnvironment> manager;
    manager.init(&messages, SyntheticKernelSet::files().metaKernel);
    ASSERT_NE(manager.getEnvironment(), nullptr);
    std::string identifier;
    EXPECT_TRUE(wrapper.getPoolVariable("MK_IDENTIFIER", identifier));
  }
  SyntheticKernelSet::unloadAll();
}

}  // namespace

namespace {

// The environment remembers each object's last state: position and velocity
// of one time come from one toolkit query, and a changed time, object, set-up
// or kernel set asks the toolkit again.

// Positions and velocities each asked of the toolkit directly, every time:
// what the environment answered before it remembered states.
class DirectEnvironment : public sims::SPICEEnvironment {
public:
  DirectEnvironment(const sims::SPICEWrapperIF* wrapper, sims::MessageHandlerIF* messages,
                    const SyntheticEnvironment& env)
      : SPICEEnvironment(wrapper, messages), names(env.objectNames) {}
  bool getObjectPosition(double time, int id, double* position) override { return direct(time, id, 0, position); }
  bool getObjectVelocity(double time, int id, double* velocity) override { return direct(time, id, 3, velocity); }

private:
  bool direct(double time, int id, int offset, double* out) const {
    double state[6];
    toolkitState(names[id].c_str(), time, "J2000", state);
    for (int k = 0; k < 3; ++k) out[k] = state[offset + k];
    return !failed_c();
  }
  std::vector<std::string> names;
};

// Each row: the time and object asked after the spacecraft's state at t, and
// whether the toolkit is asked again. Every answer is the toolkit's, to the bit.
TEST_F(SPICEEnvironmentTest, OneQueryServesPositionAndVelocityOfTheSameTimeAndObject) {
  double state[6];
  ASSERT_TRUE(askState(t, SyntheticEnvironment::SPACECRAFT, state));
  EXPECT_EQ(wrapper.stateQueries, 1);
  struct Case {
    double dt;
    int object;
    const char* name;
    int queries;
  };
  const Case cases[] = {
      {0.0, SyntheticEnvironment::SPACECRAFT, "QENTSAT", 0},  // the same: remembered
      {1e-3, SyntheticEnvironment::SPACECRAFT, "QENTSAT", 1},  // another time
      {1e-3, SyntheticEnvironment::PLANET, "MARS", 1},        // another object
      {1e-3, SyntheticEnvironment::SPACECRAFT, "QENTSAT", 0},  // each object keeps its own
  };
  for (const Case& c : cases) {
    const int before = wrapper.stateQueries;
    double expected[6];
    toolkitState(c.name, t + c.dt, "J2000", expected);
    ASSERT_TRUE(askState(t + c.dt, c.object, state)) << module.texts();
    EXPECT_EQ(wrapper.stateQueries - before, c.queries) << c.name << " " << c.dt;
    for (int k = 0; k < 6; ++k) EXPECT_EQ(state[k], expected[k]) << c.name << " " << c.dt << " " << k;
  }

  // A new set-up with another reference frame: the same time and object is
  // another state.
  auto frames = env.frameNames;
  frames[SyntheticEnvironment::J2000] = "ECLIPJ2000";
  ASSERT_TRUE(environment.setEnvironmentSetup(env.setup, env.objectNames, frames, SyntheticEnvironment::SUN,
                                              SyntheticEnvironment::J2000));
  double ecliptic[6];
  toolkitState("QENTSAT", t, "ECLIPJ2000", ecliptic);
  ASSERT_TRUE(askState(t, SyntheticEnvironment::SPACECRAFT, state));
  for (int k = 0; k < 6; ++k) EXPECT_EQ(state[k], ecliptic[k]) << k;
}

// The library unloads a binary kernel under a remembered state (the kernel
// pool does not see it): the next query goes to the toolkit, which has no
// ephemeris left, instead of answering from memory.
TEST_F(SPICEEnvironmentTest, AKernelUnloadedByTheLibraryForgetsTheRememberedStates) {
  double state[6];
  ASSERT_TRUE(askState(t, SyntheticEnvironment::EARTH, state)) << module.texts();
  wrapper.spice_unload(SyntheticKernelSet::files().ephemeris.c_str());
  module.clearMessages();
  EXPECT_FALSE(environment.getObjectVelocity(t, SyntheticEnvironment::EARTH, state + 3));
  EXPECT_EQ(wrapper.stateQueries, 2);
  EXPECT_TRUE(module.mentions("Problem while retrieving state vector from SPICE at 2030-01-02T00:00:00"))
      << module.texts();
  wrapper.spice_reset();
}

// Another kernel set loaded through the toolkit directly, around the library
// (its meta-kernel passes through the kernel pool): its ephemeris, sampled at
// other epochs, answers the same time with another state, and the environment
// gives that one.
TEST_F(SPICEEnvironmentTest, AMetaKernelLoadedDirectlyForgetsTheRememberedStates) {
  double before[6];
  ASSERT_TRUE(askState(t, SyntheticEnvironment::EARTH, before)) << module.texts();
  qent_test::TempDir dir;
  qent_kernels::Period shifted;
  shifted.startUtc = "2030-01-01T00:00:07";
  const qent_kernels::KernelSet other = qent_kernels::writeKernelSet((dir.path() / "kernels").string(), shifted);
  furnsh_c(other.metaKernel.c_str());
  ASSERT_FALSE(failed_c());
  double expected[6];
  toolkitState("EARTH", t, "J2000", expected);
  bool differs = false;
  for (int k = 0; k < 6; ++k) differs = differs || expected[k] != before[k];
  ASSERT_TRUE(differs);
  double state[6];
  ASSERT_TRUE(askState(t, SyntheticEnvironment::EARTH, state)) << module.texts();
  for (int k = 0; k < 6; ++k) EXPECT_EQ(state[k], expected[k]) << k;
  EXPECT_EQ(wrapper.stateQueries, 2);
  // The other set's kernels go before their folder (Windows removes no file
  // the toolkit holds open).
  SyntheticKernelSet::unloadAll();
}

// The buffer of positions and velocities, sampled with one toolkit query per
// object and sample time, holds exactly what the buffer of separate position
// and velocity queries held.
TEST_F(SPICEEnvironmentTest, TheBufferAsksOneStatePerSampleAndHoldsTheSameValues) {
  bufferOn(30.0);
  auto setup = env.setup;
  const int buffered[3] = {SyntheticEnvironment::SUN, SyntheticEnvironment::PLANET, SyntheticEnvironment::SPACECRAFT};
  for (int object : buffered) {
    setup.objects[object].bufferPos = setup.objects[object].bufferVel = true;
    setup.objects[object].bufferPosTimeStep = setup.objects[object].bufferVelTimeStep = 60.0;
  }
  const double hour = 3600.0;
  sims::EnvironmentHandler handler(&module.registry);
  ASSERT_TRUE(handler.setEnvironmentSetup(setup, &environment));
  ASSERT_TRUE(handler.initialise(t, t + hour)) << module.texts();
  // 61 sample times (every minute of the hour, both ends) for three objects.
  EXPECT_EQ(wrapper.stateQueries, 3 * 61);

  DirectEnvironment direct(&wrapper, &messages, env);
  ASSERT_TRUE(direct.setEnvironmentSetup(env.setup, env.objectNames, env.frameNames, SyntheticEnvironment::SUN,
                                         SyntheticEnvironment::J2000));
  sims::EnvironmentHandler reference(&module.registry);
  ASSERT_TRUE(reference.setEnvironmentSetup(setup, &direct));
  ASSERT_TRUE(reference.initialise(t, t + hour)) << module.texts();

  for (double dt = 0.0; dt <= hour; dt += 97.25) {
    for (int object : buffered) {
      double value[6];
      double expected[6];
      ASSERT_TRUE(handler.getObjectPosition(t + dt, object, value) &&
                  handler.getObjectVelocity(t + dt, object, value + 3));
      ASSERT_TRUE(reference.getObjectPosition(t + dt, object, expected) &&
                  reference.getObjectVelocity(t + dt, object, expected + 3));
      for (int k = 0; k < 6; ++k) EXPECT_EQ(value[k], expected[k]) << object << " " << dt << " " << k;
    }
    // The Sun from the spacecraft, the position alone as with the velocity.
    double sun[6];
    double position[6] = {7.0, 7.0, 7.0, 7.0, 7.0, 7.0};
    ASSERT_TRUE(reference.getBufferedSunFromSpacecraft(t + dt, sun, true));
    ASSERT_TRUE(handler.getBufferedSunFromSpacecraft(t + dt, position, false));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(position[k], sun[k]) << dt << " " << k;
    EXPECT_EQ(position[3], 7.0);
  }
}

}  // namespace
