#pragma once

#include <vector>

#include "fdmath/Matrix.h"

// LU decomposition of a square matrix by Gaussian elimination with scaled
// partial pivoting. A singular or nearly singular matrix is not reported by the
// constructor: it is marked, the solvers then refuse it and det() gives 0.
class LU {
public:
  explicit LU(const Matrix& A);

  Vector solve(const Vector& b);
  Matrix solve(const Matrix& B);
  Matrix inverse();
  double det();

private:
  void decompose();

  Matrix _factors;
  unsigned int _n;
  std::vector<unsigned int> _pivotRows;  // 1-based row exchanged at each step
  double _parity;
  bool _singular;
};
