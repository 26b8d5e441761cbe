/*
 * Checks attitude quaternions, stored as x, y, z and the scalar w, against their matrix,
 * axis-angle and derivative forms. A set of unit attitudes goes through the round trips, and
 * single tests cover known values, product order, special angles and refused input. Since q and -q
 * describe the same attitude, each conversion has its own rule for the sign, and the tests depend
 * on it. Here v * q gives the vector part of conj(q) v q, which the matrix and product tests rely
 * on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/ExceptionInvalidSize.h"
#include "fdmath/ExceptionOutOfRange.h"
#include "fdmath/MathConstants.h"
#include "fdmath/Quaternion.h"
#include "fdmath/Vector.h"
#include "tests/fdmath/QuaternionExpect.h"
#include "tests/fdmath/StderrCapture.h"
#include "tests/support/TestNames.h"

using fdmath_test::expectQuaternionNear;
using fdmath_test::QuietTrace;
using fdmath_test::stderrOf;

namespace {

void expectMatrixNear(const Matrix3& actual, const Matrix3& expected, double tolerance = 1e-12) {
  for (unsigned int i = 0; i < 3; ++i) {
    for (unsigned int j = 0; j < 3; ++j) EXPECT_NEAR(actual.at(i, j), expected.at(i, j), tolerance) << i << j;
  }
}

// Scales the components to unit length, so callers can write simple ratios: (1, 2, 3, 4) is
// divided by the square root of 30. The four must not all be zero.
Quaternion unitQuaternion(double x, double y, double z, double w) {
  return normalise(Quaternion(x, y, z, w));
}

class QuaternionRoundTrip : public testing::TestWithParam<Quaternion> {};

// The matrix is the same for q and -q, so the sign is lost and matQua settles on w >= 0. The
// attitude with w = -0.2 before scaling therefore comes back negated. At w = 0 the rule does not
// decide, and the listed half turn about y must come back with its own sign.
TEST_P(QuaternionRoundTrip, MatrixGivesTheAttitudeBackWithNonNegativeScalar) {
  const Quaternion q = GetParam();
  const Quaternion expected = q.w >= 0 ? q : -1.0 * q;
  expectQuaternionNear(matQua(quaMat(q)), expected);
}

// Orthonormality holds only for unit quaternions, which is why the parameters are normalised.
TEST_P(QuaternionRoundTrip, MatrixIsOrthonormalAndAgreesWithTheVectorProduct) {
  const Quaternion q = GetParam();
  const Matrix3 a = quaMat(q);
  expectMatrixNear(a * transpose(a), Matrix3(1, 0, 0, 0, 1, 0, 0, 0, 1));
  const Vector3 v(0.3, -1.2, 2.5);
  // A(q) v is the vector part of conj(q) (v, 0) q.
  const Vector3 viaProduct = (conj(q) * Quaternion(v) * q).getVector3();
  const Vector3 viaMatrix = v * q;
  EXPECT_NEAR(viaMatrix.x, viaProduct.x, 1e-12);
  EXPECT_NEAR(viaMatrix.y, viaProduct.y, 1e-12);
  EXPECT_NEAR(viaMatrix.z, viaProduct.z, 1e-12);
}

TEST_P(QuaternionRoundTrip, AxisAngleRoundTrip) {
  const Quaternion q = GetParam();
  Vector3 axis;
  double ang = 0;
  qua2dirAng(q, axis, ang);
  expectQuaternionNear(Quaternion(axis, ang), q, 1e-9);
}

// The list includes the identity, which has no axis of its own, and turns of exactly or nearly PI,
// where w is zero or tiny and dividing by it to recover x, y and z would fail or lose accuracy.
INSTANTIATE_TEST_SUITE_P(Attitudes, QuaternionRoundTrip,
                         testing::Values(Quaternion(0, 0, 0, 1), unitQuaternion(1, 2, 3, 4),
                                         unitQuaternion(-0.3, 0.1, 0.9, -0.2), unitQuaternion(0.7, -0.7, 0.1, 0.05),
                                         unitQuaternion(0, 0, 1, 1e-3), Quaternion(0, 1, 0, 0)),
                         qent_test::namedBy([](const Quaternion& q) { return qent_test::words(q.x, q.y, q.z, q.w); }));

// quaMat does not normalise: its entries grow with the squared norm, so a scalar of 2 gives 4 on
// the diagonal. The last check fixes the direction of turning: a quaternion of +0.4 about z takes
// the x axis to (cos 0.4, -sin 0.4, 0), the components seen from the turned frame.
TEST(Quaternion, MatrixConversionsOfKnownAttitudes) {
  expectQuaternionNear(matQua(Matrix3(1, 0, 0, 0, 1, 0, 0, 0, 1)), Quaternion(0, 0, 0, 1));
  expectQuaternionNear(matQua(Matrix3(-1, 0, 0, 0, -1, 0, 0, 0, 1)), Quaternion(0, 0, 1, 0));
  expectMatrixNear(quaMat(Quaternion(0, 0, 0, 2)), Matrix3(4, 0, 0, 0, 4, 0, 0, 0, 4));
  const double theta = 0.4;
  const Vector3 turned = Vector3(1, 0, 0) * Quaternion(0, 0, std::sin(theta / 2), std::cos(theta / 2));
  EXPECT_NEAR(turned.x, std::cos(theta), 1e-15);
  EXPECT_NEAR(turned.y, -std::sin(theta), 1e-15);
}

// The order reverses because conj(a * b) v (a * b) = conj(b) (conj(a) v a) b, so the matrix of a
// acts on the vector first.
TEST(Quaternion, HamiltonProductComposesMatricesInReverseOrder) {
  const Quaternion a = unitQuaternion(1, 2, 3, 4);
  const Quaternion b = unitQuaternion(-2, 0.5, 1, 3);
  expectMatrixNear(quaMat(a * b), quaMat(b) * quaMat(a));
  expectQuaternionNear(inv(a) * a, Quaternion(0, 0, 0, 1));
}

// The result is the shorter way round, at most PI: a turn of 3.5 is reported as TWOPI - 3.5, about
// 2.78.
TEST(Quaternion, AngleBetweenAttitudes) {
  const Quaternion q = unitQuaternion(0.2, -0.4, 0.1, 0.9);
  EXPECT_NEAR(angle(q, -1.0 * q), 0.0, 1e-12);
  EXPECT_NEAR(angle(Quaternion(), Quaternion(Vector3(0, 1, 0), 2.5)), 2.5, 1e-12);
  EXPECT_NEAR(angle(Quaternion(), Quaternion(Vector3(0, 1, 0), 3.5)), TWOPI - 3.5, 1e-12);
}

TEST(Quaternion, AxisAngleOfSpecialAttitudes) {
  Vector3 axis;
  // Starts at a value the call should not return, so a missing write for the identity would show.
  double ang = -1;
  qua2dirAng(Quaternion(), axis, ang);
  EXPECT_EQ(axis, Vector3(1, 0, 0));
  EXPECT_EQ(ang, 0.0);
  qua2dirAng(Quaternion(0, 0, 1, 0), axis, ang);
  EXPECT_EQ(axis, Vector3(0, 0, 1));
  EXPECT_NEAR(ang, PI, 1e-15);
}

// The three-argument form gives the first derivative and the four-argument form the second, even
// when the acceleration passed is 0. The second difference divides by h^2 = 1e-8, which magnifies
// rounding, hence its looser tolerance.
TEST(Quaternion, DerivativesOfTheAxisAngleFormMatchFiniteDifferences) {
  const Vector3 u = normalise(Vector3(1, -2, 0.5));
  const double theta = 0.7, rate = 0.3, acc = -0.2, h = 1e-4;
  const auto q = [&](double t) { return Quaternion(u, theta + rate * t + 0.5 * acc * t * t); };
  const Quaternion first = (q(h) - q(-h)) * (1 / (2 * h));
  const Quaternion second = (q(h) - 2.0 * q(0) + q(-h)) * (1 / (h * h));
  expectQuaternionNear(Quaternion::QuaternionDerivative(u, theta, rate + acc * 0), first, 1e-8);
  expectQuaternionNear(Quaternion::QuaternionDerivative(u, theta, rate, acc), second, 1e-6);
  // With no acceleration only the centripetal term is left.
  const double c = std::cos(theta / 2), s = std::sin(theta / 2);
  // With rate 0.3 the factor is -0.09 / 4 = -0.0225 times the quaternion itself.
  expectQuaternionNear(Quaternion::QuaternionDerivative(u, theta, rate, 0.0),
                       -(rate * rate / 4) * Quaternion(s * u.x, s * u.y, s * u.z, c));
}

using QuaternionFailures = QuietTrace;

// Four components are required, from a Vector as well as from a std::vector. The divisor is judged
// by its size and not its sign: 1e-12 counts as zero while -2 is accepted.
TEST_F(QuaternionFailures, RefusesBadSizesIndicesAndZeroDivisors) {
  EXPECT_THROW(Quaternion(std::vector<double>{1, 2, 3}), ExceptionInvalidSize<std::vector<double>>);
  EXPECT_THROW(Quaternion(Vector{1, 2, 3, 4, 5}), ExceptionInvalidSize<Vector>);
  Quaternion q(1, 2, 3, 4);
  EXPECT_EQ(q.at(3), 4.0);
  EXPECT_THROW(q.at(4), ExceptionOutOfRange<unsigned int>);
  EXPECT_THROW(q / 1e-12, ExceptionDivisionByZero);
  EXPECT_NO_THROW(q / -2.0);
  EXPECT_THROW(inv(Quaternion(0, 0, 0, 0)), ExceptionDivisionByZero);
}

// The fragments are searched for separately, so other text in the trace does not matter.
TEST(Quaternion, ZeroNormaliseReportsTheNormAndItsCaller) {
  const std::string trace = stderrOf([] { Quaternion(0, 0, 0, 0).normalise(); });
  EXPECT_NE(trace.find("  quaternion norm is almost zero."), std::string::npos) << trace;
  EXPECT_NE(trace.find("    * actual value          :  0."), std::string::npos) << trace;
  EXPECT_NE(trace.find("... called by Quaternion& Quaternion::normalise()"), std::string::npos) << trace;
}

}  // namespace
