/*
 * Checks values that carry their time derivatives: scalars, vectors and matrices with a first
 * derivative, and Vector3dd with a second one as well. Inputs are small enough to work out the
 * product, quotient and chain rules by hand, so most results are compared exactly. Refused inputs
 * are checked through the exception message, the trace written to stderr, or both. The helpers at
 * the top print a value and run a failing action with its trace captured.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/ExceptionInvalidSize.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/MathConstants.h"
#include "fdmath/Matrix.h"
#include "fdmath/Matrix3d.h"
#include "fdmath/Vector3dd.h"
#include "fdmath/Vectord.h"
#include "tests/fdmath/StderrCapture.h"

using fdmath_test::kBanner;
using fdmath_test::QuietTrace;
using fdmath_test::stderrOf;

namespace {

template <class T>
std::string printed(const T& value) {
  std::ostringstream os;
  os << value;
  return os.str();
}

// Returns what() of the Exception raised by the action, or an empty text if none was raised, so a
// missing failure shows up as a mismatch. Running inside stderrOf keeps the trace out of the test
// log.
std::string messageOf(const std::function<void()>& action) {
  std::string message;
  stderrOf([&] {
    try {
      action();
    } catch (const Exception& e) {
      message = e.what();
    }
  });
  return message;
}

void expectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-12);
  EXPECT_NEAR(actual.y, expected.y, 1e-12);
  EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

TEST(Doubled, ProductQuotientAndElementaryRules) {
  // Product rule: the value is 2 * 4 = 8 and the derivative 3 * 4 + 2 * 5 = 22. The quotient below
  // undoes it: (22 * 4 - 8 * 5) / 16 = 3.
  EXPECT_EQ(Doubled(2, 3) * Doubled(4, 5), Doubled(8, 22));
  EXPECT_EQ(Doubled(8, 22) / Doubled(4, 5), Doubled(2, 3));
  Doubled inPlace(2, 3);
  inPlace *= Doubled(4, 5);
  EXPECT_EQ(inPlace, Doubled(8, 22));
  EXPECT_EQ(acos(Doubled(0, 1)), Doubled(PI / 2, -1));
  // The first argument is y. With y = 1 at rest and x = 0 growing at 1, the rate is (x * yd - y *
  // xd) / (x * x + y * y) = -1.
  const Doubled angle = atan2(Doubled(1, 0), Doubled(0, 1));
  EXPECT_DOUBLE_EQ(angle.getX(), PI / 2);
  EXPECT_DOUBLE_EQ(angle.getXd(), -1);
  // Zero is accepted by sqrt; its slope there is infinite, and that is returned rather than
  // refused.
  EXPECT_TRUE(std::isinf(sqrt(Doubled(0, 1)).getXd()));
  EXPECT_EQ(printed(Doubled(1, 0.5)), "x : 1, xd : 0.5");
}

TEST(Doubled, RefusedPointsAndDivisors) {
  EXPECT_EQ(messageOf([] { sqrt(Doubled(-1, 0)); }), "Attempt to compute sqrt of non positive value, x = -1");
  EXPECT_NE(messageOf([] { tan(Doubled(PI / 2, 0)); }).find("where cos = 0"), std::string::npos);
  EXPECT_NE(messageOf([] { acos(Doubled(1, 0)); }).find("x must be -1<x<1"), std::string::npos);
  EXPECT_NE(messageOf([] { asin(Doubled(-1, 0)); }).find("x must be -1<x<1"), std::string::npos);
  EXPECT_EQ(messageOf([] { atan2(Doubled(0, 1), Doubled(0, 1)); }), "Attempt to compute atan2 of 0,0. y x = 0 0");

  // The limit applies to the square of the divisor: 1e-6 squared is 1e-12 and is refused, while
  // 2e-6 squared is 4e-12 and passes.
  std::string trace = stderrOf([] { Doubled(1, 1) / Doubled(1e-6, 0); });
  EXPECT_NE(trace.find("  s._x*s._x is almost zero."), std::string::npos);
  EXPECT_NE(trace.find("... called by Doubled operator/( Doubled s1, const Doubled &s2 )\n"), std::string::npos);
  EXPECT_NO_THROW(Doubled(1, 1) / Doubled(2e-6, 0));
  Doubled s(1, 1);
  testing::internal::CaptureStderr();
  EXPECT_THROW(s /= 1e-12, ExceptionDivisionByZero);
  testing::internal::GetCapturedStderr();
  // A refused division must leave its left operand as it was.
  EXPECT_EQ(s, Doubled(1, 1));
}

TEST(Vectord, DerivativeFollowsTheValue) {
  // An empty derivative stands for zeros of the same size as the value.
  EXPECT_EQ(Vectord(Vector({1, 2}), Vector()).getVd(), Vector({0, 0}));
  Vectord w(Vector({1, 2}), Vector({3, 4}));
  // The derivative is (vd - quotient * 1) / 2, giving (3 - 0.5) / 2 = 1.25 and (4 - 1) / 2 = 1.5.
  // It needs the new quotient or the old value, not a mix.
  w /= Doubled(2, 1);
  EXPECT_EQ(w.getV(), Vector({0.5, 1}));
  EXPECT_EQ(w.getVd(), Vector({1.25, 1.5}));
  EXPECT_EQ(printed(Vectord(Vector({1, 2}), Vector())), "v  : { 1, 2 }, vd : { 0, 0 }");
  // A plain Matrix or Vector counts as constant, so only the right operand's derivative
  // contributes.
  const Vectord product = Matrix(Vector({1, 0}), Vector({0, 2}), true) * Vectord(Vector({1, 1}), Vector({1, 0}));
  EXPECT_EQ(product.getV(), Vector({1, 2}));
  EXPECT_EQ(product.getVd(), Vector({1, 0}));
  EXPECT_EQ(Vector({1, 1}) * Vectord(Vector({2, 3}), Vector({1, 1})), Doubled(5, 2));
}

TEST(Vectord, SizeFailuresNameSetterThenConstructor) {
  std::string trace = stderrOf([] { Vectord(Vector({1, 2}), Vector({1, 2, 3})); });
  EXPECT_EQ(trace, kBanner + "EXCEPTION in void Vectord::setVd( const Vector &vd ) :\n"
                             "  Input vectors have different size.\n\n"
                             "... called by void Vectord::setVd( const Vector &vd )\n"
                             "... called by Vectord::Vectord( const Vector &v, const Vector &vd )\n");
  Vectord w(Vector({1, 2}), Vector());
  EXPECT_EQ(messageOf([&] { w.setV(Vector({1})); }), "It is not allowed to change size of Vectord");
  // The size is checked before anything is stored, so the old value survives.
  EXPECT_EQ(w.getV(), Vector({1, 2}));
}

TEST(Vector3d, ConstructionNormalisationAndAngleRate) {
  // Six numbers are three values followed by three derivatives, hence at(1) pairs 2 with 5.
  const Vector3d fromList(std::vector<double>{1, 2, 3, 4, 5, 6});
  EXPECT_EQ(fromList, Vector3d(1, 2, 3, 4, 5, 6));
  EXPECT_EQ(Vector3d(Vectord(Vector({1, 2, 3}), Vector()))._vd, V0);
  EXPECT_EQ(fromList.getVector(), Vector({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(fromList.at(1), Doubled(2, 5));

  Vector3d w(Vector3(3, 0, 0), Vector3(1, 2, 0));
  // The part of the derivative along the vector only changes its length and drops out; the rest is
  // divided by the length 3, leaving 2 / 3 along y.
  w.normalise();
  expectNear(w._v, UX);
  expectNear(w._vd, Vector3(0, 2.0 / 3.0, 0));

  // The first vector turns towards the second at unit rate, so the right angle between them
  // shrinks by 1.
  const Doubled rate = angled(Vector3d(UX, UY), Vector3d(UY, V0));
  EXPECT_DOUBLE_EQ(rate.getX(), PI / 2);
  EXPECT_DOUBLE_EQ(rate.getXd(), -1);
  // For parallel vectors the usual rate formula divides by a zero sine; the expected rate is
  // defined as 0 instead.
  EXPECT_EQ(angled(Vector3d(UX, UY), Vector3d(UX, V0)), Doubled(0, 0));
  EXPECT_EQ(printed(Vector3d(UX, V0)), "v : { 1, 0, 0 }, vd : { 0, 0, 0 }");
}

TEST(Vector3d, Failures) {
  EXPECT_EQ(messageOf([] { Vector3d(Vectord(Vector({1, 2}), Vector())); }),
            "the state of input \"vd.getV()\" shall have dimension 3, but has dimension \"2\"");
  testing::internal::CaptureStderr();
  EXPECT_THROW(Vector3d(std::vector<double>{1, 2, 3, 4, 5}), ExceptionInvalidSize<std::vector<double>>);
  EXPECT_THROW(Vector3d().normalise(), ExceptionDivisionByZero);
  testing::internal::GetCapturedStderr();
}

TEST(Vector3dd, LeibnizProductAndCross) {
  const Vector3dd scaled = Vector3dd(UX, V0, V0) * Doubledd{2, 3, 4};
  EXPECT_EQ(scaled._v, Vector3(2, 0, 0));
  EXPECT_EQ(scaled._vd, Vector3(3, 0, 0));
  EXPECT_EQ(scaled._vdd, Vector3(4, 0, 0));
  // d2/dt2 of (t UX) x (t UY) = d2/dt2 t^2 UZ = 2 UZ at any t.
  const Vector3dd product = cross(Vector3dd(UX, UX, V0), Vector3dd(UY, UY, V0));
  // The operands are t UX and t UY taken at t = 1, so the first derivative 2t UZ has the same
  // value as the second.
  EXPECT_EQ(product._vdd, 2.0 * UZ);
  EXPECT_EQ(product._vd, 2.0 * UZ);
}

TEST(Matrix3d, ProductsTransposeAndAccess) {
  // Identity with a single non-zero rate in row 0, column 1. Being off the diagonal, it reveals a
  // swap of rows and columns: the transpose moves it to row 1, column 0.
  const Matrix3d rate(I3, Matrix3(0, 1, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ((Matrix3d(I3) * Matrix3d(I3)).getMd(), N3);
  EXPECT_EQ(transpose(rate).getMd(), Matrix3(0, 0, 0, 1, 0, 0, 0, 0, 0));
  EXPECT_EQ(rate.at(0, 1), Doubled(0, 1));
  EXPECT_EQ(rate.getCy(), Vector3d(Vector3(0, 1, 0), Vector3(1, 0, 0)));
  EXPECT_EQ((rate * Vector3d(UY, V0))._vd, UX);
  EXPECT_EQ(printed(Matrix3d(I3)),
            "{ { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } } --{ { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } }");
  EXPECT_EQ(messageOf([&] { rate.at(3, 0); }), "the row index iRow shall be between 0 and 2, but has value \"3\"");
  // The row index is checked by Matrix3d itself, but the column index reaches Vector3d::at, so
  // both functions appear in the trace.
  std::string trace = stderrOf([&] { rate.at(0, 3); });
  EXPECT_NE(trace.find("... called by Doubled Vector3d::at( const size_t &i ) const\n"
                       "... called by Doubled Matrix3d::at( const size_t &iRow, const size_t &iCol ) const\n"),
            std::string::npos);
}

}  // namespace
