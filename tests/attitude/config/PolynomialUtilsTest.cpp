/*
 * Checks polynomial fitting against curves whose values and derivatives are known in closed form.
 * A fit first normalises times and values, and yields coefficients together with the offsets and
 * scales, which the evaluation functions need again to return to the original units. The Hermite
 * cubic is tested on its coefficients alone.
 */
#include "attitude/config/PolynomialUtils.h"

#include <gtest/gtest.h>

using sims::PolynomialUtils;

namespace {

// A fit with its normalisation.
struct Fit {
  double c[4] = {};
  double t0 = 0, dt = 0, y0 = 0, dy = 0;
  int m = 0;

  // The array c holds four entries, so coefficients must not exceed 4.
  Fit(int n, const double* times, const double* values, int coefficients) : m(coefficients) {
    PolynomialUtils::computeCoefficients(n, times, values, m, c, t0, dt, y0, dy);
  }
  double value(double t) const { return PolynomialUtils::computeValue(t, t0, dt, y0, dy, m, c); }
  // The derivatives take no y0, because a constant offset vanishes when differentiating; the scale
  // dy still matters.
  double first(double t) const { return PolynomialUtils::compute1stDerivative(t, t0, dt, dy, m, c); }
  double second(double t) const { return PolynomialUtils::compute2ndDerivative(t, t0, dt, dy, m, c); }
};

double cubic(double t) { return 2 + 3 * t - 0.5 * t * t + 0.1 * t * t * t; }

}  // namespace

TEST(PolynomialUtils, InterpolatesACubicWithItsDerivatives) {
  const double times[4] = {0, 1, 2, 3};
  const double values[4] = {cubic(0), cubic(1), cubic(2), cubic(3)};
  const Fit fit(4, times, values, 4);
  // A step of 0.25 is exact in binary, so the loop really reaches 3.0.
  for (double t = 0; t <= 3.0; t += 0.25) {
    EXPECT_NEAR(fit.value(t), cubic(t), 1e-9) << t;
    EXPECT_NEAR(fit.first(t), 3 - t + 0.3 * t * t, 1e-9) << t;
    EXPECT_NEAR(fit.second(t), -1 + 0.6 * t, 1e-9) << t;
  }
}

TEST(PolynomialUtils, LinesConstantsAndLeastSquares) {
  const double times[2] = {10, 14};
  const double values[2] = {3, 11};
  const Fit line(2, times, values, 2);
  // The slope is (11 - 3) / (14 - 10) = 2, so the value at 12 is 3 + 2 * 2 = 7.
  EXPECT_NEAR(line.value(12), 7.0, 1e-12);
  EXPECT_NEAR(line.first(100), 2.0, 1e-12);
  EXPECT_EQ(line.second(12), 0.0);

  const double flatTimes[3] = {0, 1, 2};
  const double flat[3] = {5, 5, 5};
  // Equal values have no spread to scale by. The coefficients must then be exactly zero, and the
  // offset y0 alone supplies the 5.
  const Fit constant(3, flatTimes, flat, 3);
  EXPECT_EQ(constant.c[0], 0.0);
  EXPECT_EQ(constant.c[1], 0.0);
  EXPECT_EQ(constant.c[2], 0.0);
  EXPECT_EQ(constant.value(7.5), 5.0);
  EXPECT_EQ(constant.first(1), 0.0);

  const double single[1] = {42};
  const Fit one(1, flatTimes, single, 1);
  EXPECT_EQ(one.value(0), 42.0);
  EXPECT_EQ(one.first(0), 0.0);

  const double sampleTimes[6] = {0, 1, 2, 3, 4, 5};
  const double samples[6] = {1, 3.2, 4.9, 7.1, 9.0, 10.8};
  const Fit leastSquares(6, sampleTimes, samples, 2);
  // The means are 2.5 and 6.0 and the slope is 34.3 / 17.5 = 1.96, so the intercept is 6.0 - 4.9 =
  // 1.1.
  for (double t : {0.0, 2.5, 5.0}) EXPECT_NEAR(leastSquares.value(t), 1.1 + 1.96 * t, 1e-9) << t;

  const double none[1] = {0};
  // With no coefficients only the offset 7 remains.
  EXPECT_EQ(PolynomialUtils::computeValue(3, 0, 1, 7, 2, 0, none), 7.0);
  EXPECT_EQ(PolynomialUtils::compute1stDerivative(3, 0, 1, 2, 1, none), 0.0);
  EXPECT_EQ(PolynomialUtils::compute2ndDerivative(3, 0, 1, 2, 2, none), 0.0);
}

TEST(PolynomialUtils, HermiteCubic) {
  double c[4];
  // The arguments are value and slope at 0, then value and slope at 1. Here 3 - 2 = 1 gives the
  // end value and 6 - 6 = 0 the end slope.
  PolynomialUtils::compute3rdOrderCoefficients(0, 0, 1, 0, c);
  EXPECT_EQ(c[0], 0.0);
  EXPECT_EQ(c[1], 0.0);
  EXPECT_EQ(c[2], 3.0);
  EXPECT_EQ(c[3], -2.0);
  PolynomialUtils::compute3rdOrderCoefficients(1, 2, 1, 2, c);
  EXPECT_EQ(c[2], -6.0);
  EXPECT_EQ(c[3], 4.0);
}
