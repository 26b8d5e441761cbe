#include "attitude/model/SlewAlgebra.h"

#include <cmath>

namespace fdslew {

namespace {

// Square root of a radicand, 0 when the radicand is not positive.
double rootOrZero(double radicand) { return radicand > 0.0 ? std::sqrt(radicand) : 0.0; }

// +1 or -1; a zero argument counts as positive.
double signOf(double value) { return value < 0.0 ? -1.0 : 1.0; }

}  // namespace

void Slew_QuaMul(const double* p, const double* q, double* out) {
  double cross[3];
  Slew_VecPr(p, q, cross);
  const double x = p[3] * q[0] + q[3] * p[0] + cross[0];
  const double y = p[3] * q[1] + q[3] * p[1] + cross[1];
  const double z = p[3] * q[2] + q[3] * p[2] + cross[2];
  const double w = p[3] * q[3] - (p[0] * q[0] + p[1] * q[1] + p[2] * q[2]);
  out[0] = x;
  out[1] = y;
  out[2] = z;
  out[3] = w;
}

void Slew_QuaInv(const double* q, double* out) {
  out[0] = -q[0];
  out[1] = -q[1];
  out[2] = -q[2];
  out[3] = q[3];
}

void Slew_QToMatrix(const double* q, double m[3][3]) {
  const double x = q[0];
  const double y = q[1];
  const double z = q[2];
  const double w = q[3];
  m[0][0] = w * w + x * x - y * y - z * z;
  m[0][1] = 2.0 * (x * y + z * w);
  m[0][2] = 2.0 * (x * z - y * w);
  m[1][0] = 2.0 * (x * y - z * w);
  m[1][1] = w * w - x * x + y * y - z * z;
  m[1][2] = 2.0 * (y * z + x * w);
  m[2][0] = 2.0 * (x * z + y * w);
  m[2][1] = 2.0 * (y * z - x * w);
  m[2][2] = w * w - x * x - y * y + z * z;
}

void Slew_Quamat(const double* q, double m[3][3]) { Slew_QToMatrix(q, m); }

void Slew_QToMatrixD(const double* q, const double* qD, double mD[3][3]) {
  const double x = q[0];
  const double y = q[1];
  const double z = q[2];
  const double w = q[3];
  const double xD = qD[0];
  const double yD = qD[1];
  const double zD = qD[2];
  const double wD = qD[3];
  mD[0][0] = 2.0 * (w * wD + x * xD - y * yD - z * zD);
  mD[0][1] = 2.0 * (xD * y + x * yD + zD * w + z * wD);
  mD[0][2] = 2.0 * (xD * z + x * zD - yD * w - y * wD);
  mD[1][0] = 2.0 * (xD * y + x * yD - zD * w - z * wD);
  mD[1][1] = 2.0 * (w * wD - x * xD + y * yD - z * zD);
  mD[1][2] = 2.0 * (yD * z + y * zD + xD * w + x * wD);
  mD[2][0] = 2.0 * (xD * z + x * zD + yD * w + y * wD);
  mD[2][1] = 2.0 * (yD * z + y * zD - xD * w - x * wD);
  mD[2][2] = 2.0 * (w * wD - x * xD - y * yD + z * zD);
}

void Slew_MatrixToQ(const double m[3][3], double* q) {
  const double trace = m[0][0] + m[1][1] + m[2][2];
  const double a = (1.0 - trace) / 4.0;
  double magnitude[3];
  for (int i = 0; i < 3; ++i) magnitude[i] = rootOrZero(m[i][i] / 2.0 + a);
  q[3] = rootOrZero((1.0 + trace) / 4.0);

  int i = 2;
  if (magnitude[1] <= magnitude[0] && magnitude[2] <= magnitude[0]) {
    i = 0;
  } else if (magnitude[1] >= magnitude[2] && magnitude[1] >= magnitude[0]) {
    i = 1;
  }
  const int j = (i + 1) % 3;
  const int k = (i + 2) % 3;
  q[i] = signOf(m[j][k] - m[k][j]) * magnitude[i];
  q[j] = signOf((m[j][i] + m[i][j]) * q[i]) * magnitude[j];
  q[k] = signOf((m[k][i] + m[i][k]) * q[i]) * magnitude[k];
}

void Slew_QuaCNJ(const double* q, const double* v, double* out) {
  double conjugate[4];
  double pure[4] = {v[0], v[1], v[2], 0.0};
  double left[4];
  double result[4];
  Slew_QuaInv(q, conjugate);
  Slew_QuaMul(conjugate, pure, left);
  Slew_QuaMul(left, q, result);
  Slew_vcopy(result, out);
}

void Slew_QuaCNJD(const double* qqD, const double* v, double* out) {
  double mD[3][3];
  Slew_QToMatrixD(qqD, qqD + 4, mD);
  Slew_MaVe(mD, v, out);
}

void Slew_QuaRat(const double* q, const double* qD, double* rate) {
  double conjugate[4];
  double product[4];
  Slew_QuaInv(q, conjugate);
  Slew_QuaMul(conjugate, qD, product);
  Slew_CntVec(2.0, product, rate);
}

void Slew_RatQua(const double* q, const double* rate, double* qD) {
  const double pure[4] = {rate[0], rate[1], rate[2], 0.0};
  double product[4];
  Slew_QuaMul(q, pure, product);
  for (int i = 0; i < 4; ++i) qD[i] = 0.5 * product[i];
}

void Slew_dquat(const double* q, const double* rate, double* qD) { Slew_RatQua(q, rate, qD); }

void Slew_QuaAxA(const double* q, double* axis, double* angle) {
  double s = 0.0;
  Slew_VeNo(q, &s);
  if (s == 0.0) {
    axis[0] = 1.0;
    axis[1] = 0.0;
    axis[2] = 0.0;
    *angle = 0.0;
    return;
  }
  for (int i = 0; i < 3; ++i) axis[i] = q[i] / s;
  *angle = 2.0 * std::atan2(s, q[3]);
}

}  // namespace fdslew
