/*
 * Pins down how Vector3 reads, prints, divides and measures angles, including the exact report
 * written to stderr when an operation is refused. Tests of the report text run the failing call
 * inside stderrOf and compare everything it wrote, starting from kBanner. The others open a
 * capture with CaptureStderr and close it with GetCapturedStderr. gtest allows one stderr capture
 * at a time, so each must be closed before another starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/ExceptionOutOfRange.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/MathConstants.h"
#include "fdmath/Vector3.h"
#include "tests/fdmath/StderrCapture.h"

using fdmath_test::kBanner;
using fdmath_test::stderrOf;

namespace {

// The tolerance is absolute, so it suits components of about unit size.
void expectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-12);
  EXPECT_NEAR(actual.y, expected.y, 1e-12);
  EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

std::string printed(const Vector3& v) {
  std::ostringstream os;
  os << v;
  return os.str();
}

TEST(Vector3, AccessAndPrintedForm) {
  Vector3 v(1, 2, 3);
  v.at(2) = 4;
  EXPECT_EQ(v, Vector3(1, 2, 4));
  EXPECT_EQ(printed(Vector3(0.5, -1, 1e-20)), "{ 0.5, -1, 1e-20 }");
  std::string trace = stderrOf([&] { v.at(3); });
  EXPECT_EQ(trace, kBanner + "EXCEPTION in double& Vector3::at(unsigned int i) :\n  i is out of range.\n"
                             "    * minimum expected value : 0.\n    * maximum expected value : 2.\n"
                             "    * actual value           : 3.\n\n");
}

TEST(Vector3, DivisionAndNormalisationThresholds) {
  testing::internal::CaptureStderr();
  Vector3 tiny(1e-13, 0, 0);
  EXPECT_THROW(tiny.normalise(), ExceptionDivisionByZero);
  // A refused normalise leaves the vector as it was.
  EXPECT_EQ(tiny, Vector3(1e-13, 0, 0));
  EXPECT_THROW(V0 / 0.0, ExceptionDivisionByZero);
  EXPECT_THROW(Vector3(1, 1, 1) / 1e-12, ExceptionDivisionByZero);
  // NaN compares false with every number, so a plain "is it too small" test would let it through.
  EXPECT_THROW(Vector3(1, 1, 1) /= std::nan(""), ExceptionDivisionByZero);
  testing::internal::GetCapturedStderr();
  // A length of 1e-12 is still accepted here, while operator/ above refuses 1e-12 as a divisor.
  EXPECT_EQ(Vector3(1e-12, 0, 0).normalise(), UX);
  EXPECT_NO_THROW(Vector3(1, 1, 1) / 1.0000001e-12);
  EXPECT_EQ(Vector3(2, 4, 6) / -2.0, Vector3(-1, -2, -3));
}

TEST(Vector3, ChainedDivisionNamesBothOperations) {
  std::string trace = stderrOf([] { normalise(V0); });
  EXPECT_EQ(trace, kBanner + "EXCEPTION in Vector3& Vector3::normalise() :\n  division by zero.\n"
                             "  this->norm() is almost zero.\n    * minimum allowed value :  1e-12.\n"
                             "    * actual value          :  0.\n\n... called by Vector3 normalise(Vector3 v)\n");
}

TEST(Vector3, PerpendicularPolarAndAngles) {
  expectNear(UX.getPerpendicularVector(), Vector3(0, 0, 1));
  expectNear(UZ.getPerpendicularVector(), Vector3(0, 1, 0));
  std::string message;
  stderrOf([&] {
    try {
      // The square of 1e200 exceeds the largest double, about 1.8e308.
      Vector3(1e200, 1e200, 1e200).getPerpendicularVector();
    } catch (const ExceptionString& e) {
      message = e.what();
    }
  });
  EXPECT_EQ(message, "No perpendicular vector was found for v = {1e+200,1e+200,1e+200}");

  std::vector<double> polar = Vector3(0, 0, 2).getPolarCoordinates();
  // Polar element 1 is measured from the xy plane, so the z axis gives PI / 2; the spherical one
  // is measured from the z axis and gives 0.
  EXPECT_DOUBLE_EQ(polar[1], PI / 2);
  EXPECT_DOUBLE_EQ(polar[2], 2);
  EXPECT_DOUBLE_EQ(Vector3(0, 0, 2).getSphericalCoordinates()[1], 0);
  Vector3 v(1, -2, 0.5);
  std::vector<double> p = v.getPolarCoordinates();
  // The two polar angles alone rebuild the direction, so the result is compared with v scaled to
  // length 1.
  expectNear(Vector3(p[0], p[1]), v / v.norm());

  EXPECT_DOUBLE_EQ(angle(UX, -UX), PI);
  EXPECT_EQ(angle(UX, UX), 0.0);
  EXPECT_DOUBLE_EQ(crossMag(UX, UY, UZ), 1);
  testing::internal::CaptureStderr();
  EXPECT_THROW(angle(UX, V0), ExceptionDivisionByZero);
  testing::internal::GetCapturedStderr();
}

}  // namespace
