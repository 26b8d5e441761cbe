/*
 * Solves polynomials of degree one to four and diagonalises symmetric 3 x 3 matrices, then
 * compares the results with hand-checked answers. Roots are compared by position, so the order a
 * solver returns them in is part of what is tested. Where the order does not matter, the roots are
 * put back into the polynomial instead. Eigenvalues are expected in descending order, with their
 * eigenvectors as the columns of a matrix of determinant +1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/SymmetricMatrix3Diagonalization.h"
#include "fdmath/calculus.h"
#include "tests/fdmath/StderrCapture.h"

using fdmath_test::QuietTrace;
using fdmath_test::stderrOf;

namespace {

using Complex = std::complex<double>;
using Roots = std::vector<Complex>;

// The size is asserted first so that the loop cannot index past the end of expected. The assertion
// leaves only this helper, not the calling test.
void expectRoots(const Roots& actual, const Roots& expected, double tolerance = 1e-9) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].real(), expected[i].real(), tolerance) << "root " << i;
    EXPECT_NEAR(actual[i].imag(), expected[i].imag(), tolerance) << "root " << i;
  }
}

// Half the square root of 3: the complex cube roots of 1 are -0.5 + i kH and -0.5 - i kH.
const double kH = 0.8660254037844386;

// Coefficients run from the highest power down, unlike the cubic and quartic solvers, which take
// the constant first. For x^2 - 3x + 2 the discriminant is 1, giving (3 + 1) / 2 = 2 and then (3 -
// 1) / 2 = 1. A double root is listed twice, and a leading coefficient that is zero or negligible
// leaves the single linear root.
TEST(QuadraticSolve, KnownRoots) {
  EXPECT_EQ(math::quadraticSolve(1, -3, 2), std::vector<double>({2, 1}));
  EXPECT_EQ(math::quadraticSolve(1, 2, 1), std::vector<double>({-1, -1}));
  EXPECT_EQ(math::quadraticSolve(0, 2, -4), std::vector<double>({2}));
  EXPECT_EQ(math::quadraticSolve(1e-17, 1, 1), std::vector<double>({-1}));
}

// x^2 + 1 has discriminant 0 - 4 = -4, the value quoted in the message. The cubic solver refuses a
// negligible leading coefficient instead of dropping to a quadratic, and the quartic solver
// refuses a bare constant, which has no unknown to solve for.
TEST(QuadraticSolve, FailuresCarryTheSolverLine) {
  std::string message;
  std::string trace = stderrOf([&] {
    try {
      math::quadraticSolve(1, 0, 1);
    } catch (const ExceptionInvalidValue<double>& e) {
      message = e.what();
    }
  });
  EXPECT_EQ(message, "Invalid value '-4' in 'Discriminant should be superior to'");
  EXPECT_NE(trace.find("... called by std::vector<double> math::quadraticSolve( double a, double b, double c )\n"),
            std::string::npos);
  testing::internal::CaptureStderr();
  EXPECT_THROW(math::quadraticSolve(0, 0, 5), ExceptionDivisionByZero);
  EXPECT_THROW(math::solve3rdDegreePolynomial(1, 1, 1, 1e-17), ExceptionDivisionByZero);
  EXPECT_THROW(math::solve4thDegreePolynomial(5, 0, 0, 0, 0), ExceptionString);
  testing::internal::GetCapturedStderr();
}

// The real root comes first, then the conjugate pair with the positive imaginary part ahead. The
// last case is (x - 2)^3 = x^3 - 6x^2 + 12x - 8, whose triple root must appear three times.
TEST(CubicSolve, KnownRootsAndOrder) {
  expectRoots(math::solve3rdDegreePolynomial(-1, 0, 0, 1), {{1, 0}, {-0.5, kH}, {-0.5, -kH}});
  expectRoots(math::solve3rdDegreePolynomial(1, 0, 0, 1), {{-1, 0}, {0.5, kH}, {0.5, -kH}});
  expectRoots(math::solve3rdDegreePolynomial(-8, 12, -6, 1), {{2, 0}, {2, 0}, {2, 0}});
}

// The expected roots stand in the solver's own order, which is not sorted: (x - 1)(x - 2)(x - 3)(x
// - 4) comes back as 2, 1, 4, 3. The five coefficients must all be given, zeros included, since
// the test indexes them unchecked.
struct QuarticCase {
  const char* name;
  std::vector<double> coefficients;  // A0 .. A4
  Roots expected;
};

class QuarticSolve : public testing::TestWithParam<QuarticCase> {};

TEST_P(QuarticSolve, GivesTheRootsInOrder) {
  const std::vector<double>& c = GetParam().coefficients;
  expectRoots(math::solve4thDegreePolynomial(c[0], c[1], c[2], c[3], c[4]), GetParam().expected);
}

// Zero leading coefficients lower the degree step by step. Unlike quadraticSolve, the quartic
// solver returns complex roots for 1 + x^2. ShiftedUnitRoots is (x - 1)^4 - 1, so its roots are
// those of x^4 - 1 moved by one, in the same order.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuarticSolve,
    testing::Values(QuarticCase{"FourRealRoots", {24, -50, 35, -10, 1}, {{2, 0}, {1, 0}, {4, 0}, {3, 0}}},
                    QuarticCase{"Biquadratic", {4, 0, -5, 0, 1}, {{-1, 0}, {-2, 0}, {2, 0}, {1, 0}}},
                    QuarticCase{"FallsBackToCubic", {-1, 0, 0, 1, 0}, {{1, 0}, {-0.5, kH}, {-0.5, -kH}}},
                    QuarticCase{"Quadratic", {2, -3, 1, 0, 0}, {{2, 0}, {1, 0}}},
                    QuarticCase{"ComplexQuadratic", {1, 0, 1, 0, 0}, {{0, 1}, {0, -1}}},
                    QuarticCase{"Linear", {5, 3, 0, 0, 0}, {{-5.0 / 3.0, 0}}},
                    // The resolvent's W vanishes here: solved as a quadratic in X^2.
                    QuarticCase{"UnitRootsWithVanishingW", {-1, 0, 0, 0, 1}, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}},
                    QuarticCase{"ShiftedUnitRoots", {0, -4, 6, -4, 1}, {{2, 0}, {0, 0}, {1, 1}, {1, -1}}},
                    QuarticCase{"AllZero", {0, 0, 0, 0, 1}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}}),
    [](const testing::TestParamInfo<QuarticCase>& param) { return std::string(param.param.name); });

// Putting the roots back into x^4 + c avoids fixing their order. The bound grows with c because
// the terms that cancel do: for c = 81 it is 8.1e-8.
TEST(QuarticSolve, RootsSatisfyThePolynomialWhereTheResolventDegenerates) {
  for (double c : {-1.0, -16.0, 81.0, 2.0}) {
    for (const Complex& x : math::solve4thDegreePolynomial(c, 0, 0, 0, 1)) {
      EXPECT_TRUE(std::isfinite(x.real()) && std::isfinite(x.imag()));
      EXPECT_LT(std::abs(x * x * x * x + c), 1e-9 * std::max(1.0, std::fabs(c)));
    }
  }
}

void expectMatricesNear(const Matrix3& actual, const Matrix3& expected) {
  for (unsigned int i = 0; i < 3; ++i) {
    for (unsigned int j = 0; j < 3; ++j) {
      EXPECT_NEAR(actual.at(i, j), expected.at(i, j), 1e-9) << i << ", " << j;
    }
  }
}

// An eigenvector is only defined up to sign, and a repeated eigenvalue leaves a whole plane to
// choose from, so these cases pin the choice made. The -1 entries give both matrices determinant
// +1; with plain unit vectors in the first one it would be -1.
TEST(SymmetricEigen, DiagonalAndRepeatedCases) {
  auto [equal, identity] = SymmetricMatrix3Diagonalization(2.0 * I3);
  EXPECT_EQ(equal, Vector3(2, 2, 2));
  EXPECT_EQ(identity, I3);

  auto [values, vectors] = SymmetricMatrix3Diagonalization(Matrix3(1, 0, 0, 0, 2, 0, 0, 0, 3));
  EXPECT_NEAR(values.x, 3, 1e-9);
  EXPECT_NEAR(values.y, 2, 1e-9);
  EXPECT_NEAR(values.z, 1, 1e-9);
  expectMatricesNear(vectors, Matrix3(0, 0, 1, 0, -1, 0, 1, 0, 0));

  auto [pair, pairVectors] = SymmetricMatrix3Diagonalization(Matrix3(2, 0, 0, 0, 1, 0, 0, 0, 1));
  EXPECT_NEAR(pair.x, 2, 1e-9);
  expectMatricesNear(pairVectors, Matrix3(1, 0, 0, 0, 0, -1, 0, 1, 0));
}

// Flipping the sign of a column leaves V D V^T unchanged, so the reconstruction cannot notice it.
// The determinant check catches an odd number of flips.
TEST(SymmetricEigen, GeneralMatrixDecomposes) {
  const Matrix3 a(4, 1, 2, 1, 3, 0, 2, 0, 5);
  auto [values, vectors] = SymmetricMatrix3Diagonalization(a);
  EXPECT_GT(values.x, values.y);
  EXPECT_GT(values.y, values.z);
  const Matrix3 diagonal(values.x, 0, 0, 0, values.y, 0, 0, 0, values.z);
  expectMatricesNear(vectors * diagonal * transpose(vectors), a);
  EXPECT_NEAR(det(vectors), 1.0, 1e-9);
}

}  // namespace
