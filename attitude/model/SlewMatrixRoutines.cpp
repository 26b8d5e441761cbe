#include "attitude/model/SlewAlgebra.h"

namespace fdslew {

void Slew_MaVe(const double m[3][3], const double* v, double* out) {
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
}

void Slew_DMaVe(const double m[3][3], const double* v, double* out) { Slew_MaVe(m, v, out); }

void Slew_MaGeMa331(const double* m, const double* v, double* out) { Slew_MaGeMa(m, v, out, 3, 3, 1); }

void Slew_MaVeD(const double m[3][3], const double mD[3][3], const double* v, const double* vD, double* out,
                double* outD) {
  double left[3];
  double right[3];
  Slew_MaVe(mD, v, left);
  Slew_MaVe(m, vD, right);
  Slew_MaVe(m, v, out);
  Slew_AddVec(left, right, outD);
}

void Slew_MatMulStorage431(const double* m, const double* v, double* out) { Slew_MaGeMa(m, v, out, 4, 3, 1); }

void Slew_matmul(const double a[3][3], const double b[3][3], double r[3][3]) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
  }
}

void Slew_MaGeMa(const double* a, const double* b, double* r, int n, int m, int p) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < p; ++j) {
      double sum = 0.0;
      for (int k = 0; k < m; ++k) sum += a[i * m + k] * b[k * p + j];
      r[i * p + j] = sum;
    }
  }
}

void Slew_MatMulStorage(int n, int m, int p, int rowsA, int colsA, const double* a, int rowsB, int colsB,
                        const double* b, int rowsR, int colsR, double* r, int* status) {
  if (rowsA < n || colsA < m || rowsB < m || colsB < p) {
    *status = 1;
    return;
  }
  if (rowsR < n || colsR < p) {
    *status = 2;
    return;
  }
  Slew_MaGeMa(a, b, r, n, m, p);
  *status = 0;
}

void Slew_DMaTra(const double m[3][3], double out[3][3]) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) out[i][j] = m[j][i];
  }
}

void Slew_MATTR(const double m[3][3], double out[3][3]) { Slew_DMaTra(m, out); }

void Slew_MATTRD(const double m[3][3], const double mD[3][3], double out[3][3], double outD[3][3]) {
  Slew_DMaTra(m, out);
  Slew_DMaTra(mD, outD);
}

}  // namespace fdslew
