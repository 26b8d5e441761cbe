#include "attitude/model/AttitudeProfile.h"
#include "attitude/model/AttitudeProfileList.h"
#include "attitude/model/FDSlew.h"
#include "attitude/model/SlewAlgebra.h"
#include "attitude/model/SlewFitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using sims::AttitudeProfile;
using sims::AttitudeValue;
namespace cd = sims::ConfigDefinitions;
using Coef = AttitudeProfile::AttitudePolyCoef_s;

constexpr double kDeg = 0.017453292519943295;
// The slew estimator's time unit, in seconds.
constexpr double kProfileUnit = 43200.0;
constexpr double kStart = 1000.0;

// One end of a slew: the block attitude (x, y, z, scalar last) and the body
// rate in deg/s.
struct End {
  double attitude[4];
  double rate[3];
};

// The slew description the estimator makes from two ends, for a path of the
// fitter (0 to 3) or of the slew model.
Coef makeSlew(const End& from, const End& to, double duration, int path, int segments) {
  const double span = duration / kProfileUnit;
  const double break1 = segments == 3 ? 10.0 / kProfileUnit : 0.0;
  const double break2 = segments == 3 ? span - 10.0 / kProfileUnit : 0.0;
  // The algorithms take the conjugate attitude and its rate per 43200 s.
  double q[2][4];
  double qd[2][4];
  const End* ends[2] = {&from, &to};
  for (int k = 0; k < 2; ++k) {
    fdslew::Slew_QuaInv(ends[k]->attitude, q[k]);
    double rate[3];
    for (int i = 0; i < 3; ++i) rate[i] = ends[k]->rate[i] * kDeg * kProfileUnit;
    fdslew::Slew_RatQua(q[k], rate, qd[k]);
  }
  Coef coef;
  coef.segments = segments;
  coef.t1 = break1 * kProfileUnit;
  coef.t2 = break2 * kProfileUnit;
  if (path <= 3) {
    const double sun[3] = {0.6, 0.0, 0.8};
    int pair[2];
    int direction = 0;
    int status = -1;
    fdslew::pcm_slew_calc(sun, 2, path, 0.0, span, q[0], qd[0], q[1], qd[1], segments, break1, break2, coef.qRefA,
                          coef.qRefB, coef.coef1, coef.coef2, coef.coef3, pair, &direction, &status);
    EXPECT_EQ(status, 0);
  } else {
    const double none[4] = {0.0, 0.0, 0.0, 0.0};
    coef.slewModel = std::make_shared<fdyn::FDSlew>(
        0.0, span, q[0], q[1], qd[0], qd[1], none, none, static_cast<cd::SlewPath_e>(path), cd::SD_SHORT,
        static_cast<cd::SlewFit_e>(segments), break1, break2, F_Slew::ATTITUDE_RATE_ACC);
  }
  return coef;
}

double quaternionDot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }

void expectAttitude(const AttitudeValue& value, const double* attitude, const double* rate, double rateTolerance) {
  ASSERT_TRUE(value.getValueDefined());
  EXPECT_GE(value.getQuaternion()[3], 0.0);
  const double dot = quaternionDot(value.getQuaternion(), attitude);
  const double sign = dot < 0.0 ? -1.0 : 1.0;
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(value.getQuaternion()[i], sign * attitude[i], 1e-9) << "component " << i;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(value.getBodyRate()[i], rate[i], rateTolerance) << "rate " << i;
}

struct PathCase {
  int path;
  int segments;
};

const std::vector<PathCase> kPathCases = {{0, 1}, {1, 3}, {2, 1}, {3, 3}, {29, 1}, {29, 3}, {28, 1}};

std::string describe(const PathCase& c) {
  return "path " + std::to_string(c.path) + ", segments " + std::to_string(c.segments);
}

TEST(SlewProfileTest, SlewProfileStartsAndEndsOnItsBlocksAttitudesAndRates) {
  const End from = {{0.1, -0.3, 0.5, 0.8062257748298549}, {0.02, -0.01, 0.03}};
  const End to = {{-0.4, 0.2, 0.6, 0.6633249580710799}, {-0.01, 0.02, 0.01}};
  const double duration = 1200.0;
  for (const PathCase& c : kPathCases) {
    SCOPED_TRACE(describe(c));
    AttitudeProfile profile(kStart, kStart + duration, makeSlew(from, to, duration, c.path, c.segments));
    ASSERT_TRUE(profile.getProfileDefined());
    EXPECT_EQ(profile.getProfileType(), AttitudeProfile::SLEW_POLYNOMIAL);
    const AttitudeValue atStart = profile.getAttitudeValue(kStart, AttitudeProfile::BODY_RATE);
    EXPECT_EQ(atStart.getAttitudeTime(), kStart);
    expectAttitude(atStart, from.attitude, from.rate, 1e-7);
    expectAttitude(profile.getAttitudeValue(kStart + duration, AttitudeProfile::BODY_RATE), to.attitude, to.rate,
                   1e-7);
    EXPECT_FALSE(profile.getAttitudeValue(kStart - 0.001, AttitudeProfile::BODY_RATE).getValueDefined());
    EXPECT_FALSE(profile.getAttitudeValue(kStart + duration + 0.001, AttitudeProfile::BODY_RATE).getValueDefined());
  }
}

// A quarter turn about Z from rest to rest with one segment is a cubic in
// the angle: phi(tau) = 90 (3 tau^2 - 2 tau^3) degrees.
TEST(SlewProfileTest, RestToRestEigenAxisSlewFollowsTheCubicInside) {
  const End from = {{0.0, 0.0, 0.0, 1.0}, {0.0, 0.0, 0.0}};
  const End to = {{0.0, 0.0, std::sqrt(0.5), std::sqrt(0.5)}, {0.0, 0.0, 0.0}};
  const double duration = 100.0;
  const double tau = 0.25;
  const double angle = 90.0 * (3.0 * tau * tau - 2.0 * tau * tau * tau);
  const double expected[4] = {0.0, 0.0, std::sin(angle * kDeg / 2.0), std::cos(angle * kDeg / 2.0)};
  // In this convention a turn by +phi about Z has the body rate -phi'.
  const double rate[3] = {0.0, 0.0, -90.0 * 6.0 * tau * (1.0 - tau) / duration};
  const double accel = -90.0 * (6.0 - 12.0 * tau) / (duration * duration);
  for (int path : {2, 29}) {
    SCOPED_TRACE("path " + std::to_string(path));
    AttitudeProfile profile(kStart, kStart + duration, makeSlew(from, to, duration, path, 1));
    const AttitudeValue inside = profile.getAttitudeValue(kStart + tau * duration, AttitudeProfile::BODY_ACCELERATION);
    // The slew model's time runs on a day count offset by half a day, which
    // costs some digits on a slew this short.
    expectAttitude(inside, expected, rate, 1e-7);
    EXPECT_NEAR(inside.getBodyAccel()[2], accel, 1e-9);
    EXPECT_NEAR(inside.getBodyAccel()[0], 0.0, 1e-9);
    // A quaternion-only evaluation leaves rate and acceleration zero.
    const AttitudeValue bare = profile.getAttitudeValue(kStart + tau * duration, AttitudeProfile::QUATERNION);
    EXPECT_EQ(bare.getBodyRate()[2], 0.0);
    EXPECT_EQ(bare.getBodyAccel()[2], 0.0);
  }
}

TEST(SlewProfileTest, CopiesShareOneSlewModelThatTheLastHolderDeletes) {
  const End from = {{0.0, 0.0, 0.0, 1.0}, {0.0, 0.0, 0.0}};
  const End to = {{0.0, std::sqrt(0.5), 0.0, std::sqrt(0.5)}, {0.0, 0.0, 0.0}};
  std::weak_ptr<fdyn::FDSlew> model;
  {
    AttitudeProfile original(kStart, kStart + 300.0, makeSlew(from, to, 300.0, 29, 3));
    model = original.getPolyCoef().slewModel;
    ASSERT_FALSE(model.expired());
    EXPECT_EQ(model.use_count(), 1);

    AttitudeProfile copy(original);
    AttitudeProfile assigned;
    assigned = original;
    sims::AttitudeProfileList list;
    ASSERT_TRUE(list.append(original));
    EXPECT_EQ(copy.getPolyCoef().slewModel.get(), model.lock().get());
    EXPECT_EQ(assigned.getPolyCoef().slewModel.get(), model.lock().get());
    EXPECT_EQ(model.use_count(), 4);

    // Every holder evaluates through the shared model.
    const double t = kStart + 120.0;
    const AttitudeValue a = original.getAttitudeValue(t, AttitudeProfile::BODY_RATE);
    const AttitudeValue b = list.getAttitudeValue(t, AttitudeProfile::BODY_RATE);
    ASSERT_TRUE(b.getValueDefined());
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(a.getQuaternion()[i], b.getQuaternion()[i]);

    // Replacing the description releases the share.
    original = AttitudeValue(kStart, from.attitude, nullptr, nullptr);
    assigned.setAttitudeProfile(kStart, kStart + 1.0, AttitudeValue(kStart, from.attitude, nullptr, nullptr));
    EXPECT_EQ(original.getPolyCoef().slewModel, nullptr);
    EXPECT_EQ(model.use_count(), 2);
  }
  EXPECT_TRUE(model.expired());
}

struct UndefinedCase {
  const char* name;
  double start;
  double end;
  double t1;
  double t2;
  int segments;
};

TEST(SlewProfileTest, BrokenSlewDescriptionsGiveNoAttitude) {
  const End from = {{0.0, 0.0, 0.0, 1.0}, {0.0, 0.0, 0.0}};
  const End to = {{0.0, 0.0, std::sqrt(0.5), std::sqrt(0.5)}, {0.0, 0.0, 0.0}};
  const Coef valid = makeSlew(from, to, 100.0, 2, 3);
  const double nan = std::nan("");
  const std::vector<UndefinedCase> refused = {
      {"second break before the first", kStart, kStart + 100.0, 50.0, 40.0, 3},
      {"negative break", kStart, kStart + 100.0, -1.0, 40.0, 3},
      {"break not a number", kStart, kStart + 100.0, nan, 40.0, 3},
      {"end before start", kStart + 100.0, kStart, 10.0, 90.0, 3},
  };
  for (const UndefinedCase& c : refused) {
    Coef coef = valid;
    coef.t1 = c.t1;
    coef.t2 = c.t2;
    EXPECT_FALSE(AttitudeProfile(c.start, c.end, coef).getProfileDefined()) << c.name;
  }

  // Defined descriptions that still evaluate to nothing.
  Coef noSegments = valid;
  noSegments.segments = 2;
  Coef noReference = valid;
  for (double& x : noReference.qRefA) x = 0.0;
  Coef zeroSpan = valid;
  zeroSpan.t1 = 0.0;
  zeroSpan.t2 = 0.0;
  const double none[4] = {0.0, 0.0, 0.0, 0.0};
  const double identity[4] = {0.0, 0.0, 0.0, 1.0};
  Coef throwing;
  throwing.slewModel = std::make_shared<fdyn::FDSlew>(0.0, 1.0, identity, to.attitude, none, none, none, none,
                                                      cd::SP_EIGEN_AXIS2, cd::SD_SHORT, cd::SF_1SEGMENT, 0.0, 0.0,
                                                      static_cast<F_Slew::SlewReturnType>(5));
  const std::vector<std::pair<const char*, AttitudeProfile>> empty = {
      {"segment code 2", AttitudeProfile(kStart, kStart + 100.0, noSegments)},
      {"zero reference quaternion", AttitudeProfile(kStart, kStart + 100.0, noReference)},
      {"zero duration", AttitudeProfile(kStart, kStart, zeroSpan)},
      {"slew model that throws", AttitudeProfile(kStart, kStart + 100.0, throwing)},
  };
  for (auto [name, profile] : empty) {
    ASSERT_TRUE(profile.getProfileDefined()) << name;
    EXPECT_FALSE(profile.getAttitudeValue(kStart, AttitudeProfile::BODY_ACCELERATION).getValueDefined()) << name;
  }
}

}  // namespace
