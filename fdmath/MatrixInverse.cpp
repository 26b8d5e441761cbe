/*
 * Inverts, pseudo-inverts, and takes the determinant and rank of a matrix. Inverses and
 * determinants go through a fresh LU object, while rank runs its own elimination on a copy. The
 * pseudoinverse reduces to an inverse of the smaller normal matrix. Member forms overwrite the
 * matrix and return it, free forms return a new one.
 */
#include <cmath>
#include <limits>

#include "fdmath/CallerChain.h"
#include "fdmath/LU.h"
#include "fdmath/Matrix.h"

namespace {

// The member pseudoinverse inverts with the member inverse, the free one with
// the free inverse, so each failure names the path it took.
Matrix inverted(Matrix m, bool member) { return member ? m.inv() : inv(m); }

// The pseudoinverse through the normal matrix of the smaller dimension; the
// square case is the inverse.
Matrix pseudoInverseOf(const Matrix& a, bool member) {
  if (a.nrows() == a.ncols()) {
    return inverted(a, member);
  }
  Matrix t(a);
  t.transpose();
  if (a.nrows() > a.ncols()) {
    // For a 3 by 2 input, t is 2 by 3, t * a is 2 by 2, and the result is 2 by 3.
    return inverted(t * a, member) * t;
  }
  return t * inverted(a * t, member);
}

}  // namespace

Matrix& Matrix::inv() {
  // The inverse is complete before the assignment starts, so a throw from LU leaves the matrix as
  // it was.
  return withCallerChain("Matrix& Matrix::inv()", [&]() -> Matrix& { return *this = LU(*this).inverse(); });
}

Matrix inv(const Matrix& a) {
  return withCallerChain("Matrix inv( const Matrix &a )", [&] { return LU(a).inverse(); });
}

double Matrix::det() const {
  return withCallerChain("double Matrix::det() const", [&] { return LU(*this).det(); });
}

std::size_t Matrix::rank() const {
  requireRectangular(*this, "std::size_t Matrix::rank() const");
  const double epsilon = std::numeric_limits<double>::epsilon();
  Matrix a(*this);
  const std::size_t n = nrows();
  const std::size_t m = ncols();
  std::vector<bool> used(n, false);
  std::size_t result = 0;
  for (std::size_t j = 0; j < m; ++j) {
    std::size_t i = 0;
    // The negated comparison also passes over a NaN entry, which therefore never becomes a pivot.
    while (i < n && (used[i] || !(std::fabs(a[i][j]) > epsilon))) {
      ++i;
    }
    if (i == n) {
      continue;
    }
    used[i] = true;
    ++result;
    // Work starts at j + 1 because column j is not read again and a[i][j] must stay intact as
    // divisor. With rows {1, 2} and {2, 4}, the second row becomes 4 - 2 * 2 = 0 in column 1, so
    // the rank is 1.
    for (std::size_t k = j + 1; k < m; ++k) {
      a[i][k] /= a[i][j];
    }
    for (std::size_t p = 0; p < n; ++p) {
      if (p != i && std::fabs(a[p][j]) > epsilon) {
        for (std::size_t k = j + 1; k < m; ++k) {
          a[p][k] -= a[i][k] * a[p][j];
        }
      }
    }
  }
  return result;
}

Matrix& Matrix::pseudoinv() {
  return withCallerChain("Matrix& Matrix::pseudoinv()",
                         [&]() -> Matrix& { return *this = pseudoInverseOf(*this, true); });
}

Matrix pseudoinv(const Matrix& a) {
  return withCallerChain("Matrix pseudoinv( const Matrix &a )", [&] { return pseudoInverseOf(a, false); });
}
