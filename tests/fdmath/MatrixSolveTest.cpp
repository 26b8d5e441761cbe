#include <gtest/gtest.h>

#include "fdmath/ExceptionInvalidSize.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/ExceptionStringVector.h"
#include "fdmath/LU.h"
#include "fdmath/Matrix.h"
#include "tests/fdmath/StderrCapture.h"

using fdmath_test::kBanner;
using fdmath_test::stderrOf;

namespace {

Matrix rows(std::vector<std::vector<double>> values) { return Matrix(values); }

void expectNear(const Matrix& actual, const Matrix& expected) {
  ASSERT_EQ(actual.nrows(), expected.nrows());
  ASSERT_EQ(actual.ncols(), expected.ncols());
  for (std::size_t i = 0; i < actual.nrows(); ++i) {
    for (std::size_t j = 0; j < actual.ncols(); ++j) {
      EXPECT_NEAR(actual.at(i, j), expected.at(i, j), 1e-12) << "element " << i << ", " << j;
    }
  }
}

struct DecompositionCase {
  const char* name;
  std::vector<std::vector<double>> a;
  double det;
};

class LUDeterminant : public testing::TestWithParam<DecompositionCase> {};

TEST_P(LUDeterminant, MatchesKnownValue) {
  LU lu(rows(GetParam().a));
  EXPECT_DOUBLE_EQ(lu.det(), GetParam().det);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LUDeterminant,
    testing::Values(DecompositionCase{"OneExchange", {{1, 2}, {3, 4}}, -2},
                    DecompositionCase{"EqualScaledPivotsKeepOrder", {{2, 1}, {4, 3}}, 2},
                    DecompositionCase{"Permutation", {{0, 1}, {1, 0}}, -1},
                    DecompositionCase{"ZeroSecondPivot", {{1, 1}, {2, 2}}, 0},
                    DecompositionCase{"NegligibleRow", {{5, 0}, {0, 4e-12}}, 0},
                    DecompositionCase{"SmallButKeptRow", {{5, 0}, {0, 6e-12}}, 3e-11},
                    DecompositionCase{"SmallLeadingElement", {{1e-13, 1}, {1, 1}}, 1e-13 - 1},
                    DecompositionCase{"OneByOne", {{3}}, 3}),
    [](const testing::TestParamInfo<DecompositionCase>& param) { return std::string(param.param.name); });

TEST(LUSolve, SolvesAndInverts) {
  LU lu(rows({{1, 2}, {3, 4}}));
  const Vector x = lu.solve(Vector({5, 11}));
  EXPECT_NEAR(x.at(0), 1, 1e-15);
  EXPECT_NEAR(x.at(1), 2, 1e-15);
  expectNear(lu.inverse(), rows({{-2, 1}, {1.5, -0.5}}));
  expectNear(lu.solve(rows({{5, 1}, {11, 3}})), rows({{1, 1}, {2, 0}}));
  LU single(rows({{3}}));
  EXPECT_EQ(single.solve(Vector({6})), Vector({2}));
  EXPECT_EQ(LU(Matrix()).det(), 0.0);
}

TEST(LUSolve, FailuresNameTheSolver) {
  std::string trace = stderrOf([] { LU(rows({{1, 1}, {2, 2}})).solve(Vector({1, 1})); });
  EXPECT_EQ(trace, kBanner + "EXCEPTION in Vector LU::solve( const Vector &b ) :\n"
                             "  matrix A in A.x = b is singular.\n\n");
  testing::internal::CaptureStderr();
  EXPECT_THROW(LU(rows({{1, 2, 3}, {4, 5, 6}})), ExceptionString);
  // The size check comes before the singularity check.
  EXPECT_THROW(LU(rows({{1, 1}, {2, 2}})).solve(Vector({1, 2, 3})), ExceptionInvalidSize<Vector>);
  EXPECT_THROW(LU(rows({{1, 2}, {3, 4}})).solve(rows({{1}})), ExceptionString);
  testing::internal::GetCapturedStderr();
}

TEST(MatrixInverse, InverseDeterminantAndRank) {
  Matrix a = rows({{1, 2}, {3, 4}});
  expectNear(inv(a), rows({{-2, 1}, {1.5, -0.5}}));
  a.inv();
  expectNear(a, rows({{-2, 1}, {1.5, -0.5}}));
  EXPECT_DOUBLE_EQ(rows({{1, 2}, {3, 4}}).det(), -2);
  EXPECT_EQ(rows({{1, 1}, {2, 2}}).det(), 0.0);
  EXPECT_EQ(Matrix().det(), 0.0);

  EXPECT_EQ(rows({{1, 2}, {2, 4}}).rank(), 1u);
  EXPECT_EQ(rows({{1, 2}, {3, 4}}).rank(), 2u);
  EXPECT_EQ(rows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}).rank(), 2u);
  EXPECT_EQ(Matrix(3, 3).rank(), 0u);
  EXPECT_EQ(Matrix(3, 0).rank(), 0u);
  EXPECT_EQ(rows({{1e-17, 0}, {0, 1}}).rank(), 1u);
  EXPECT_EQ(rows({{1, 0, 2}, {0, 1, 3}}).rank(), 2u);
}

TEST(MatrixInverse, SingularInverseTraceNamesDecompositionThenCallers) {
  std::string trace = stderrOf([] { pseudoinv(rows({{1, 2}, {2, 4}, {3, 6}})); });
  EXPECT_EQ(trace, kBanner + "EXCEPTION in Matrix LU::inverse() :\n  matrix is singular.\n\n"
                             "... called by Matrix inv( const Matrix &a )\n"
                             "... called by Matrix pseudoinv( const Matrix &a )\n");
  Matrix singular = rows({{1, 1}, {2, 2}});
  trace = stderrOf([&] { singular.inv(); });
  EXPECT_EQ(trace, kBanner + "EXCEPTION in Matrix LU::inverse() :\n  matrix is singular.\n\n"
                             "... called by Matrix& Matrix::inv()\n");
  EXPECT_EQ(singular, rows({{1, 1}, {2, 2}}));
  testing::internal::CaptureStderr();
  EXPECT_THROW(inv(rows({{1, 2, 3}, {4, 5, 6}})), ExceptionString);
  EXPECT_THROW(inv(Matrix()), ExceptionString);
  EXPECT_THROW(Matrix(2, 0).pseudoinv(), ExceptionStringVector);
  testing::internal::GetCapturedStderr();
}

TEST(MatrixInverse, PseudoInverseOfTallWideAndSquare) {
  expectNear(pseudoinv(rows({{1}, {2}})), rows({{0.2, 0.4}}));
  expectNear(pseudoinv(rows({{1, 2}})), rows({{0.2}, {0.4}}));
  expectNear(pseudoinv(rows({{1, 2}, {3, 4}})), rows({{-2, 1}, {1.5, -0.5}}));
  Matrix tall = rows({{1, 0}, {0, 1}, {0, 0}});
  tall.pseudoinv();
  expectNear(tall, rows({{1, 0, 0}, {0, 1, 0}}));
}

}  // namespace
