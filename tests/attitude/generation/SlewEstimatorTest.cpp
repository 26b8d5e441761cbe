#include "attitude/generation/SlewEstimator.h"

#include "attitude/model/FDSlew.h"
#include "tests/attitude/generation/AttitudeModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using namespace sims::ConfigDefinitions;
using sims::AttitudeProfile;
using sims::MessageDefinitions::MS_ERROR;
using sims::MessageDefinitions::MS_INFO;
using Mode = sims::BlockDefinition::PointingMode_e;
using SlewType = sims::BlockReference::SlewType_e;
using Strings = std::vector<std::string>;

double dot4(const double* a, const std::array<double, 4>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

// The body rate (deg/s) of a definition at t, from a table of its attitudes
// around t sampled every 0.5 s and interpolated by a sampled profile.
std::array<double, 3> blockRate(qent_test::AttitudeModule& module, sims::BlockDefinition& definition, double t) {
  std::vector<AttitudeProfile::AttitudeSample_s> samples;
  for (int k = -4; k <= 4; ++k) {
    AttitudeProfile::AttitudeSample_s sample;
    sample.time = t + 0.5 * k;
    const auto q = module.attitude(definition, sample.time);
    for (int i = 0; i < 4; ++i) sample.quaternion[i] = q[i];
    samples.push_back(sample);
  }
  AttitudeProfile profile(t - 2.0, t + 2.0, static_cast<int>(samples.size()), samples.data());
  const sims::AttitudeValue value = profile.getAttitudeValue(t, AttitudeProfile::BODY_RATE);
  return {value.getBodyRate()[0], value.getBodyRate()[1], value.getBodyRate()[2]};
}

class SlewEstimatorTest : public ::testing::Test {
protected:
  void SetUp() override {
    tracking = module.block(Mode::TRACK);
    inertial = module.inertialBlock(-1.0, 0.5, 2.0);
  }

  qent_test::AttitudeModule module;
  std::unique_ptr<sims::BlockDefinition> tracking;
  std::unique_ptr<sims::BlockDefinition> inertial;
};

TEST_F(SlewEstimatorTest, SlewJoinsTheAttitudesAndRatesOfBothBlocks) {
  struct Case {
    const char* name;
    int fit;
    int path;
    bool model;
  } cases[] = {{"Sun line +X, one segment", SF_1SEGMENT, SP_SUN_LINE_PX, false},
               {"Sun line +X, three segments", SF_3SEGMENT, SP_SUN_LINE_PX, false},
               {"eigen axis", SF_1SEGMENT, SP_EIGEN_AXIS, false},
               {"slew model, normal to X avoiding +Y", SF_1SEGMENT, SP_NORMAL_TO_X_AVOID_PY, true}};
  const double e1 = 7200.0;
  const double s2 = 7800.0;
  const sims::PointingBlock before(tracking.get(), 3600.0, e1, nullptr);
  const sims::PointingBlock after(inertial.get(), s2, 9000.0, nullptr);
  const auto beforeRate = blockRate(module, *tracking, e1);
  ASSERT_GT(std::sqrt(beforeRate[0] * beforeRate[0] + beforeRate[1] * beforeRate[1] + beforeRate[2] * beforeRate[2]),
            0.01);
  for (const Case& c : cases) {
    module.setInt(PID_SE_SLEWNROFSEG, c.fit);
    module.setInt(PID_SE_SLEWPATH, c.path);
    AttitudeProfile profile;
    ASSERT_TRUE(module.estimator->estimateSlew(before, after, SlewType::SLEW, profile)) << c.name << module.texts();
    ASSERT_TRUE(profile.getProfileDefined()) << c.name;
    EXPECT_EQ(static_cast<bool>(profile.getPolyCoef().slewModel), c.model) << c.name;
    EXPECT_EQ(profile.getPolyCoef().t1, c.fit == SF_3SEGMENT ? 10.0 : 0.0) << c.name;
    EXPECT_NEAR(profile.getPolyCoef().t2, c.fit == SF_3SEGMENT ? 590.0 : 0.0, 1e-9) << c.name;
    const sims::AttitudeValue start = profile.getAttitudeValue(e1, AttitudeProfile::BODY_RATE);
    const sims::AttitudeValue end = profile.getAttitudeValue(s2, AttitudeProfile::BODY_RATE);
    EXPECT_NEAR(std::fabs(dot4(start.getQuaternion(), module.attitude(*tracking, e1))), 1.0, 1e-9) << c.name;
    EXPECT_NEAR(std::fabs(dot4(end.getQuaternion(), module.attitude(*inertial, s2))), 1.0, 1e-9) << c.name;
    // The slew leaves the tracking block at its rate and arrives at rest.
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(start.getBodyRate()[i], beforeRate[i], 2e-4) << c.name << " axis " << i;
      EXPECT_NEAR(end.getBodyRate()[i], 0.0, 2e-4) << c.name << " axis " << i;
    }
    // Half-way the attitude is neither end's.
    const sims::AttitudeValue middle = profile.getAttitudeValue(7500.0, AttitudeProfile::QUATERNION);
    EXPECT_LT(std::fabs(dot4(middle.getQuaternion(), module.attitude(*tracking, e1))), 0.999) << c.name;
    EXPECT_LT(std::fabs(dot4(middle.getQuaternion(), module.attitude(*inertial, s2))), 0.999) << c.name;
  }
}

TEST_F(SlewEstimatorTest, DurationLimitsAndUndefinedTimes) {
  module.setDouble(PID_SE_DURATIONMAX, 900.0);
  module.reload();
  struct Case {
    double e1, s2;
    bool accepted;
    const char* message;
  } cases[] = {{7200.0, 7210.0, true, ""},
               {7200.0, 7209.999, false, "SlewEstimator: Invalid slew duration 9.999 [s] below minimum allowed 10 [s]"},
               {7200.0, 8100.0, true, ""},
               {7200.0, 8100.5, false, "SlewEstimator: Invalid slew duration 900.5 [s] above maximum allowed 900 [s]"},
               {0.0, 8000.0, false, "SlewEstimator: Undefined end time for pointing block before"},
               {7200.0, 0.0, false, "SlewEstimator: Undefined start time for pointing block after"}};
  for (const Case& c : cases) {
    module.clearMessages();
    const sims::PointingBlock before(tracking.get(), 3600.0, c.e1, nullptr);
    const sims::PointingBlock after(inertial.get(), c.s2, 9000.0, nullptr);
    AttitudeProfile profile;
    EXPECT_EQ(module.estimator->estimateSlew(before, after, SlewType::SLEW, profile), c.accepted) << c.e1 << " " << c.s2;
    EXPECT_EQ(profile.getProfileDefined(), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(module.textsOf(MS_ERROR), Strings{c.message});
    }
  }
  // A slew type the units do not fit: boundary values only, no profile.
  const sims::PointingBlock before(tracking.get(), 3600.0, 7200.0, nullptr);
  const sims::PointingBlock after(inertial.get(), 7800.0, 9000.0, nullptr);
  AttitudeProfile profile;
  EXPECT_TRUE(module.estimator->estimateSlew(before, after, static_cast<SlewType>(2), profile));
  EXPECT_FALSE(profile.getProfileDefined());
}

TEST_F(SlewEstimatorTest, ThreeSegmentSlewShorterThanItsBreaksIsRefused) {
  module.setInt(PID_SE_SLEWNROFSEG, SF_3SEGMENT);
  const sims::PointingBlock before(tracking.get(), 3600.0, 7200.0, nullptr);
  const sims::PointingBlock after(inertial.get(), 7215.0, 9000.0, nullptr);
  AttitudeProfile profile;
  EXPECT_FALSE(module.estimator->estimateSlew(before, after, SlewType::SLEW, profile));
  EXPECT_FALSE(profile.getProfileDefined());
  EXPECT_EQ(module.textsOf(MS_ERROR),
            Strings{"SlewEstimator: Invalid slew duration 15 [s] for a three-segment slew fit, which needs at least "
                    "20 [s]"});
}

TEST_F(SlewEstimatorTest, SunDirectionAlongTheSlew) {
  const double e1 = 7200.0;
  const double s2 = 8200.0;
  const sims::PointingBlock before(tracking.get(), 3600.0, e1, nullptr);
  const sims::PointingBlock after(inertial.get(), s2, 9000.0, nullptr);
  for (double percent : {0.0, 40.0, 100.0}) {
    const double t = e1 + percent / 100.0 * (s2 - e1);
    double sunDir[3];
    ASSERT_TRUE(module.estimator->computeReferenceSunDir(t, sunDir));
    double sun[3];
    double craft[3];
    module.pointing.orbit.getObjectPosition(t, qent_test::OrbitEnvironment::SUN, sun);
    module.pointing.orbit.getObjectPosition(t, qent_test::OrbitEnvironment::QENTSAT, craft);
    const double d[3] = {sun[0] - craft[0], sun[1] - craft[1], sun[2] - craft[2]};
    const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(sunDir[i], d[i] / n, 1e-12) << percent;
  }
}

TEST_F(SlewEstimatorTest, TheSunLinePathTakesTheSunAtItsShareOfTheSlew) {
  // SE_SUNREFPERCENT 40 of a slew from 7200 s to 8200 s: the Sun is asked at 7600 s.
  module.setInt(PID_SE_SLEWPATH, SP_SUN_LINE_PX);
  module.setDouble(PID_SE_SUNREFPERCENT, 40.0);
  module.reload();
  std::vector<std::pair<double, int>> queries;
  module.pointing.orbit.positionQueries = &queries;
  const sims::PointingBlock before(tracking.get(), 3600.0, 7200.0, nullptr);
  const sims::PointingBlock after(inertial.get(), 8200.0, 9000.0, nullptr);
  AttitudeProfile profile;
  ASSERT_TRUE(module.estimator->estimateSlew(before, after, SlewType::SLEW, profile)) << module.texts();
  module.pointing.orbit.positionQueries = nullptr;
  std::set<double> sunTimes;
  for (const auto& query : queries) {
    if (query.second == qent_test::OrbitEnvironment::SUN) sunTimes.insert(query.first);
  }
  EXPECT_EQ(sunTimes, (std::set<double>{7600.0})) << ::testing::PrintToString(queries);
}

TEST_F(SlewEstimatorTest, DifferencesStayOnOneHemisphereAcrossTheScalarZero) {
  // Find where the tracking attitude's scalar part passes through 0, so that
  // the module's form of it jumps to the other hemisphere.
  auto jumps = [&](double a, double b) {
    const auto qa = module.attitude(*tracking, a);
    const auto qb = module.attitude(*tracking, b);
    return qa[0] * qb[0] + qa[1] * qb[1] + qa[2] * qb[2] + qa[3] * qb[3] < 0.0;
  };
  double low = 0.0;
  for (double t = 0.0; t < 20000.0; t += 5.0) {
    if (jumps(t, t + 5.0)) {
      low = t;
      break;
    }
  }
  ASSERT_GT(low, 0.0) << "the motion never crosses the scalar zero";
  double high = low + 5.0;
  while (high - low > 1e-4) {
    const double mid = 0.5 * (low + high);
    (jumps(low, mid) ? high : low) = mid;
  }
  const sims::PointingBlock block(tracking.get(), 0.0, 20000.0, nullptr);
  double q[4], qd[4], qdd[4];
  // t before the jump, t + 0.001 after it.
  ASSERT_TRUE(module.estimator->computeReferenceAttitude(low, block, sims::SlewEstimator::DT_SLEW_END, q, qd, qdd));
  // A rate of a few tenths of a degree per second per 43200 s, not a jump of
  // two units over a millisecond.
  const double rateNorm = std::sqrt(qd[0] * qd[0] + qd[1] * qd[1] + qd[2] * qd[2] + qd[3] * qd[3]);
  EXPECT_LT(rateNorm, 1000.0);
  EXPECT_GT(rateNorm, 1.0);
  const double accNorm = std::sqrt(qdd[0] * qdd[0] + qdd[1] * qdd[1] + qdd[2] * qdd[2] + qdd[3] * qdd[3]);
  // Next to a zero scalar the attitudes themselves carry about 1e-8 of
  // rounding, which the second difference over 1 ms magnifies to hundreds;
  // a difference across the hemispheres would reach 1e11.
  EXPECT_LT(accNorm, 1e4);
}

TEST_F(SlewEstimatorTest, AlgorithmFailuresAreReported) {
  const double q0[4] = {0.0, 0.0, 0.0, 1.0};
  const double q1[4] = {0.0, 0.0, std::sin(0.3), std::cos(0.3)};
  const double zero[4] = {0.0, 0.0, 0.0, 0.0};
  const double noSun[3] = {0.0, 0.0, 0.0};
  AttitudeProfile::AttitudePolyCoef_s coef;
  EXPECT_FALSE(module.estimator->computeSlewFD(600.0, q0, zero, zero, q1, zero, zero, noSun,
                                               {SF_1SEGMENT, SD_SHORT, SP_SUN_LINE_PX}, coef));
  EXPECT_EQ(module.textsOf(MS_ERROR), Strings{"SlewEstimator: Error during execution of the VOXA FD slew checker"});
  EXPECT_EQ(module.textsOf(MS_INFO), Strings{"SlewEstimator: Invalid spacecraft to Sun direction"});

  module.clearMessages();
  const double sun[3] = {1.0, 0.0, 0.0};
  EXPECT_FALSE(module.estimator->computeSlewFD(600.0, zero, zero, zero, zero, zero, zero, sun,
                                               {SF_1SEGMENT, SD_SHORT, SP_NORMAL_TO_X_AVOID_PY}, coef));
  const Strings infos = module.textsOf(MS_INFO);
  ASSERT_EQ(infos.size(), 2u) << module.texts();
  EXPECT_EQ(infos[1], "SlewEstimator: Error during slew attitude fitting");
  EXPECT_FALSE(coef.slewModel);
}

}  // namespace
