/*
 * Checks the scalar helpers and Rational by fixed inputs and results. The clamped functions are
 * expected to answer out-of-range or NaN input with a limit value, whereas Rational throws on a
 * zero denominator and must keep its old value. Printed text is compared where the stored sign and
 * reduction matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/MathConstants.h"
#include "fdmath/Rational.h"
#include "fdmath/calculus.h"
#include "tests/fdmath/StderrCapture.h"

using fdmath_test::QuietTrace;
using fdmath_test::stderrOf;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ClampedFunctions, ClampInsteadOfFailing) {
  EXPECT_DOUBLE_EQ(math::asin(1.5), PI / 2);
  EXPECT_DOUBLE_EQ(math::asin(-2), -PI / 2);
  EXPECT_EQ(math::acos(1.0000001), 0.0);
  // NaN takes the same result as an argument above 1: acos gives 0 here and asin gives PI / 2
  // below.
  EXPECT_EQ(math::acos(kNaN), 0.0);
  EXPECT_DOUBLE_EQ(math::asin(kNaN), PI / 2);
  EXPECT_EQ(math::sqrt(-4), 0.0);
  EXPECT_EQ(math::sqrt(kNaN), 0.0);
  EXPECT_EQ(math::factorial(0), 1u);
  EXPECT_EQ(math::factorial(5), 120u);
  // 20! is the largest factorial that fits in 64 unsigned bits.
  EXPECT_EQ(math::factorial(20), 2432902008176640000u);
}

TEST(ClampedFunctions, WrapAngle) {
  // With false the range is -PI to PI with both ends kept; with true it starts at 0 and 2 * PI
  // wraps to 0. Here 3 * PI / 2 - 2 * PI = -PI / 2.
  EXPECT_DOUBLE_EQ(math::wrapAngle(3 * PI / 2, false), -PI / 2);
  EXPECT_DOUBLE_EQ(math::wrapAngle(-PI / 2, true), 3 * PI / 2);
  EXPECT_EQ(math::wrapAngle(PI, false), PI);
  EXPECT_EQ(math::wrapAngle(-PI, false), -PI);
  EXPECT_EQ(math::wrapAngle(2 * PI, true), 0.0);
}

std::string text(const Rational& r) {
  std::ostringstream os;
  os << r;
  return os.str();
}

TEST(Rational, LowestTermsPositiveDenominator) {
  // A default Rational is one, not zero.
  EXPECT_EQ(text(Rational()), "1");
  EXPECT_EQ(text(Rational(0, 5)), "0");
  // The common factor 2 is divided out and the sign moves to the numerator.
  EXPECT_EQ(text(Rational(6, -4)), "-3/2");
  EXPECT_EQ(Rational(-6, -4), Rational(3, 2));
  EXPECT_EQ(Rational(1, 2) + Rational(1, 3), Rational(5, 6));
  EXPECT_EQ(Rational(1, 2) - Rational(1, 2), Rational(0));
  EXPECT_EQ(Rational(2, 3) * Rational(3, 4), Rational(1, 2));
  EXPECT_EQ(text(Rational(1, 2) / Rational(1, 4)), "2");
  EXPECT_TRUE(Rational(4, 2) == 2);
  EXPECT_FALSE(Rational(1, 2) == 0);
  EXPECT_EQ(Rational(2, 4), Rational(1, 2));
  EXPECT_EQ(gcd(12, -18), 6);
  EXPECT_EQ(gcd(-7, 0), 7);
  EXPECT_EQ(gcd(0, 0), 0);
}

// The smallest int by -1 has an int remainder that traps the processor; the
// reduction must still end (the value itself does not fit and wraps).
TEST(Rational, SmallestIntReducesWithoutTrapping) {
  const int smallest = std::numeric_limits<int>::min();
  EXPECT_EQ(gcd(smallest, -1), 1);
  EXPECT_EQ(Rational(smallest, -1).getDen(), 1);
  EXPECT_EQ(Rational(smallest, smallest), Rational(1));
  EXPECT_EQ(text(Rational(0, smallest)), "0");
  EXPECT_EQ(text(Rational(smallest, 2)), std::to_string(smallest / 2));
}

using RationalFailures = QuietTrace;

TEST_F(RationalFailures, ZeroDenominators) {
  EXPECT_THROW(Rational(1, 0), ExceptionDivisionByZero);
  Rational r(3, 4);
  EXPECT_THROW(r.setDen(0), ExceptionDivisionByZero);
  // The refused setDen must leave 3/4 untouched.
  EXPECT_EQ(r, Rational(3, 4));
  EXPECT_THROW(r / Rational(0), ExceptionDivisionByZero);
  EXPECT_THROW(r /= 0, ExceptionDivisionByZero);
  EXPECT_EQ(r, Rational(3, 4));
}

TEST(Rational, DivisionFailureNamesTheDenominatorStep) {
  std::string trace = stderrOf([] { Rational(1, 2) / Rational(0); });
  EXPECT_NE(trace.find("EXCEPTION in void Rational::setDen( int den ) :\n  division by zero.\n  den is almost zero.\n"
                       "    * minimum allowed value :  1.\n    * actual value          :  0.\n"),
            std::string::npos);
}

}  // namespace
