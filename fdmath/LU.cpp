#include "fdmath/LU.h"

#include <cmath>
#include <utility>

#include "fdmath/ExceptionInvalidSize.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/MathConstants.h"

namespace {
// Largest magnitude of a row; NaN elements never raise it.
double largestMagnitude(const Vector& row) {
  double largest = 0.0;
  for (std::size_t j = 0; j < row.size(); ++j) {
    if (std::fabs(row[j]) > largest) {
      largest = std::fabs(row[j]);
    }
  }
  return largest;
}
}  // namespace

LU::LU(const Matrix& A)
    : _factors(A), _n(static_cast<unsigned int>(A.nrows())), _pivotRows(A.nrows(), 1), _parity(1.0), _singular(false) {
  if (A.nrows() > 0 && A.ncols() != A.nrows()) {
    throw ExceptionString("LU::LU( const Matrix &A )", "The provided matrix is not square", "");
  }
  requireRectangular(A, "LU::LU( const Matrix &A )");
  decompose();
}

void LU::decompose() {
  Matrix& a = _factors;
  double e = 0.0;
  for (unsigned int i = 0; i < _n; ++i) {
    e = std::fmax(e, largestMagnitude(a[i]));
  }
  if (_n == 0 || e == 0.0) {
    _singular = true;
    return;
  }
  std::vector<double> scale(_n);
  for (unsigned int i = 0; i < _n; ++i) {
    const double b = largestMagnitude(a[i]);
    if (b / e < PICO) {
      _singular = true;
      return;
    }
    scale[i] = 1.0 / b;
  }
  for (unsigned int k = 0; k < _n; ++k) {
    unsigned int p = k;
    double best = -1.0;
    for (unsigned int i = k; i < _n; ++i) {
      const double value = scale[i] * std::fabs(a[i][k]);
      if (value > best) {
        best = value;
        p = i;
      }
    }
    if (p != k) {
      std::swap(a[p], a[k]);
      _parity = -_parity;
      scale[p] = scale[k];
    }
    _pivotRows[k] = p + 1;
    if (std::fabs(a[k][k]) / e < PICO) {
      _singular = true;
      a[k][k] = 1e-40;
    }
    for (unsigned int i = k + 1; i < _n; ++i) {
      const double m = a[i][k] / a[k][k];
      a[i][k] = m;
      for (unsigned int j = k + 1; j < _n; ++j) {
        a[i][j] -= a[k][j] * m;
      }
    }
  }
}

Vector LU::solve(const Vector& b) {
  static const char* const sCaller = "Vector LU::solve( const Vector &b )";
  if (b.size() != _n) {
    throw ExceptionInvalidSize<Vector>(sCaller, "const Vector &b", _n, b, "");
  }
  if (_singular) {
    throw ExceptionString(sCaller, "matrix A in A.x = b is singular", "");
  }
  const Matrix& a = _factors;
  Vector x(b);
  // Forward substitution with the row exchanges; leading zeros of the
  // permuted right-hand side skip the subtraction (f is 1-based, 0 = none yet).
  unsigned int f = 0;
  for (unsigned int i = 1; i <= _n; ++i) {
    const unsigned int p = _pivotRows[i - 1];
    double s = x[p - 1];
    x[p - 1] = x[i - 1];
    if (f != 0) {
      for (unsigned int j = f; j < i; ++j) {
        s -= a[i - 1][j - 1] * x[j - 1];
      }
    } else if (!(s == 0.0)) {
      f = i;
    }
    x[i - 1] = s;
  }
  for (unsigned int i = _n; i >= 1; --i) {
    double s = x[i - 1];
    for (unsigned int j = i + 1; j <= _n; ++j) {
      s -= a[i - 1][j - 1] * x[j - 1];
    }
    x[i - 1] = s / a[i - 1][i - 1];
  }
  return x;
}

Matrix LU::solve(const Matrix& B) {
  static const char* const sCaller = "Matrix LU::solve( const Matrix &B )";
  if (B.nrows() != _n) {
    throw ExceptionString(sCaller, "Input matrix has wrong size", "");
  }
  if (_singular) {
    throw ExceptionString(sCaller, "matrix A in A.X = B is singular", "");
  }
  Matrix X(_n, B.ncols());
  for (std::size_t j = 0; j < B.ncols(); ++j) {
    X.setCol(j, solve(B.getCol(j)));
  }
  return X;
}

Matrix LU::inverse() {
  if (_singular) {
    throw ExceptionString("Matrix LU::inverse()", "matrix is singular", "");
  }
  Matrix identity(_n, _n);
  for (unsigned int i = 0; i < _n; ++i) {
    identity[i][i] = 1.0;
  }
  return solve(identity);
}

double LU::det() {
  if (_singular) {
    return 0.0;
  }
  double result = _parity;
  for (unsigned int i = 0; i < _n; ++i) {
    result *= _factors[i][i];
  }
  return result;
}
