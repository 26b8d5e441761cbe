#include <gtest/gtest.h>

#include <sstream>

#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/ExceptionOutOfRange.h"
#include "fdmath/Matrix3.h"
#include "tests/fdmath/StderrCapture.h"

using fdmath_test::kBanner;
using fdmath_test::stderrOf;

namespace {

const Matrix3 kCounting(1, 2, 3, 4, 5, 6, 7, 8, 9);

TEST(Matrix3, ProductsTransposeAndPrintedForm) {
  EXPECT_EQ(transpose(kCounting), Matrix3(1, 4, 7, 2, 5, 8, 3, 6, 9));
  EXPECT_EQ(kCounting * I3, kCounting);
  EXPECT_EQ(kCounting * Vector3(1, 0, 0), Vector3(1, 4, 7));
  EXPECT_EQ(Vector3(1, 0, 0) * kCounting, Vector3(1, 2, 3));
  EXPECT_EQ(kCounting * kCounting, Matrix3(30, 36, 42, 66, 81, 96, 102, 126, 150));
  std::ostringstream os;
  os << I3;
  EXPECT_EQ(os.str(), "{ { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } }");
  EXPECT_EQ(Steiner(UZ, UZ), Matrix3(1, 0, 0, 0, 1, 0, 0, 0, 0));
  EXPECT_EQ(outer(Vector3(1, 2, 3), Vector3(1, 0, 2)), Matrix3(1, 0, 2, 2, 0, 4, 3, 0, 6));
}

TEST(Matrix3, NormsAndExtremes) {
  EXPECT_EQ(norm(N3), 0.0);
  EXPECT_EQ(norm(Matrix3(1, -2, 0, 0, 0, 0, 3, 0, 0)), 3.0);
  EXPECT_EQ(max(-1.0 * I3), 0.0);
  EXPECT_EQ(sum(kCounting), 45.0);
  EXPECT_EQ(det(kCounting), 0.0);
}

TEST(Matrix3, InverseAndItsSingularityTests) {
  EXPECT_EQ(inv(I3), I3);
  Matrix3 a(2, 0, 0, 0, 4, 0, 1, 0, 1);
  Matrix3 product = a * inv(a);
  for (unsigned int i = 0; i < 3; ++i) {
    for (unsigned int j = 0; j < 3; ++j) {
      EXPECT_NEAR(product.at(i, j), I3.at(i, j), 1e-15);
    }
  }
  std::string trace = stderrOf([] { inv(N3); });
  EXPECT_NE(trace.find("EXCEPTION in Matrix3 inv(const Matrix3& m) :\n  division by zero.\n  det(A) is almost zero."),
            std::string::npos);
  // A determinant of exactly PICO passes the first test and fails in the division.
  trace = stderrOf([] { inv(Matrix3(1e-12, 0, 0, 0, 1, 0, 0, 0, 1)); });
  EXPECT_NE(trace.find("EXCEPTION in Matrix3 operator/(const Matrix3& m, double k) :\n  division by zero.\n  k is"),
            std::string::npos);
  testing::internal::CaptureStderr();
  EXPECT_THROW(I3 / 1e-12, ExceptionDivisionByZero);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(I3 / 2e-12, 5e11 * I3);
}

TEST(Matrix3, TwoIndexAccessAddsItsCallerLine) {
  Matrix3 m = kCounting;
  m.at(1, 2) = 0;
  EXPECT_EQ(m.row1, Vector3(4, 5, 0));
  std::string trace = stderrOf([&] { m.at(0, 3); });
  EXPECT_EQ(trace, kBanner + "EXCEPTION in double& Vector3::at(unsigned int i) :\n  i is out of range.\n"
                             "    * minimum expected value : 0.\n    * maximum expected value : 2.\n"
                             "    * actual value           : 3.\n\n"
                             "... called by double& Matrix3::at(unsigned int i, unsigned int j)\n");
  trace = stderrOf([&] { kCounting.at(3); });
  EXPECT_NE(trace.find("EXCEPTION in const Vector3& Matrix3::at(unsigned int i) const :\n  input index is out of"),
            std::string::npos);
}

}  // namespace
