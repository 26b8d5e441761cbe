#include <cmath>
#include <string>

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/ExceptionStringVector.h"
#include "fdmath/ExceptionTooLarge.h"
#include "fdmath/ExceptionUnequalMatrixSize.h"
#include "fdmath/ExceptionUnequalSize.h"
#include "fdmath/MathConstants.h"
#include "fdmath/Matrix.h"
#include "fdmath/StreamText.h"

namespace {

void checkScalarDivisor(double k, const char* sCaller) {
  if (!(std::fabs(k) > PICO)) {
    throw ExceptionDivisionByZero(sCaller, "k", PICO, k, "");
  }
}

void checkSameShape(const Matrix& a1, const Matrix& a2, const char* sCaller) {
  if (a1.nrows() != a2.nrows() || a1.ncols() != a2.ncols()) {
    throw ExceptionUnequalMatrixSize(sCaller, "a1", a1, "a2", a2, "");
  }
}

void checkDimension(std::size_t iDim, const char* note, const char* sCaller) {
  if (iDim >= 2) {
    throw ExceptionTooLarge<unsigned long>(sCaller, "input iDim", 1, iDim, note);
  }
}

void checkHasRows(const Matrix& a, const char* sCaller) {
  if (a.nrows() == 0) {
    throw ExceptionString(sCaller, "matrix has no elements", "");
  }
}

// The matrix built row by row from the rows of a.
template <class RowOperation>
Matrix rowWise(const Matrix& a, RowOperation operation) {
  Matrix result(a.nrows(), a.ncols());
  for (std::size_t i = 0; i < a.nrows(); ++i) {
    result.setRow(i, operation(i));
  }
  return result;
}

}  // namespace

Matrix operator+(const Matrix& a1, const Matrix& a2) {
  static const char* const sCaller = "Matrix operator+( const Matrix &a1, const Matrix &a2 )";
  return withCallerChain(sCaller, [&] {
    checkSameShape(a1, a2, sCaller);
    return rowWise(a1, [&](std::size_t i) { return a1[i] + a2[i]; });
  });
}

Matrix operator-(const Matrix& a1, const Matrix& a2) {
  static const char* const sCaller = "Matrix operator-( const Matrix &a1, const Matrix &a2 )";
  return withCallerChain(sCaller, [&] {
    checkSameShape(a1, a2, sCaller);
    return rowWise(a1, [&](std::size_t i) { return a1[i] - a2[i]; });
  });
}

Matrix operator*(double k, const Matrix& a) {
  return withCallerChain("Matrix operator*( double k, const Matrix &a )",
                         [&] { return rowWise(a, [&](std::size_t i) { return k * a[i]; }); });
}

Matrix operator*(const Matrix& a, double k) {
  return withCallerChain("Matrix operator*( const Matrix &a, double k )", [&] { return k * a; });
}

Matrix operator/(const Matrix& a, double k) {
  static const char* const sCaller = "Matrix operator/( const Matrix &a, double k )";
  return withCallerChain(sCaller, [&] {
    checkScalarDivisor(k, sCaller);
    return rowWise(a, [&](std::size_t i) { return a[i] / k; });
  });
}

Matrix& Matrix::operator+=(const Matrix& matrix) {
  return withCallerChain("Matrix& Matrix::operator+=( const Matrix &matrix )",
                         [&]() -> Matrix& { return *this = *this + matrix; });
}

Matrix& Matrix::operator-=(const Matrix& matrix) {
  return withCallerChain("Matrix& Matrix::operator-=( const Matrix &matrix )",
                         [&]() -> Matrix& { return *this = *this - matrix; });
}

Matrix& Matrix::operator*=(double k) {
  return withCallerChain("Matrix& Matrix::operator*=( double k )", [&]() -> Matrix& { return *this = k * *this; });
}

Matrix& Matrix::operator/=(double k) {
  static const char* const sCaller = "Matrix& Matrix::operator/=( double k )";
  return withCallerChain(sCaller, [&]() -> Matrix& {
    checkScalarDivisor(k, sCaller);
    return *this = *this / k;
  });
}

Matrix& Matrix::abs() {
  for (Vector& r : _a) {
    r.abs();
  }
  return *this;
}

Matrix Matrix::alongDim(std::size_t iDim, const char* note, const char* sCaller) const {
  checkDimension(iDim, note, sCaller);
  return iDim == 1 ? ::transpose(*this) : *this;
}

Matrix& Matrix::normalise(std::size_t iDim) {
  static const char* const sCaller = "Matrix& Matrix::normalise( std::size_t iDim )";
  return withCallerChain(sCaller, [&]() -> Matrix& {
    Matrix copy = alongDim(iDim, "allowed values are: 0 to normalise along rows, 1 along cols", sCaller);
    for (Vector& r : copy._a) {
      r.normalise();
    }
    if (iDim == 1) {
      copy.transpose();
    }
    return *this = copy;
  });
}

Vector Matrix::Total(std::size_t iDim) const {
  const Matrix copy = alongDim(iDim, "allowed values are: 0 to operate along rows, 1 along cols",
                               "Vector Matrix::Total( std::size_t iDim ) const");
  Vector sums;
  for (const Vector& r : copy._a) {
    sums.push_back(r.sum());
  }
  return sums;
}

std::vector<bool> Matrix::any(std::size_t iDim) const {
  const Matrix copy = alongDim(iDim, "allowed values are: 0 to operate along rows, 1 along cols",
                               "std::vector<bool> Matrix::any( std::size_t iDim ) const");
  std::vector<bool> mask;
  for (const Vector& r : copy._a) {
    mask.push_back(r.any());
  }
  return mask;
}

void Matrix::resize(std::size_t p, std::size_t q, double x) {
  _a.resize(p, Vector(ncols(), x));
  for (Vector& r : _a) {
    r.resize(q, x);
  }
}

void Matrix::appendRow(const Vector& vRow) {
  if (_a.empty()) {
    _a.push_back(vRow);
  } else if (vRow.size() == ncols()) {
    _a.push_back(vRow);
  } else if (vRow.size() == 0) {
    _a.push_back(Vector(ncols(), 0.0));
  } else {
    throw ExceptionString("void Matrix::appendRow( const Vector &vRow )",
                          "input \"vRow\" (" + streamText(vRow) +
                              ") has a size incompatible with the number of columns in this Matrix (" +
                              std::to_string(ncols()) + ")",
                          "");
  }
}

void Matrix::appendCol(const Vector& vCol) {
  if (vCol.size() == nrows()) {
    for (std::size_t i = 0; i < nrows(); ++i) {
      _a[i].push_back(vCol[i]);
    }
  } else if (vCol.size() == 0) {
    for (Vector& r : _a) {
      r.push_back(0.0);
    }
  } else if (_a.empty()) {
    for (std::size_t i = 0; i < vCol.size(); ++i) {
      _a.push_back(Vector(vCol[i]));
    }
  } else {
    throw ExceptionString("void Matrix::appendCol( const Vector &vCol )",
                          "input \"vCol\" (" + streamText(vCol) +
                              ") has a size incompatible with the number of rows in this Matrix (" +
                              std::to_string(nrows()) + ")",
                          "");
  }
}

bool Matrix::operator==(const Matrix& other) const { return _a == other._a; }

bool Matrix::operator!=(const Matrix& other) const { return !(*this == other); }

double Matrix::max() const {
  checkHasRows(*this, "double Matrix::max() const");
  double result = _a[0].max();
  for (std::size_t i = 1; i < _a.size(); ++i) {
    const double m = _a[i].max();
    if (m > result) {
      result = m;
    }
  }
  return result;
}

double Matrix::min() const {
  checkHasRows(*this, "double Matrix::min() const");
  double result = _a[0].min();
  for (std::size_t i = 1; i < _a.size(); ++i) {
    const double m = _a[i].min();
    if (m < result) {
      result = m;
    }
  }
  return result;
}

Vector Matrix::maxLine() const {
  checkHasRows(*this, "Vector Matrix::maxLine() const");
  Vector result;
  for (const Vector& r : _a) {
    result.push_back(r.max());
  }
  return result;
}

Vector Matrix::minLine() const {
  checkHasRows(*this, "Vector Matrix::minLine() const");
  Vector result;
  for (const Vector& r : _a) {
    result.push_back(r.min());
  }
  return result;
}

Matrix operator*(const Matrix& a1, const Matrix& a2) {
  static const char* const sCaller = "Matrix operator*( const Matrix &a1, const Matrix &a2 )";
  return withCallerChain(sCaller, [&] {
    requireRectangular(a1, sCaller);
    requireRectangular(a2, sCaller);
    const std::size_t c1 = a1.ncols();
    if (c1 != a2.nrows()) {
      throw ExceptionStringVector(sCaller, "incompatible matrix dimensions", {"a1.ncols()", "a2.nrows()", "a1", "a2"},
                                  {std::to_string(c1), std::to_string(a2.nrows()), streamText(a1), streamText(a2)},
                                  "expected a1.ncols() == a2.nrows()");
    }
    Matrix result(a1.nrows(), a2.ncols());
    for (std::size_t i = 0; i < a1.nrows(); ++i) {
      for (std::size_t j = 0; j < a2.ncols(); ++j) {
        double& element = result[i][j];
        for (std::size_t k = 0; k < c1; ++k) {
          element += a1[i][k] * a2[k][j];
        }
      }
    }
    return result;
  });
}

Vector operator*(const Matrix& a, const Vector& v) {
  static const char* const sCaller = "Vector operator*( const Matrix &a, const Vector &v )";
  return withCallerChain(sCaller, [&] {
    if (a.ncols() != v.size()) {
      throw ExceptionStringVector(sCaller, "incompatible vector and matrix dimensions", {"a.ncols()", "v.size()", "a", "v"},
                                  {std::to_string(a.ncols()), std::to_string(v.size()), streamText(a), streamText(v)},
                                  "expected a.ncols() == v.size()");
    }
    Vector result(a.nrows());
    for (std::size_t i = 0; i < a.nrows(); ++i) {
      result[i] = a[i] * v;
    }
    return result;
  });
}

Matrix outer(const Vector& v1, const Vector& v2) {
  return withCallerChain("Matrix outer( const Vector &v1, const Vector &v2 )", [&] {
    Matrix result(v1.size(), v2.size());
    for (std::size_t i = 0; i < v1.size(); ++i) {
      for (std::size_t j = 0; j < v2.size(); ++j) {
        result[i][j] = v1[i] * v2[j];
      }
    }
    return result;
  });
}

Matrix diag(const Vector& v) {
  Matrix result(v.size(), v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    result[i][i] = v[i];
  }
  return result;
}

Vector diag(const Matrix& a) {
  static const char* const sCaller = "Vector diag( const Matrix &a )";
  return withCallerChain(sCaller, [&] {
    requireRectangular(a, sCaller);
    if (a.ncols() != a.nrows()) {
      const Vector column = a.getCol(0);
      throw ExceptionUnequalSize<Vector, Vector>(sCaller, "columns of a", a.getRow(0), "lines of a", column,
                                                 "the input matrix is not square");
    }
    Vector result(a.ncols());
    for (std::size_t i = 0; i < a.ncols(); ++i) {
      result[i] = a[i][i];
    }
    return result;
  });
}

Matrix abs(const Matrix& a) { return Matrix(a).abs(); }

double max(const Matrix& a) { return a.max(); }

Matrix normalise(const Matrix& a, std::size_t iDim) {
  return withCallerChain("Matrix normalise( const Matrix &a, std::size_t iDim )",
                         [&] { return Matrix(a).normalise(iDim); });
}
