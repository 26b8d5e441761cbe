/*
 * Checks the conversion between three angles with their derivatives and a quaternion with its
 * derivatives, in both directions. Each vector holds the value first and then successive
 * derivatives. Angle derivatives go in per day and come out per second, so the tests scale by
 * powers of DAY. Other cases cover quaternions of opposite sign or non-unit norm, the singular
 * attitude, and the order in which sizes are checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fdmath/EulerAngles132.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/MathConstants.h"
#include "tests/fdmath/StderrCapture.h"
#include "tests/support/TestNames.h"

using fdmath_test::QuietTrace;

namespace {

// Shared by all tests here; being const, it can carry no result from one call to the next.
const EulerAngles132 converter;

struct AngleCase {
  double phi, theta, psi;
};

class EulerRoundTrip : public testing::TestWithParam<AngleCase> {};

TEST_P(EulerRoundTrip, AnglesRatesAndAccelerationsComeBack) {
  const AngleCase c = GetParam();
  const std::vector<double> phi{c.phi, 0.02, -0.003}, theta{c.theta, -0.01, 0.004}, psi{c.psi, 0.05, 0.001};
  std::vector<Quaternion> vq;
  converter.getQuaternion(phi, theta, psi, vq);
  ASSERT_EQ(vq.size(), 3u);
  EXPECT_NEAR(vq[0].norm(), 1.0, 1e-15);
  std::vector<double> rphi, rtheta, rpsi;
  converter.getEulerAngles(vq, rphi, rtheta, rpsi);
  ASSERT_EQ(rphi.size(), 3u);
  // The quaternion derivatives are per second, the angle derivatives given per day.
  const double scale[3] = {1.0, 1.0 / DAY, 1.0 / (DAY * DAY)};
  for (std::size_t k = 0; k < 3; ++k) {
    // The tolerance shrinks with the scale. Second derivatives are multiplied by about 1.3e-10, so
    // a fixed 1e-12 would accept zero in place of 0.004 * 1.3e-10.
    EXPECT_NEAR(rphi[k], phi[k] * scale[k], 1e-12 * scale[k]);
    EXPECT_NEAR(rtheta[k], theta[k] * scale[k], 1e-12 * scale[k]);
    EXPECT_NEAR(rpsi[k], psi[k] * scale[k], 1e-12 * scale[k]);
  }
}

// Phi and psi stay within pi and theta within pi / 2 of zero, where each attitude has one set of
// angles to come back to. The last row puts theta at -1.5, close to the singular -pi / 2.
INSTANTIATE_TEST_SUITE_P(Attitudes, EulerRoundTrip,
                         testing::Values(AngleCase{0.3, -0.4, 1.1}, AngleCase{0, 0, 0}, AngleCase{-3.0, 1.2, 2.9},
                                         AngleCase{2.0, -1.5, -0.7}),
                         qent_test::namedBy([](const AngleCase& c) {
                           return qent_test::words("phi", c.phi, "theta", c.theta, "psi", c.psi);
                         }));

TEST(EulerAngles132, IdentityAndNegatedQuaternionGiveTheSameAngles) {
  std::vector<double> phi, theta, psi;
  converter.getEulerAngles({Quaternion()}, phi, theta, psi);
  EXPECT_EQ(phi, std::vector<double>{0.0});
  EXPECT_EQ(theta, std::vector<double>{0.0});
  EXPECT_EQ(psi, std::vector<double>{0.0});

  std::vector<Quaternion> vq;
  converter.getQuaternion({0.3, 0.1}, {-0.4, 0.2}, {1.1, -0.3}, vq);
  std::vector<double> a1, a2, a3, b1, b2, b3;
  converter.getEulerAngles(vq, a1, a2, a3);
  // A quaternion and its negative describe the same rotation. The derivative must be negated
  // together with the value, or the pair would describe a different motion.
  converter.getEulerAngles({-1.0 * vq[0], -1.0 * vq[1]}, b1, b2, b3);
  EXPECT_EQ(a1, b1);
  EXPECT_EQ(a2, b2);
  EXPECT_EQ(a3, b3);
}

TEST(EulerAngles132, ThirdDerivativesMatchFiniteDifferences) {
  // Angles as cubic polynomials of time (seconds); the fourth quaternion, the
  // third derivative, comes from differencing the second one.
  const auto quaternions = [](double t) {
    std::vector<Quaternion> vq;
    // Each group is the polynomial and its first and second derivatives in seconds, multiplied by
    // DAY and DAY squared because the converter takes rates per day.
    converter.getQuaternion({0.3 + 0.01 * t + 1e-4 * t * t, (0.01 + 2e-4 * t) * DAY, 2e-4 * DAY * DAY},
                            {-0.2 - 0.02 * t, -0.02 * DAY, 0.0}, {0.5 + 3e-4 * t * t, 6e-4 * t * DAY, 6e-4 * DAY * DAY},
                            vq);
    return vq;
  };
  const double h = 1e-3;
  std::vector<Quaternion> vq = quaternions(0.0);
  // getQuaternion stops at second derivatives, so the third is a central difference, whose error
  // falls with the square of h. That is why phi[3], zero for a quadratic angle, gets the wider
  // tolerance of 1e-8.
  vq.push_back((quaternions(h)[2] - quaternions(-h)[2]) * (1.0 / (2 * h)));
  std::vector<double> phi, theta, psi;
  converter.getEulerAngles(vq, phi, theta, psi);
  ASSERT_EQ(phi.size(), 4u);
  EXPECT_NEAR(phi[1], 0.01, 1e-12);
  EXPECT_NEAR(phi[2], 2e-4, 1e-12);
  EXPECT_NEAR(phi[3], 0.0, 1e-8);
  EXPECT_NEAR(theta[1], -0.02, 1e-12);
  EXPECT_NEAR(psi[2], 6e-4, 1e-12);
}

TEST(EulerAngles132, QuaternionOffUnitNormGivesTheAnglesOfItsAttitude) {
  std::vector<Quaternion> vq;
  converter.getQuaternion({0.3}, {1.2}, {-0.5}, vq);
  std::vector<double> phi, theta, psi;
  // Doubling the quaternion multiplies products of its components by four. Without allowing for
  // the norm, the sine of 1.2, about 0.93, would end up beyond 1.
  converter.getEulerAngles({2.0 * vq[0]}, phi, theta, psi);
  EXPECT_NEAR(phi[0], 0.3, 1e-12);
  EXPECT_NEAR(theta[0], 1.2, 1e-12);
  EXPECT_NEAR(psi[0], -0.5, 1e-12);
}

using EulerFailures = QuietTrace;

TEST_F(EulerFailures, SingularAttitudeWithRatesIsRefusedInsteadOfGivingNaN) {
  std::vector<Quaternion> vq;
  // At theta = pi / 2 the phi and psi rotations share an axis, so their separate rates cannot be
  // recovered.
  converter.getQuaternion({0.2, 0.1}, {PI / 2, 0.0}, {0.1, 0.3}, vq);
  // The 7.0 is a marker: a refused call must not have touched its output.
  std::vector<double> phi{7.0}, theta, psi;
  EXPECT_THROW(converter.getEulerAngles(vq, phi, theta, psi), ExceptionString);
  EXPECT_EQ(phi, std::vector<double>{7.0});
  // Without derivatives the angles themselves are defined.
  converter.getEulerAngles({vq[0]}, phi, theta, psi);
  // Near pi / 2 the angle moves with the square root of an error in its sine: 1e-15 becomes about
  // 4.5e-8, hence the loose tolerance.
  EXPECT_NEAR(theta[0], PI / 2, 1e-7);
}

TEST_F(EulerFailures, SizeChecksInTheirOrder) {
  // Returns the message, or a fixed text when nothing was raised, so that either outcome can be
  // compared.
  const auto message = [](const std::function<void()>& call) {
    try {
      call();
    } catch (const ExceptionString& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  std::vector<Quaternion> vq{Quaternion(1, 2, 3, 4)};
  std::vector<double> a, b, c;
  EXPECT_EQ(message([&] { converter.getEulerAngles({}, a, b, c); }), "Input vector of quaternion and derivatives is empty");
  EXPECT_EQ(message([&] { converter.getEulerAngles(std::vector<Quaternion>(5), a, b, c); }),
            "Computation of derivatives higher than the 3rd are not implemented");
  // The sizes 0, 1 and 2 also disagree, yet the empty input is reported first. Likewise the next
  // call has four phi entries against one, and the count limit wins over the mismatch.
  EXPECT_EQ(message([&] { converter.getQuaternion({}, {1}, {1, 2}, vq); }), "Input vector of vphi and derivatives is empty");
  EXPECT_EQ(message([&] { converter.getQuaternion({1, 2, 3, 4}, {1}, {1}, vq); }),
            "Computation of derivatives higher than 2 are not implemented");
  EXPECT_EQ(message([&] { converter.getQuaternion({1, 2}, {1, 2, 3}, {1, 2, 3}, vq); }),
            "Inconsistent size of input vectors. vphi size 2 vtheta size 3 vpsi size 3");
  EXPECT_EQ(vq.size(), 1u);
  // None of the refused calls replaced the quaternion set at the start; its fourth constructor
  // argument is w.
  EXPECT_EQ(vq[0].w, 4.0);
}

}  // namespace
