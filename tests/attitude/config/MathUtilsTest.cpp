/*
 * Checks vector, angle, quaternion, matrix and rounding functions against small examples whose
 * results can be worked out by hand. Much of it concerns the edges: zero and huge lengths, the
 * ends of angle ranges, and the two signs of a quaternion that describe one rotation. Several
 * functions change their arguments in place, so the tests keep separate copies where the input is
 * needed again.
 */
#include "attitude/config/MathUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using sims::MathUtils;

namespace {

constexpr double kMathTolerance = 1e-12;

// The list decides how many components are compared, three for vectors or four for quaternions,
// and actual must have at least as many.
void expectVectorNear(const double* actual, std::initializer_list<double> expected, double tolerance = kMathTolerance) {
  int i = 0;
  for (double value : expected) EXPECT_NEAR(actual[i++], value, tolerance) << "component " << i - 1;
}

void expectMatrix(const double actual[3][3], const double expected[3][3], double tolerance = kMathTolerance) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(actual[i][j], expected[i][j], tolerance) << i << "," << j;
  }
}

}  // namespace

TEST(MathUtils, VectorAlgebraAndZeroLengths) {
  const double a[3] = {1.0, 2.0, 3.0};
  const double b[3] = {4.0, 6.0, 3.0};
  double out[3];
  // The difference is the second argument minus the first: (4, 6, 3) - (1, 2, 3) = (3, 4, 0).
  // directionVector follows the same order and returns the length 5.
  MathUtils::vecDiff(a, b, out);
  expectVectorNear(out, {3.0, 4.0, 0.0});
  EXPECT_EQ(MathUtils::directionVector(a, b, out), 5.0);
  expectVectorNear(out, {0.6, 0.8, 0.0});
  MathUtils::crossProduct(a, b, out);
  expectVectorNear(out, {-12.0, 9.0, -2.0});

  double zero[3] = {0.0, 0.0, 0.0};
  // A zero vector must give length 0 and a zero direction; dividing by the length would fill the
  // output with NaN.
  EXPECT_EQ(MathUtils::directionVector(zero, out), 0.0);
  expectVectorNear(out, {0.0, 0.0, 0.0});
  EXPECT_EQ(MathUtils::normaliseVector(zero), 0.0);
  const double x[3] = {1.0, 0.0, 0.0};
  // An angle to a zero vector is undefined, and the function answers 90 degrees, as for a cosine
  // of 0.
  EXPECT_EQ(MathUtils::computeAngle(zero, x), 90.0);

  const double n[3] = {0.0, 0.0, 1.0};
  // Removes the part along the normal: a has 3 along n, so (1, 2, 3) becomes (1, 2, 0).
  MathUtils::projVecToPlane(a, n, out);
  expectVectorNear(out, {1.0, 2.0, 0.0});
}

TEST(MathUtils, HugeAndTinyComponentsKeepTheirLengthAndDirection) {
  // Squares of these components overflow or vanish; the length (by hand) does not.
  const struct {
    double v[3];
    double length;
    double direction[3];
  } rows[] = {
      {{1e200, 1e200, 0.0}, std::sqrt(2.0) * 1e200, {std::sqrt(0.5), std::sqrt(0.5), 0.0}},
      {{-3e160, 0.0, 4e160}, 5e160, {-0.6, 0.0, 0.8}},
      {{3e-170, 4e-170, 0.0}, 5e-170, {0.6, 0.8, 0.0}},
  };
  for (const auto& row : rows) {
    // The ratio is compared because an absolute tolerance means nothing for lengths from 1e-170 to
    // 1e200.
    EXPECT_NEAR(MathUtils::normVector(row.v) / row.length, 1.0, 1e-15) << row.v[0];
    // normaliseVector overwrites its argument, so it works on a copy and the table row stays
    // intact.
    double v[3] = {row.v[0], row.v[1], row.v[2]};
    EXPECT_NEAR(MathUtils::normaliseVector(v) / row.length, 1.0, 1e-15) << row.v[0];
    expectVectorNear(v, {row.direction[0], row.direction[1], row.direction[2]}, 1e-15);
  }
  // A length beyond the largest double has no unit vector to give.
  double beyond[3] = {1.5e308, 1.5e308, 1.5e308};
  // The length would be about 2.6e308, above the largest double of about 1.8e308, so infinity is
  // returned and the vector is set to zero.
  EXPECT_TRUE(std::isinf(MathUtils::normaliseVector(beyond)));
  expectVectorNear(beyond, {0.0, 0.0, 0.0});
}

TEST(MathUtils, AnglesStayInTheirRanges) {
  const double u[3] = {0.6, 0.8, 0.0};
  const double minusU[3] = {-0.6, -0.8, 0.0};
  // Rounding can push a cosine slightly past 1 or -1, where acos returns NaN. Parallel and
  // opposite vectors must give exactly 0 and 180.
  EXPECT_EQ(MathUtils::computeAngle(u, u), 0.0);
  EXPECT_EQ(MathUtils::computeAngle(u, minusU), 180.0);

  double a[3] = {2.0, 0.0, 0.0}, b[3] = {0.0, 3.0, 0.0};
  const double up[3] = {0.0, 0.0, 1.0}, down[3] = {0.0, 0.0, -1.0};
  // The sign comes from the third vector: seen along up, the turn from a to b is +90, and along
  // down it is -90. relAngle also scales its inputs in place, which is why a is a unit vector
  // afterwards.
  EXPECT_NEAR(MathUtils::relAngle(a, b, up), 90.0, kMathTolerance);
  expectVectorNear(a, {1.0, 0.0, 0.0});
  EXPECT_NEAR(MathUtils::relAngle(a, b, down), -90.0, kMathTolerance);
  // Two arrays with equal content, because relAngle writes to the vectors it is given.
  double same[3] = {2.0, 0.0, 0.0}, copy[3] = {2.0, 0.0, 0.0};
  EXPECT_EQ(MathUtils::relAngle(same, copy, up), 0.0);

  struct Case {
    double angle;
    MathUtils::AngleRange_e range;
    double expected;
  };
  // RANGE_180 includes 180 but not -180, and RANGE_360 includes 0 but not 360. For 1e6, taking
  // away 2777 turns (999720) leaves 280; for -1e6 the remainder -280 becomes 80.
  const Case cases[] = {{-180, MathUtils::RANGE_180, 180}, {180, MathUtils::RANGE_180, 180},
                        {540, MathUtils::RANGE_180, 180},  {-190, MathUtils::RANGE_180, 170},
                        {360, MathUtils::RANGE_360, 0},    {720, MathUtils::RANGE_360, 0},
                        {-90, MathUtils::RANGE_360, 270},  {1e6, MathUtils::RANGE_360, 280},
                        {-1e6, MathUtils::RANGE_180, 80}};
  for (const Case& c : cases) EXPECT_NEAR(MathUtils::normaliseAngle(c.angle, c.range), c.expected, 1e-9) << c.angle;
}

TEST(MathUtils, QuaternionsAndMatrices) {
  // Besides scaling to unit length, the sign is turned so that the last component is not negative:
  // -2 becomes 1 and not -1.
  double q[4] = {0.0, 0.0, 0.0, -2.0};
  MathUtils::normaliseQuaternion(q);
  expectVectorNear(q, {0.0, 0.0, 0.0, 1.0});
  double zero[4] = {0.0, 0.0, 0.0, 0.0};
  // A quaternion of zeros has no direction and becomes the identity rotation.
  MathUtils::normaliseQuaternion(zero);
  EXPECT_EQ(zero[3], 1.0);

  double identity[3][3];
  MathUtils::identityMatrix(identity);
  double fromIdentity[4];
  MathUtils::matrixToQ(identity, fromIdentity);
  expectVectorNear(fromIdentity, {0.0, 0.0, 0.0, 1.0});

  // Round trips through the matrix, for each largest component and both signs of w.
  const double samples[][4] = {{0.1, 0.2, 0.3, 0.9}, {0.7, 0.1, -0.2, 0.3}, {-0.1, 0.8, 0.3, -0.2},
                               {0.2, -0.3, 0.9, 0.1}};
  for (const auto& sample : samples) {
    double p[4];
    MathUtils::copyQuaternion(sample, p);
    MathUtils::normaliseQuaternion(p);
    // q and -q give the same matrix, so matrixToQ cannot recover the sign and returns the form
    // with a non-negative w. A sample with negative w therefore comes back negated.
    double sign = sample[3] < 0 ? -1.0 : 1.0;
    double unit[4];
    const double norm = MathUtils::normQuaternion(sample);
    // Divided by hand, because normaliseQuaternion would already turn the sign that this test
    // needs to keep.
    for (int i = 0; i < 4; ++i) unit[i] = sample[i] / norm;
    double m[3][3], back[4];
    MathUtils::qToMatrix(unit, m);
    MathUtils::matrixToQ(m, back);
    expectVectorNear(back, {sign * unit[0], sign * unit[1], sign * unit[2], sign * unit[3]}, 1e-12);
  }

  // A component near zero keeps its digits: a root of its rounded square would
  // be off by about 1e-8, which ruins finite-difference rates.
  const double nearAxes[][4] = {{1e-9, 0.6, 0.0, 0.8}, {0.6, -3e-10, 0.8, 2e-9}, {0.0, 0.8, 1e-9, 0.6}};
  for (const auto& sample : nearAxes) {
    double unit[4];
    const double norm = MathUtils::normQuaternion(sample);
    for (int i = 0; i < 4; ++i) unit[i] = sample[i] / norm;
    double m[3][3], back[4];
    MathUtils::qToMatrix(unit, m);
    MathUtils::matrixToQ(m, back);
    const double sign = unit[3] < 0 ? -1.0 : 1.0;
    // The tolerance is far below the smallest component, 3e-10, so losing that component's digits
    // would fail here.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(back[i], sign * unit[i], 1e-15) << "component " << i;
  }

  const double qi[4] = {0.0, 0.0, 0.0, 1.0};
  const double r[4] = {0.1, 0.2, 0.3, 0.9};
  double product[4];
  // The identity must leave r unchanged on either side. r has a squared length of 0.95, so the
  // unscaled result also shows that multiplyQQ does not normalise.
  MathUtils::multiplyQQ(qi, r, product);
  expectVectorNear(product, {0.1, 0.2, 0.3, 0.9});
  MathUtils::multiplyQQ(r, qi, product);
  expectVectorNear(product, {0.1, 0.2, 0.3, 0.9});

  double p[4] = {1.0, 0.0, 0.0, 0.0};
  // Makes the second quaternion continue the first. Here their dot product is 0 and it stays as it
  // is; for flipped it is -1, so all signs are turned.
  MathUtils::smoothQuat(qi, p);
  EXPECT_EQ(p[0], 1.0);
  double flipped[4] = {0.0, 0.0, 0.0, -1.0};
  MathUtils::smoothQuat(qi, flipped);
  EXPECT_EQ(flipped[3], 1.0);
}

TEST(MathUtils, ProductsFollowTheirTransposes) {
  // Neither matrix is symmetric, so a transpose that is missing or on the wrong factor changes the
  // result. The top left element, for example, is 4, 6, 5 and 9 in the four products below.
  const double m[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}};
  const double n[3][3] = {{2, 0, 1}, {1, 3, 0}, {0, 1, 4}};
  double out[3][3];
  MathUtils::multiplyMM(m, n, out);
  const double mn[3][3] = {{4, 9, 13}, {13, 21, 28}, {22, 34, 47}};
  expectMatrix(out, mn);
  MathUtils::multiplyMTM(m, n, out);
  const double mtn[3][3] = {{6, 19, 29}, {9, 23, 34}, {12, 28, 43}};
  expectMatrix(out, mtn);
  MathUtils::multiplyMMT(m, n, out);
  const double mnt[3][3] = {{5, 7, 14}, {14, 19, 29}, {24, 31, 48}};
  expectMatrix(out, mnt);
  MathUtils::multiplyMTMT(m, n, out);
  const double mtnt[3][3] = {{9, 13, 32}, {12, 17, 37}, {16, 21, 46}};
  expectMatrix(out, mtnt);

  const double v[3] = {1, 0, -1};
  double mv[3];
  MathUtils::multiplyMV(m, v, mv);
  // Rows times v give 1 - 3, 4 - 6 and 7 - 10; the transposed form below uses columns, giving 1 -
  // 7, 2 - 8 and 3 - 10.
  expectVectorNear(mv, {-2, -2, -3});
  MathUtils::multiplyMTV(m, v, mv);
  expectVectorNear(mv, {-6, -6, -7});

  // M [v]x u equals M (v x u).
  const double u[3] = {0.5, -2.0, 3.0};
  double cross[3], expected[3], viaMatrix[3], skew[3][3];
  MathUtils::crossProduct(v, u, cross);
  MathUtils::multiplyMV(m, cross, expected);
  MathUtils::multiplyMVM(m, v, skew);
  MathUtils::multiplyMV(skew, u, viaMatrix);
  expectVectorNear(viaMatrix, {expected[0], expected[1], expected[2]});

  // The element is v[2] * u[1] = -1 * -2 = 2. With the factors swapped it would be v[1] * u[2] =
  // 0, so this fixes which vector supplies the rows.
  MathUtils::multiplyVVM(v, u, out);
  EXPECT_EQ(out[2][1], 2.0);
}

TEST(MathUtils, RoundingTestsAndPrinting) {
  // Only values smaller in size than the limit become 0; one equal to the limit is kept.
  EXPECT_EQ(MathUtils::roundOff(-1e-10, 1e-9), 0.0);
  EXPECT_EQ(MathUtils::roundOff(1e-9, 1e-9), 1e-9);
  // Rounding -0.0001 up to two decimals gives a zero. ceil must return it without a minus sign,
  // while ceilPrecised keeps the sign.
  EXPECT_FALSE(std::signbit(MathUtils::ceil(-0.0001, 2)));
  EXPECT_TRUE(std::signbit(MathUtils::ceilPrecised(-0.0001, 2)));
  EXPECT_NEAR(MathUtils::ceilPrecised(1.231, 2), 1.24, 1e-12);
  // The limit itself still counts as null: 1e-9 passes and 1.1e-9 does not. For unit vectors a
  // deviation of 5e-7 passes and 2e-6 does not.
  const double nearlyNull[3] = {1e-9, 0, 0}, notNull[3] = {1.1e-9, 0, 0};
  EXPECT_TRUE(MathUtils::isNullVector(nearlyNull));
  EXPECT_FALSE(MathUtils::isNullVector(notNull));
  const double nearlyUnit[3] = {1.0000005, 0, 0}, notUnit[3] = {1.000002, 0, 0};
  EXPECT_TRUE(MathUtils::isUnitVector(nearlyUnit));
  EXPECT_FALSE(MathUtils::isUnitVector(notUnit));

  double clamped[3][3] = {{2, -3, 0.5}, {0, 1, -1}, {0, 0, 0}};
  // Limits each element to the range -1 to 1; it does not make the rows orthogonal or of unit
  // length.
  MathUtils::normaliseMatrix(clamped);
  EXPECT_EQ(clamped[0][0], 1.0);
  EXPECT_EQ(clamped[0][1], -1.0);

  // The print functions may leave their number format set on std::cout, so the format is saved
  // here and put back at the end for later output.
  const std::ios_base::fmtflags flags = std::cout.flags();
  const std::streamsize precision = std::cout.precision();
  testing::internal::CaptureStdout();
  const double m[3][3] = {{1, 0, 0}, {0, -0.5, 0}, {0, 0, 1}};
  MathUtils::printM(m);
  const double v[3] = {1, 2, 3};
  MathUtils::printV(v);
  // Nine fixed decimals with columns wide enough for a minus sign. Each matrix row ends with a
  // space before the line break, but the vector line does not.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "   1.000000000  0.000000000  0.000000000 \n"
            "   0.000000000 -0.500000000  0.000000000 \n"
            "   0.000000000  0.000000000  1.000000000 \n"
            "1.000000000 2.000000000 3.000000000\n");
  std::cout.flags(flags);
  std::cout.precision(precision);
}
