#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/ExceptionInvalidMatrixSize.h"
#include "fdmath/ExceptionInvalidSize.h"
#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionOutOfRange.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/ExceptionStringStream.h"
#include "fdmath/ExceptionStringVector.h"
#include "fdmath/ExceptionTooLarge.h"
#include "fdmath/ExceptionUnequalMatrixSize.h"
#include "fdmath/ExceptionUnequalSize.h"
#include "fdmath/Matrix.h"
#include "fdmath/Matrix3.h"
#include "tests/fdmath/StderrCapture.h"

using fdmath_test::kBanner;
using fdmath_test::QuietTrace;
using fdmath_test::stderrOf;

namespace {

using UnequalVectors = ExceptionUnequalSize<Vector, Vector>;

Matrix matrixOfRows(std::vector<std::vector<double>> values) { return Matrix(values); }

std::string printed(const Matrix& m) {
  std::ostringstream os;
  os << m;
  return os.str();
}


TEST(MatrixConstruction, ShapesAndRowMajorFill) {
  const Vector six({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(Matrix(2, 3, six), matrixOfRows({{1, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(Matrix(2, six), matrixOfRows({{1, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(Matrix(2, 3, six).flatten(), six);
  EXPECT_EQ(Matrix(0, 5).ncols(), 0u);
  EXPECT_EQ(Matrix(3, 0).nrows(), 3u);
  // No rows: only the empty vector fits, and no division by the row count.
  EXPECT_EQ(Matrix(0, Vector()).nrows(), 0u);
  EXPECT_EQ(Matrix(Vector({1, 2, 3}), Vector({4, 5, 6}), false), matrixOfRows({{1, 4}, {2, 5}, {3, 6}}));
  EXPECT_EQ(Matrix(Vector(), false).nrows(), 0u);
  EXPECT_EQ(Matrix(Vector(), true).nrows(), 1u);
  EXPECT_EQ(printed(matrixOfRows({{1, 2}, {3, 4}})), "{ { 1, 2 },\n{ 3, 4 },\n }");
  EXPECT_EQ(printed(Matrix()), "{  }");
  EXPECT_EQ(Vector(matrixOfRows({{1}, {2}, {3}})), Vector({1, 2, 3}));
  EXPECT_EQ(Vector(matrixOfRows({{1, 2, 3, 4}})), Vector({1, 2, 3, 4}));
  EXPECT_EQ(Matrix3(matrixOfRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}})).getAsVector(), Vector({1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

using MatrixFailures = QuietTrace;

TEST_F(MatrixFailures, ConstructionChecks) {
  const Vector six({1, 2, 3, 4, 5, 6});
  EXPECT_THROW(Matrix(4, 2, six), ExceptionInvalidSize<Vector>);
  EXPECT_THROW(Matrix(4, six), ExceptionString);
  EXPECT_THROW(Matrix(0, six), ExceptionString);
  EXPECT_THROW(matrixOfRows({{1, 2}, {3, 4}, {5, 6, 7}}), ExceptionInvalidSize<std::vector<double>>);
  EXPECT_THROW(matrixOfRows({}), std::out_of_range);
  EXPECT_THROW(Matrix(Vector(), Vector(), true), UnequalVectors);
  EXPECT_THROW(Vector(matrixOfRows({{1, 2}, {3, 4}})), ExceptionStringStream);
  EXPECT_THROW(Matrix3(matrixOfRows({{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}})), ExceptionInvalidMatrixSize);
  EXPECT_THROW(Matrix3(std::vector<std::vector<double>>{{1, 2, 3}, {1, 2}, {1, 2, 3}}),
               ExceptionInvalidSize<std::vector<double>>);
}

TEST(MatrixConstruction, NRowsZeroReportNamesTheCount) {
  std::string trace = stderrOf([] { Matrix(0, Vector({1})); });
  EXPECT_EQ(trace, kBanner + "EXCEPTION in Matrix::Matrix( std::size_t nRows, const Vector &v ) :\n"
                             "  unexpected size of input v ({ 1 }).\n\n    (a multiple of input nRows (0) expected.)\n\n"
                             "... called by Matrix::Matrix( std::size_t nRows, const Vector &v )\n");
}

TEST(MatrixConstruction, VectorFromSquareMatrixReport) {
  std::string trace = stderrOf([] { Vector(matrixOfRows({{1, 2}, {3, 4}})); });
  EXPECT_EQ(trace, kBanner + "EXCEPTION in Vector::Vector( const Matrix &m ) :\n"
                             "  either m.nrows() or m.ncols() shall be 1, but instead\n    * m.nrows() : 2.\n"
                             "    * m.ncols() : 2.\n    * m :{ { 1, 2 },\n{ 3, 4 },\n }.\n\n"
                             "... called by Vector::Vector( const Matrix &m )\n");
}

TEST(MatrixAccess, SelectionByIndicesMasksAndBlocks) {
  const Matrix m = matrixOfRows({{1, 2}, {3, 4}, {5, 6}});
  EXPECT_EQ(m.getRow(std::vector<std::size_t>{2, 0, 2}), matrixOfRows({{5, 6}, {1, 2}, {5, 6}}));
  EXPECT_EQ(m.getRow(std::vector<std::size_t>{}).nrows(), 0u);
  EXPECT_EQ(m.getCol(std::vector<std::size_t>{}).nrows(), 3u);
  EXPECT_EQ(m.getCol(std::vector<std::size_t>{1}), matrixOfRows({{2}, {4}, {6}}));
  EXPECT_EQ(m.get0(1, 1, 0, 1), matrixOfRows({{3, 4}}));
  EXPECT_EQ(m.get0({true, false, true}, {false, true}), matrixOfRows({{2}, {6}}));
  EXPECT_EQ(m.take(-2), matrixOfRows({{3, 4}, {5, 6}}));
  Matrix w = m;
  w.setRow({false, true, true}, matrixOfRows({{7, 8}, {9, 10}}));
  EXPECT_EQ(w, matrixOfRows({{1, 2}, {7, 8}, {9, 10}}));
  w.set({true, false, false}, {false, true}, matrixOfRows({{0}}));
  EXPECT_EQ(w.getRow(0), Vector({1, 0}));
  w.setCol(0, Vector({0, 0, 0}));
  EXPECT_EQ(w.getCol(0), Vector({0, 0, 0}));
  EXPECT_EQ(transpose(matrixOfRows({{1, 2, 3}, {4, 5, 6}})), matrixOfRows({{1, 4}, {2, 5}, {3, 6}}));
  EXPECT_EQ(transpose(Matrix(3, 0)).nrows(), 0u);
}

TEST_F(MatrixFailures, AccessChecksLeaveTheMatrixUnchanged) {
  Matrix m = matrixOfRows({{1, 2}, {3, 4}, {5, 6}});
  const Matrix before = m;
  EXPECT_THROW(m.getRow(3), ExceptionOutOfRange<unsigned long>);
  EXPECT_THROW(m.at(0, 2), ExceptionOutOfRange<unsigned long>);
  EXPECT_THROW(Matrix().getCol(0), ExceptionOutOfRange<unsigned long>);
  EXPECT_THROW(m.setRow(0, Vector({1, 2, 3})), UnequalVectors);
  EXPECT_THROW(m.setCol(1, Vector({1, 2})), ExceptionInvalidSize<Vector>);
  EXPECT_THROW(m.get0(2, 1, 0, 0), ExceptionString);
  EXPECT_THROW(m.get0({true, false}, {true, true}), ExceptionInvalidValue<unsigned long>);
  EXPECT_THROW(m.setRow({false, true, true}, matrixOfRows({{1, 1}})), ExceptionInvalidValue<unsigned long>);
  EXPECT_THROW(m.take(4), ExceptionOutOfRange<int>);
  EXPECT_THROW(Matrix(3, 0).getRow(std::vector<std::size_t>{0}), ExceptionString);
  EXPECT_EQ(m, before);
}

TEST(MatrixAccess, EmptyMatrixColumnReportShowsWrappedMaximum) {
  std::string trace = stderrOf([] { Matrix().getCol(0); });
  EXPECT_NE(trace.find("    * maximum expected value : 18446744073709551615.\n"), std::string::npos);
  EXPECT_NE(trace.find("... called by Vector Matrix::getCol( std::size_t iCol ) const\n"), std::string::npos);
}

TEST(MatrixArithmetic, KnownResults) {
  const Matrix a = matrixOfRows({{1, 2}, {3, 4}});
  EXPECT_EQ(a + matrixOfRows({{10, 20}, {30, 40}}), matrixOfRows({{11, 22}, {33, 44}}));
  EXPECT_EQ(matrixOfRows({{1, 2, 3}, {4, 5, 6}}) * matrixOfRows({{7, 8}, {9, 10}, {11, 12}}), matrixOfRows({{58, 64}, {139, 154}}));
  EXPECT_EQ(a * Vector({1, 1}), Vector({3, 7}));
  EXPECT_EQ(Matrix() * Vector(), Vector());
  EXPECT_EQ(a / -2.0, matrixOfRows({{-0.5, -1}, {-1.5, -2}}));
  EXPECT_EQ(outer(Vector({1, 2}), Vector({3, 4, 5})), matrixOfRows({{3, 4, 5}, {6, 8, 10}}));
  EXPECT_EQ(diag(Vector({1, 2})), matrixOfRows({{1, 0}, {0, 2}}));
  EXPECT_EQ(diag(a), Vector({1, 4}));
  EXPECT_EQ(a.max(), 4.0);
  EXPECT_EQ(matrixOfRows({{1, 5}, {7, -2}}).minLine(), Vector({1, -2}));
  EXPECT_EQ(a.Total(0), Vector({3, 7}));
  EXPECT_EQ(a.Total(1), Vector({4, 6}));
  EXPECT_EQ(matrixOfRows({{0, -0.0}, {0, 3}}).any(1), std::vector<bool>({false, true}));
  EXPECT_EQ(normalise(matrixOfRows({{3, 4}, {0, 2}}), 0), matrixOfRows({{0.6, 0.8}, {0, 1}}));
  Matrix byColumn = normalise(matrixOfRows({{3, 4}, {0, 2}}), 1);
  EXPECT_NEAR(byColumn.at(0, 1), 0.894427, 1e-6);
  EXPECT_EQ(normalise(Matrix(3, 0), 1).nrows(), 0u);
  Matrix r = a;
  r.resize(3, 1, 9);
  EXPECT_EQ(r, matrixOfRows({{1}, {3}, {9}}));
  Matrix grow = a;
  grow.appendRow(Vector());
  grow.appendCol(Vector({5, 6, 7}));
  EXPECT_EQ(grow, matrixOfRows({{1, 2, 5}, {3, 4, 6}, {0, 0, 7}}));
  Matrix column;
  column.appendCol(Vector({5, 6}));
  EXPECT_EQ(column, matrixOfRows({{5}, {6}}));
  Matrix withNaN = matrixOfRows({{std::nan("")}});
  EXPECT_NE(withNaN, withNaN);
}

TEST_F(MatrixFailures, ArithmeticChecks) {
  Matrix a = matrixOfRows({{1, 2}, {3, 4}});
  EXPECT_THROW(a -= matrixOfRows({{1, 2, 3}, {4, 5, 6}}), ExceptionUnequalMatrixSize);
  EXPECT_EQ(a, matrixOfRows({{1, 2}, {3, 4}}));
  EXPECT_THROW(Matrix() + Matrix(1, 0), ExceptionUnequalMatrixSize);
  EXPECT_THROW(a / 1e-12, ExceptionDivisionByZero);
  EXPECT_THROW(a * Vector({1, 1, 1}), ExceptionStringVector);
  EXPECT_THROW(matrixOfRows({{1, 2, 3}, {4, 5, 6}}) * matrixOfRows({{1, 2, 3}, {4, 5, 6}}), ExceptionStringVector);
  EXPECT_THROW(diag(matrixOfRows({{1, 2, 3}, {4, 5, 6}})), UnequalVectors);
  EXPECT_THROW(Matrix().max(), ExceptionString);
  EXPECT_THROW(a.Total(2), ExceptionTooLarge<unsigned long>);
  EXPECT_THROW(a.appendRow(Vector({5})), ExceptionString);
  EXPECT_THROW(a.appendCol(Vector({5, 6, 7})), ExceptionString);
  Matrix zeroRow = matrixOfRows({{3, 4}, {0, 0}});
  EXPECT_THROW(zeroRow.normalise(0), ExceptionDivisionByZero);
  EXPECT_EQ(zeroRow, matrixOfRows({{3, 4}, {0, 0}}));
}

TEST(MatrixArithmetic, UnequalSizeReportShowsBothMatrices) {
  std::string trace = stderrOf([] { matrixOfRows({{1, 2}}) + matrixOfRows({{1}}); });
  EXPECT_EQ(trace, kBanner + "EXCEPTION in Matrix operator+( const Matrix &a1, const Matrix &a2 ) :\n"
                             "  the following two Matrix objects have different size, but equal size is expected.\n"
                             "    * a1.nrows() : 1.\n    * a2.nrows() : 1.\n    * a1.ncols() : 2.\n"
                             "    * a2.ncols() : 1.\n\n    * a1 : { { 1, 2 },\n }.\n    * a2 : { { 1 },\n }.\n\n"
                             "... called by Matrix operator+( const Matrix &a1, const Matrix &a2 )\n");
}

}  // namespace

namespace {

// A row resized through the reference that at(i) hands out makes the matrix
// ragged; operations that reach a column of every row refuse it.
TEST_F(MatrixFailures, RaggedMatrixIsRefusedNotOverrun) {
  Matrix ragged = matrixOfRows({{1, 2}, {3, 4}});
  ragged.at(1).resize(1, 0.0);
  EXPECT_THROW(transpose(ragged), ExceptionString);
  EXPECT_THROW(ragged * matrixOfRows({{1}, {1}}), ExceptionString);
  EXPECT_THROW(ragged.getCol(1), ExceptionString);
  EXPECT_THROW(ragged.at(1, 1), ExceptionOutOfRange<unsigned long>);
  EXPECT_THROW(ragged.rank(), ExceptionString);
  EXPECT_THROW(ragged.det(), ExceptionString);
  EXPECT_THROW(diag(ragged), ExceptionString);
}

}  // namespace

namespace {

TEST(MatrixConstruction, InvalidMatrixSizeReportStartsTheMatrixOnItsOwnLine) {
  std::string trace = stderrOf([] { Matrix3 converted{Matrix()}; });
  EXPECT_EQ(trace, kBanner + "EXCEPTION in Matrix3::Matrix3(const Matrix& m) :\n"
                             "  unexpected size of Matrix variable m.\n    * expected number of rows : 3.\n"
                             "    * expected number of cols : 3.\n    * actual number of rows   : 0.\n"
                             "    * actual number of cols   : 0.\n    * m : \n{  }.\n\n");
  EXPECT_EQ(printed(Matrix(Vector(), true)), "{ {  },\n }");
}

}  // namespace
