// The null space runs against the singular value decomposition back end of the
// orbit interface. This program links a scripted double in its place
// (qent_double_fdmath_optwrap), so the steps after the decomposition can be
// checked on small known cases.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/Matrix.h"
#include "tests/fdmath/ScriptedSvd.h"
#include "tests/fdmath/StderrCapture.h"

namespace {

using fdmath_test::Rows;
using fdmath_test::scriptedSvd;
using fdmath_test::stderrOf;

Matrix rows(Rows values) { return Matrix(values); }

TEST(Nullspace, SpreadsTheBasisOverNonNullColumns) {
  const double h = 1.0 / std::sqrt(2.0);
  Rows seen;
  scriptedSvd = [&](const Rows& A, std::vector<double>& S, Rows&, Rows& V) {
    seen = A;
    S = {std::sqrt(2.0)};
    V = {{h, h}, {h, -h}};
  };
  // Column 1 and row 1 are null, so the decomposition sees the 1 x 2 part (1, 1).
  const Matrix basis = nullspace(rows({{1, 0, 1}, {0, 0, 0}}));
  EXPECT_EQ(seen, Rows({{1, 1}}));
  ASSERT_EQ(basis.nrows(), 3u);
  ASSERT_EQ(basis.ncols(), 1u);
  EXPECT_DOUBLE_EQ(basis.at(0, 0), h);
  EXPECT_EQ(basis.at(1, 0), 0.0);
  EXPECT_DOUBLE_EQ(basis.at(2, 0), -h);
}

TEST(Nullspace, RefusesTallNonNullPartBeforeDecomposing) {
  bool called = false;
  scriptedSvd = [&](const Rows&, std::vector<double>&, Rows&, Rows&) { called = true; };
  std::string message;
  stderrOf([&] {
    try {
      nullspace(rows({{1, 0}, {0, 1}, {1, 1}}));
    } catch (const ExceptionString& e) {
      message = e.what();
    }
  });
  EXPECT_FALSE(called);
  EXPECT_EQ(message, "input matrix \"a\" has more non-null rows (3) than columns (2)");
}

TEST(Nullspace, BackEndFailureAndEmptyBasis) {
  scriptedSvd = [](const Rows&, std::vector<double>&, Rows&, Rows&) {
    throw std::runtime_error("Unimplemented function");
  };
  std::string message;
  std::string trace = stderrOf([&] {
    try {
      nullspace(rows({{1, 1}, {0, 0}}));
    } catch (const ExceptionString& e) {
      message = e.what();
    }
  });
  EXPECT_EQ(message, "std::exception thrown: Unimplemented function");
  EXPECT_NE(trace.find("EXCEPTION in Matrix nullspace( const Matrix &a ) :\n"), std::string::npos);

  scriptedSvd = [](const Rows&, std::vector<double>& S, Rows&, Rows& V) {
    S = {1};
    V = {{1}};
  };
  testing::internal::CaptureStderr();
  EXPECT_THROW(nullspace(rows({{1, 0, 0}})), ExceptionInvalidValue<unsigned long>);
  testing::internal::GetCapturedStderr();
}

std::string failureOf(const Rows& v, const Matrix& a) {
  scriptedSvd = [v](const Rows&, std::vector<double>& S, Rows&, Rows& V) {
    S = {1};
    V = v;
  };
  std::string message;
  stderrOf([&] {
    try {
      nullspace(a);
    } catch (const ExceptionString& e) {
      message = e.what();
    }
  });
  return message;
}

// Columns are checked in order: each for unit length, then against the later ones.
TEST(Nullspace, VerifiesTheBasis) {
  EXPECT_EQ(failureOf({{1, 0, 0}, {0, 1, 0}, {0, 0.9, 0.1}}, rows({{1, 1, 1}})),
            "output nullspace vectors { 0, 1, 0 } and { 0, 0.9, 0.1 } are not perpendicular");
  EXPECT_EQ(failureOf({{1, 0}, {0, 2}}, rows({{1, 1}})), "output nullspace vector { 0, 2 } is not unitary");
}

}  // namespace
