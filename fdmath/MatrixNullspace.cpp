/*
 * Builds a basis of the null space of a matrix, one basis vector per column of the result. The
 * rows and columns picked by two masks form a reduced matrix, whose singular value decomposition
 * supplies the basis. The vectors are then written back into the rows that match the kept columns,
 * and the result is checked for orthonormality before it is returned.
 */
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/MathConstants.h"
#include "fdmath/Matrix.h"
#include "fdmath/StreamText.h"

// Singular value decomposition back end, provided with the orbit interface:
// singular values in decreasing order, right singular vectors as rows of V.
namespace opt {
void svd(const std::vector<std::vector<double>>& A, std::vector<double>& S, std::vector<std::vector<double>>& U,
         std::vector<std::vector<double>>& V);
}  // namespace opt

namespace {

// Absolute bound, applied both to the norm error and to the dot products.
const double kBasisTolerance = 1e-14;

std::string numberText(double value) { return streamText(value); }

// Compares each column only with later ones, so a pair is tested once. A matrix without columns
// passes.
void verifyOrthonormalColumns(const Matrix& x, const char* sCaller) {
  const std::size_t k = x.ncols();
  for (std::size_t t = 0; t < k; ++t) {
    const Vector column = x.getCol(t);
    const double unitError = std::fabs(column.norm() - 1.0);
    if (unitError > kBasisTolerance) {
      throw ExceptionString(sCaller, "output nullspace vector " + streamText(column) + " is not unitary",
                            "abs(norm-1) : " + numberText(unitError) + ", tolerance : " + numberText(kBasisTolerance));
    }
    for (std::size_t u = t + 1; u < k; ++u) {
      const Vector other = x.getCol(u);
      const double dot = std::fabs(column * other);
      if (dot > kBasisTolerance) {
        throw ExceptionString(sCaller,
                              "output nullspace vectors " + streamText(column) + " and " + streamText(other) +
                                  " are not perpendicular",
                              "dot product : " + numberText(dot) + ", tolerance : " + numberText(kBasisTolerance));
      }
    }
  }
}

}  // namespace

Matrix nullspace(const Matrix& a) {
  static const char* const sCaller = "Matrix nullspace( const Matrix &a )";
  return withCallerChain(sCaller, [&] {
    const std::vector<bool> rowMask = a.any(0);
    const std::vector<bool> colMask = a.any(1);
    const Matrix b = a.get0(rowMask, colMask);
    // A square or wide reduced matrix goes on; a tall one is refused before the decomposition.
    if (b.ncols() < b.nrows()) {
      throw ExceptionString(sCaller,
                            "input matrix \"a\" has more non-null rows (" + std::to_string(b.nrows()) +
                                ") than columns (" + std::to_string(b.ncols()) + ")",
                            "");
    }
    std::vector<double> s;
    std::vector<std::vector<double>> u;
    std::vector<std::vector<double>> v;
    opt::svd(b.getStdVector2(), s, u, v);
    const Vector singularValues(s);
    const Matrix rightVectors(v);
    std::size_t r = 0;
    // Counting stops at the first value below PICO, which gives the rank only because the values
    // come in decreasing order.
    while (r < singularValues.size() && !(singularValues[r] < PICO)) {
      ++r;
    }
    // A back end that breaks its contract could report more singular values
    // than V has columns; the basis is then empty rather than a wrapped count.
    const std::size_t k = rightVectors.ncols() - std::min(r, rightVectors.ncols());
    // With three right vectors and r = 2, k is 1 and take receives -1: the vectors wanted belong
    // to the smallest singular values, at the end of V. The transpose turns these rows into
    // columns.
    const Matrix n = transpose(rightVectors.take(-static_cast<int>(k)));
    Matrix x(a.ncols(), k);
    x.setRow(colMask, n);
    verifyOrthonormalColumns(x, sCaller);
    return x;
  });
}
