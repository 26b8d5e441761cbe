/*
 * Fixes the contract of the variable-length Vector: construction, indexing and selection,
 * arithmetic, comparison, and the stderr reports of refused operations. Results are mostly
 * compared exactly with literal vectors, so inputs are chosen whose results a double reproduces.
 * Failure tests check the exception type and, in places, that the operand kept its old contents.
 * Trace tests compare the report text from stderrOf, including the order of the "called by" lines,
 * so renaming a signature or rewording a message breaks them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>
#include <sstream>

#include "fdmath/ExceptionBadOrder.h"
#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/ExceptionInvalidSize.h"
#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionOutOfRange.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/ExceptionTooSmall.h"
#include "fdmath/ExceptionUnequalSize.h"
#include "fdmath/MathConstants.h"
#include "fdmath/Vector.h"
#include "tests/fdmath/StderrCapture.h"

using fdmath_test::kBanner;
using fdmath_test::QuietTrace;
using fdmath_test::stderrOf;

namespace {

using UnequalVectors = ExceptionUnequalSize<Vector, Vector>;
// Used to reach the paths where an ordinary comparison gives a surprising answer, since NaN is
// unequal even to itself.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string printedVector(const Vector& v) {
  std::ostringstream os;
  os << v;
  return os.str();
}


TEST(VectorConstruction, SizesValuesAndConversions) {
  EXPECT_EQ(Vector(3), Vector({0, 0, 0}));
  EXPECT_EQ(Vector(0).size(), 0u);
  // The cast makes the first argument a count; two doubles, as in Vector(0.5, 0.0) below, are
  // taken as angles and give a direction of three elements.
  EXPECT_EQ(Vector(std::size_t(0), 1.0).size(), 0u);
  EXPECT_EQ(Vector(2, 7.0), Vector({7, 7}));
  EXPECT_EQ(Vector(0.5, 0.0), Vector({std::cos(0.5), std::sin(0.5), 0}));
  EXPECT_EQ(Vector(Vector3(1, 2, 3)), Vector({1, 2, 3}));
  EXPECT_EQ(Vector3(Vector({1, 2, 3})), Vector3(1, 2, 3));
  // Conversion to int cuts towards zero instead of rounding: 1.9 becomes 1 and -1.9 becomes -1.
  EXPECT_EQ(Vector({1.9, -1.9}).getStdVectorInt(), std::vector<int>({1, -1}));
  // A negative count is refused as the allocation it cannot be.
  EXPECT_THROW(Vector(-1), std::bad_alloc);
  EXPECT_THROW(Vector(-3, 1.0), std::bad_alloc);
  EXPECT_EQ(printedVector(Vector({1, 2.5})), "{ 1, 2.5 }");
  EXPECT_EQ(printedVector(Vector()), "{  }");
}

TEST(VectorConstruction, ThreeVectorNeedsThreeElements) {
  std::string trace = stderrOf([] { Vector3(Vector({1, 2})); });
  EXPECT_EQ(trace, kBanner + "EXCEPTION in Vector3::Vector3(const Vector& v) :\n  unexpected size of variable v.\n"
                             "    * allowed size : 3.\n    * v.size() : 2.\n    * v : { 1, 2 }.\n\n");
}

TEST(VectorIndexing, NegativeIndicesCountFromTheEnd) {
  const Vector v({5, 6, 7});
  // A negative index has the size added to it: with three elements, -1 becomes 2 and -3 becomes 0.
  EXPECT_EQ(v.index(-1), 2u);
  EXPECT_EQ(v.index(-3), 0u);
  // A single negative count takes elements from the end, a positive one from the start.
  EXPECT_EQ(v.take(-2), Vector({6, 7}));
  EXPECT_EQ(v.take(0), Vector());
  // With two arguments both ends are included: 1 and -1 select positions 1 to 2, hence 6 and 7.
  EXPECT_EQ(v.take(1, -1), Vector({6, 7}));
  EXPECT_EQ(v.take(-1, -1), Vector({7}));
  // An index list sets the order of the result and may repeat a position.
  EXPECT_EQ(v.take(std::vector<std::size_t>{2, 0, 2}), Vector({7, 5, 7}));
  EXPECT_EQ(v.take(std::vector<bool>{true, false, true}), Vector({5, 7}));
}

TEST(VectorIndexing, OutOfRangeTraceNamesIndexThenAt) {
  const Vector v({1, 2, 3});
  std::string trace = stderrOf([&] { v.at(5); });
  EXPECT_EQ(trace, kBanner + "EXCEPTION in std::size_t Vector::index( int i ) const :\n  i is out of range.\n"
                             "    * minimum expected value : -3.\n    * maximum expected value : 2.\n"
                             "    * actual value           : 5.\n\n    (allowed range is {-size, size-1}.)\n\n"
                             "... called by const double& Vector::at( int i )  const\n");
  // An empty vector has no valid index, which the report shows as a maximum of -1 below a minimum
  // of 0; the limits must therefore be computed as signed numbers.
  trace = stderrOf([] { Vector().index(0); });
  EXPECT_NE(trace.find("minimum expected value : 0.\n    * maximum expected value : -1."), std::string::npos);
}

using VectorFailures = QuietTrace;

TEST_F(VectorFailures, SelectionChecks) {
  Vector v({1, 2, 3, 4});
  EXPECT_THROW(v.take(5), ExceptionOutOfRange<int>);
  // The order is checked after negative positions are resolved: -1 becomes 3, which lies after 0.
  EXPECT_THROW(v.take(-1, 0), ExceptionBadOrder<unsigned long>);
  EXPECT_THROW(v.take(std::vector<bool>{true}), ExceptionString);
  // The mask has one true element but no value is given. The count is checked before anything is
  // written, so v is unchanged below.
  EXPECT_THROW(v.set(std::vector<bool>{true, false, false, false}, Vector()), ExceptionInvalidValue<unsigned long>);
  EXPECT_EQ(v, Vector({1, 2, 3, 4}));
  // Writes before the failing position stay.
  EXPECT_THROW(v.set(std::vector<std::size_t>{0, 9}, Vector({8, 9})), ExceptionOutOfRange<int>);
  EXPECT_EQ(v, Vector({8, 2, 3, 4}));
  // Values are handed out in turn to the true positions, here 1 and 3.
  v.set(std::vector<bool>{false, true, false, true}, Vector({0, 0}));
  EXPECT_EQ(v, Vector({8, 0, 3, 0}));
}

TEST_F(VectorFailures, ArithmeticChecksLeaveOperandsUnchanged) {
  Vector v({1, 2, 3});
  // Sizes are compared before the first element is added, so a refused sum leaves no partial
  // result.
  EXPECT_THROW(v += Vector({1, 1}), UnequalVectors);
  EXPECT_EQ(v, Vector({1, 2, 3}));
  EXPECT_THROW(v /= 1e-12, ExceptionDivisionByZero);
  EXPECT_THROW(v /= kNaN, ExceptionDivisionByZero);
  EXPECT_THROW(Vector({0, 0}).normalise(), ExceptionDivisionByZero);
  // A norm of exactly PICO passes the norm test and fails in the division.
  EXPECT_THROW(Vector({1e-12}).normalise(), ExceptionDivisionByZero);
  EXPECT_THROW(Vector().max(), ExceptionString);
  EXPECT_THROW(Vector().average(), ExceptionString);
  // The parts must be equally long, and 6 elements do not divide into 4.
  EXPECT_THROW(Vector({1, 2, 3, 4, 5, 6}).split(4), ExceptionString);
  EXPECT_THROW(Vector({1}).split(0), ExceptionTooSmall<unsigned long>);
  EXPECT_THROW(Vector({1, 2}) * Vector({1}), UnequalVectors);
  EXPECT_THROW(angle(Vector({1, 0}), Vector({0, 0})), ExceptionDivisionByZero);
}

TEST(VectorArithmetic, KnownResults) {
  EXPECT_EQ(Vector({1, 2}) + Vector({3, 4}), Vector({4, 6}));
  EXPECT_EQ(Vector({1, 2}) * Vector({3, 4}), 11.0);
  EXPECT_EQ(Vector() * Vector(), 0.0);
  EXPECT_EQ(Vector({3, 4}).normalise(), Vector({0.6, 0.8}));
  // Just above the limit both the norm test and the division accept the value.
  EXPECT_EQ(Vector({1.0000001e-12}).normalise(), Vector({1}));
  EXPECT_EQ(Vector({4, 9}) / Vector({2, 3}), Vector({2, 3}));
  EXPECT_EQ(Vector({2, 4}) / -2.0, Vector({-1, -2}));
  // Among equal extremes the first position wins.
  EXPECT_EQ(Vector({1, 3, 3}).maxIndex(), 1u);
  EXPECT_EQ(Vector({2, 1, 1}).minIndex(), 1u);
  EXPECT_EQ(Vector({1, 2}).average(), 1.5);
  // Halves round away from zero: 0.5 gives 1 and -0.5 gives -1, where rounding to even would give
  // 0 for both.
  EXPECT_EQ(round(Vector({0.5, -0.5, 1.5, 2.4})), Vector({1, -1, 2, 2}));
  EXPECT_EQ(max(Vector({1, 5, -2}), 0.0), Vector({1, 5, 0}));
  EXPECT_EQ(min(Vector({1, 5, -2}), 0.0), Vector({0, 0, -2}));
  Vector v({1, 2});
  // Appending a vector to itself must cope with its own storage growing while it is the source.
  v.append(v);
  EXPECT_EQ(v, Vector({1, 2, 1, 2}));
  v.resize(6, 7);
  EXPECT_EQ(v, Vector({1, 2, 1, 2, 7, 7}));
  std::vector<Vector> parts = Vector({1, 2, 3, 4, 5, 6}).split(3);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[2], Vector({5, 6}));
  // Zero elements divide evenly into any number of parts, so the result is two empty vectors, not
  // an error.
  EXPECT_EQ(Vector().split(2), std::vector<Vector>(2));
  EXPECT_DOUBLE_EQ(angle(Vector({1, 0}), Vector({0, 1})), PI / 2);
  EXPECT_EQ(angle(Vector({1, 0}), Vector({1, 0})), 0.0);
}

TEST(VectorArithmetic, ComparisonsAndNaN) {
  // Comparing with a number gives one flag per element, in the form that take and set accept as a
  // mask.
  EXPECT_EQ(Vector({1, 2, 3}) > 2.0, std::vector<bool>({false, false, true}));
  EXPECT_EQ(Vector({1, kNaN}) != 1.0, std::vector<bool>({false, true}));
  EXPECT_EQ(Vector({1, kNaN}) == 1.0, std::vector<bool>({true, false}));
  // Equality follows the values, not the bits: a NaN makes a vector unequal to its like, while 0.0
  // and -0.0 match.
  EXPECT_NE(Vector({kNaN}), Vector({kNaN}));
  EXPECT_EQ(Vector({0.0}), Vector({-0.0}));
  EXPECT_FALSE(Vector({0.0, -0.0}).any());
  // NaN counts as a nonzero element.
  EXPECT_TRUE(Vector({0.0, kNaN}).any());
  // Ascending means strictly ascending, so the repeated 2 fails.
  EXPECT_FALSE(Vector({1, 2, 2}).isInAscendingOrder());
  EXPECT_TRUE(Vector().isInAscendingOrder());
  // Plain "less than" is not a valid ordering for std::sort once NaN is present; the result must
  // still have the numbers in order and the NaN last.
  Vector withNaN({3, kNaN, 1, 2});
  withNaN.sort();
  EXPECT_EQ(withNaN.take(3), Vector({1, 2, 3}));
  EXPECT_TRUE(std::isnan(withNaN.at(-1)));
}

TEST(VectorArithmetic, ElementDivisorTraceShowsTheDivisor) {
  // The report must print the divisor as it was passed, { 2, 0 }, and not with element 0 already
  // replaced by its quotient 0.5.
  std::string trace = stderrOf([] { 1.0 / Vector({2, 0}); });
  EXPECT_EQ(trace, kBanner + "EXCEPTION in Vector operator/( double k, Vector v ) :\n  division by zero.\n"
                             "  element 1 of input vector v ({ 2, 0 }) is almost zero.\n"
                             "    * minimum allowed value :  1e-12.\n    * actual value          :  0.\n\n");
}

TEST(VectorArithmetic, ChainedSumAddsInPlaceLineThenItsOwn) {
  // The in-place operator appears twice, first as the place of the error and then as a caller,
  // before operator+ adds its own line.
  std::string trace = stderrOf([] { Vector({1, 2, 3}) + Vector({1, 1}); });
  EXPECT_EQ(trace, kBanner + "EXCEPTION in Vector& Vector::operator+=( const Vector &v ) :\n"
                             "  the following two variables have different size, but equal size is expected.\n"
                             "    * *this.size() : 3.\n    * v.size() : 2.\n\n"
                             "    * *this : { 1, 2, 3 }.\n    * v : { 1, 1 }.\n\n"
                             "... called by Vector& Vector::operator+=( const Vector &v )\n"
                             "... called by Vector operator+( Vector v1, const Vector &v2 )\n");
}

}  // namespace

namespace {

TEST(VectorSelection, MaskCountReportShowsMaskAndValues) {
  Vector v({1, 2});
  // One true element calls for one value, so an empty vV is refused; the mask is printed as 1 and
  // 0.
  std::string trace = stderrOf([&] { v.set(std::vector<bool>{true, false}, Vector()); });
  EXPECT_EQ(trace, kBanner +
                       "EXCEPTION in void Vector::set( const std::vector<bool> &vIndSelect, const Vector &vV ) :\n"
                       "  unexpected value of vV.size().\n    * expected value : 1.\n    * actual value   : 0.\n\n"
                       "    (expected value is the number of \"true\" elements in vIndSelect.\n"
                       " * vIndSelect = { 1, 0 }\n * vV = {  }.)\n\n"
                       "... called by void Vector::set( const std::vector<bool> &vIndSelect, const Vector &vV )\n");
}

}  // namespace
