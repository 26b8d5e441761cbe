#include "attitude/model/SlewAlgebra.h"

#include <cmath>
#include <utility>

namespace fdslew {

namespace {

// Smallest pivot magnitude accepted; below it the system counts as singular.
constexpr double kMinPivot = 1e-20;

// Gaussian elimination with partial pivoting on an N x N system with m
// right-hand-side columns; see Slew_AINVB4. Sizes outside 1 .. N are refused
// as singular.
template <int N>
void solveInPlace(double (*a)[N], int n, double* b, int m, double* det) {
  if (n < 1 || n > N || m < 0) {
    *det = 0.0;
    return;
  }
  *det = 1.0;
  for (int col = 0; col < n; ++col) {
    int pivotRow = col;
    for (int row = col + 1; row < n; ++row) {
      if (std::fabs(a[row][col]) > std::fabs(a[pivotRow][col])) pivotRow = row;
    }
    const double pivot = a[pivotRow][col];
    // Written so that a pivot that is not a number is refused too.
    if (!(std::fabs(pivot) >= kMinPivot)) {
      *det = 0.0;
      return;
    }
    if (pivotRow != col) {
      for (int j = 0; j < n; ++j) std::swap(a[pivotRow][j], a[col][j]);
      for (int j = 0; j < m; ++j) std::swap(b[pivotRow * m + j], b[col * m + j]);
      *det = -*det;
    }
    *det *= pivot;
    for (int row = col + 1; row < n; ++row) {
      const double factor = a[row][col] / pivot;
      if (factor == 0.0) continue;
      for (int j = col; j < n; ++j) a[row][j] -= factor * a[col][j];
      for (int j = 0; j < m; ++j) b[row * m + j] -= factor * b[col * m + j];
    }
  }
  for (int row = n - 1; row >= 0; --row) {
    for (int j = 0; j < m; ++j) {
      double sum = b[row * m + j];
      for (int k = row + 1; k < n; ++k) sum -= a[row][k] * b[k * m + j];
      b[row * m + j] = sum / a[row][row];
    }
  }
}

}  // namespace

void Slew_AINVB4(double a[4][4], int /*n0*/, int n, double* b, int /*n1*/, int m, double* det) {
  solveInPlace<4>(a, n, b, m, det);
}

void Slew_AINVB6(double a[6][6], int /*n0*/, int n, double* b, int /*n1*/, int m, double* det) {
  solveInPlace<6>(a, n, b, m, det);
}

}  // namespace fdslew
