#include "attitude/model/AttitudeProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using sims::AttitudeProfile;
using sims::AttitudeValue;

constexpr double kDegree = 0.017453292519943295;

// Quaternion (scalar last) of a body turning about Z at `rate` deg/s from t = 0.
void spinAboutZ(double t, double rate, double* q) {
  const double half = -0.5 * rate * kDegree * t;
  q[0] = 0.0;
  q[1] = 0.0;
  q[2] = std::sin(half);
  q[3] = std::cos(half);
}

std::vector<AttitudeProfile::AttitudeSample_s> spinSamples(int n, double step, double rate, bool alternateSign) {
  std::vector<AttitudeProfile::AttitudeSample_s> samples(n);
  for (int i = 0; i < n; ++i) {
    samples[i].time = i * step;
    spinAboutZ(samples[i].time, rate, samples[i].quaternion);
    if (alternateSign && i % 2 == 1) {
      for (double& c : samples[i].quaternion) {
        c = -c;
      }
    }
  }
  return samples;
}

TEST(AttitudeValueTest, DefaultIsUndefinedAndMissingRatesAreZero) {
  AttitudeValue undefined;
  EXPECT_FALSE(undefined.getValueDefined());
  EXPECT_EQ(undefined.getAttitudeTime(), 0.0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(undefined.getQuaternion()[i], 0.0);
  }
  undefined.setAttitudeTime(5.0);
  EXPECT_FALSE(undefined.getValueDefined());
  EXPECT_FALSE(AttitudeValue(undefined).getValueDefined());

  const double q[4] = {0.1, 0.2, 0.3, 0.927};
  const AttitudeValue value(7.0, q, nullptr, nullptr);
  EXPECT_TRUE(value.getValueDefined());
  EXPECT_EQ(value.getQuaternion()[3], 0.927);
  EXPECT_EQ(value.getBodyRate()[0], 0.0);
  EXPECT_EQ(value.getBodyAccel()[2], 0.0);
}

TEST(AttitudeProfileTest, ConstantProfileGivesItsValueWithZeroRateInsideItsBoundsOnly) {
  const double q[4] = {0.0, 0.0, 0.6, 0.8};
  const double rate[3] = {1.0, 2.0, 3.0};
  AttitudeProfile profile(100.0, 200.0, AttitudeValue(50.0, q, rate, rate));
  for (double t : {100.0, 150.0, 200.0}) {
    const AttitudeValue value = profile.getAttitudeValue(t, AttitudeProfile::BODY_ACCELERATION);
    ASSERT_TRUE(value.getValueDefined());
    EXPECT_EQ(value.getAttitudeTime(), t);
    EXPECT_EQ(value.getQuaternion()[2], 0.6);
    EXPECT_EQ(value.getBodyRate()[1], 0.0);
  }
  EXPECT_FALSE(profile.getAttitudeValue(99.999, AttitudeProfile::QUATERNION).getValueDefined());
  EXPECT_FALSE(profile.getAttitudeValue(200.001, AttitudeProfile::QUATERNION).getValueDefined());
  EXPECT_FALSE(AttitudeProfile(2.0, 1.0, AttitudeValue(0.0, q, nullptr, nullptr)).getProfileDefined());
}

TEST(AttitudeProfileTest, SamplesTableInterpolatesAttitudeAndBodyRate) {
  // Samples with alternating signs are the same attitudes: the fit must not care.
  for (bool alternate : {false, true}) {
    const auto samples = spinSamples(20, 10.0, 2.0, alternate);
    AttitudeProfile profile(0.0, 190.0, static_cast<int>(samples.size()), samples.data());
    ASSERT_TRUE(profile.getProfileDefined());
    for (double t : {0.0, 3.0, 47.5, 101.0, 189.0, 190.0}) {
      const AttitudeValue value = profile.getAttitudeValue(t, AttitudeProfile::BODY_ACCELERATION);
      ASSERT_TRUE(value.getValueDefined()) << t;
      double expected[4];
      spinAboutZ(t, 2.0, expected);
      const double sign = expected[3] < 0.0 ? -1.0 : 1.0;
      EXPECT_NEAR(value.getQuaternion()[2], sign * expected[2], 1e-5) << t;
      EXPECT_NEAR(value.getQuaternion()[3], sign * expected[3], 1e-5) << t;
      EXPECT_GE(value.getQuaternion()[3], 0.0);
      EXPECT_NEAR(value.getBodyRate()[2], 2.0, 1e-3) << t;
      EXPECT_NEAR(value.getBodyRate()[0], 0.0, 1e-9) << t;
      EXPECT_NEAR(value.getBodyAccel()[2], 0.0, 1e-2) << t;
    }
  }
}

TEST(AttitudeProfileTest, SamplesTableNeedsTwoIncreasingSamples) {
  const auto samples = spinSamples(3, 10.0, 1.0, false);
  EXPECT_FALSE(AttitudeProfile(0.0, 20.0, 1, samples.data()).getProfileDefined());
  EXPECT_FALSE(AttitudeProfile(20.0, 0.0, 3, samples.data()).getProfileDefined());
  auto equal = samples;
  equal[2].time = equal[1].time;
  EXPECT_FALSE(AttitudeProfile(0.0, 20.0, 3, equal.data()).getProfileDefined());
  // Three samples: the quadratic through them.
  AttitudeProfile three(0.0, 20.0, 3, samples.data());
  EXPECT_NEAR(three.getAttitudeValue(20.0, AttitudeProfile::QUATERNION).getQuaternion()[2], samples[2].quaternion[2],
              1e-12);
}

TEST(AttitudeProfileTest, SettersTakeTheProfilesOwnDescription) {
  // A single value held over an interval.
  const double q[4] = {0.0, 0.6, 0.0, 0.8};
  AttitudeProfile value(AttitudeValue(5.0, q, nullptr, nullptr));
  value.setAttitudeProfile(5.0, 15.0, value.getSingleValue());
  const AttitudeValue held = value.getAttitudeValue(10.0, AttitudeProfile::QUATERNION);
  ASSERT_TRUE(held.getValueDefined());
  EXPECT_EQ(held.getQuaternion()[1], 0.6);

  // A slew description re-timed.
  AttitudeProfile::AttitudePolyCoef_s coef;
  coef.segments = 3;
  coef.t1 = 2.0;
  coef.t2 = 8.0;
  coef.coef1[1] = 0.25;
  AttitudeProfile slew(0.0, 10.0, coef);
  slew.setAttitudeProfile(0.0, 20.0, slew.getPolyCoef());
  EXPECT_EQ(slew.getPolyCoef().segments, 3);
  EXPECT_EQ(slew.getPolyCoef().t2, 8.0);
  EXPECT_EQ(slew.getPolyCoef().coef1[1], 0.25);

  // A samples table given its own samples.
  const auto samples = spinSamples(6, 10.0, 1.0, false);
  AttitudeProfile table(0.0, 50.0, 6, samples.data());
  table.setAttitudeProfile(0.0, 50.0, table.getNrOfTableSamples(), table.getSamplesTable());
  ASSERT_TRUE(table.getProfileDefined());
  ASSERT_EQ(table.getNrOfTableSamples(), 6);
  EXPECT_EQ(table.getSamplesTable()[5].time, 50.0);
  EXPECT_EQ(table.getSamplesTable()[5].quaternion[2], samples[5].quaternion[2]);
}

TEST(AttitudeProfileTest, ResetRequestWindowAndCopy) {
  const double q[4] = {0.0, 0.0, 0.0, 1.0};
  AttitudeProfile withRequest(0.0, 100.0, AttitudeValue(0.0, q, nullptr, nullptr));
  sims::WMMReset_s reset;
  reset.wheels[1] = {true, 4.5};
  withRequest.setResetWheelMomentumValues(&reset, true, 10.0, 20.0);
  EXPECT_TRUE(withRequest.hasResetWheelMomentumValues(10.0));
  EXPECT_TRUE(withRequest.hasResetWheelMomentumValues(20.0));
  EXPECT_FALSE(withRequest.hasResetWheelMomentumValues(20.5));

  AttitudeProfile copy;
  copy = withRequest;
  sims::WMMReset_s out;
  copy.getResetWheelMomentumValues(&out);
  EXPECT_TRUE(out.wheels[1].set);
  EXPECT_EQ(out.wheels[1].value, 4.5);
  EXPECT_TRUE(copy.getResetRwAccMomIsAssMomentum());

  copy = AttitudeProfile(0.0, 100.0, AttitudeValue(0.0, q, nullptr, nullptr));
  EXPECT_FALSE(copy.hasResetWheelMomentumValues(15.0));
}

}  // namespace
