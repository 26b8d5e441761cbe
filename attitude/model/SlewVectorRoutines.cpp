#include "attitude/model/SlewAlgebra.h"

#include <cmath>

namespace fdslew {

void Slew_AddVec(const double* a, const double* b, double* out) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] + b[i];
}

void Slew_AddVecD(const double* a, const double* aD, const double* b, const double* bD, double* out, double* outD) {
  Slew_AddVec(a, b, out);
  Slew_AddVec(aD, bD, outD);
}

void Slew_SubVec(const double* a, const double* b, double* out) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}

void Slew_SubVecD(const double* a, const double* aD, const double* b, const double* bD, double* out, double* outD) {
  Slew_SubVec(a, b, out);
  Slew_SubVec(aD, bD, outD);
}

void Slew_CntVec(double k, const double* a, double* out) {
  for (int i = 0; i < 3; ++i) out[i] = k * a[i];
}

void Slew_CntVecD(double k, double kD, const double* a, const double* aD, double* out, double* outD) {
  for (int i = 0; i < 3; ++i) {
    outD[i] = k * aD[i] + kD * a[i];
    out[i] = k * a[i];
  }
}

void Slew_EScPr(const double* a, const double* b, double* out) { *out = a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Slew_EScPrD(const double* a, const double* aD, const double* b, const double* bD, double* out, double* outD) {
  double left = 0.0;
  double right = 0.0;
  Slew_EScPr(aD, b, &left);
  Slew_EScPr(a, bD, &right);
  Slew_EScPr(a, b, out);
  *outD = left + right;
}

void Slew_VecPr(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

void Slew_DOutPr(const double* a, const double* b, double* out) { Slew_VecPr(a, b, out); }

void Slew_VecPrD(const double* a, const double* aD, const double* b, const double* bD, double* out, double* outD) {
  double left[3];
  double right[3];
  Slew_VecPr(a, bD, left);
  Slew_VecPr(aD, b, right);
  Slew_VecPr(a, b, out);
  Slew_AddVec(left, right, outD);
}

void Slew_VeNo(const double* a, double* out) {
  double square = 0.0;
  Slew_EScPr(a, a, &square);
  *out = std::sqrt(square);
}

void Slew_VeNoD(const double* a, const double* aD, double* out, double* outD) {
  double along = 0.0;
  Slew_EScPr(a, aD, &along);
  Slew_VeNo(a, out);
  *outD = along / *out;
}

void Slew_Normed(const double* a, double* out) {
  double norm = 0.0;
  Slew_VeNo(a, &norm);
  for (int i = 0; i < 3; ++i) out[i] = a[i] / norm;
}

void Slew_NormedD(const double* a, const double* aD, double* out, double* outD) {
  double norm = 0.0;
  double along = 0.0;
  Slew_VeNo(a, &norm);
  Slew_EScPr(a, aD, &along);
  const double cube = norm * norm * norm;
  for (int i = 0; i < 3; ++i) {
    outD[i] = aD[i] / norm - a[i] * along / cube;
    out[i] = a[i] / norm;
  }
}

void Slew_vcopy(const double* src, double* dst) {
  for (int i = 0; i < 3; ++i) dst[i] = src[i];
}

void Slew_vneg(const double* src, double* dst) {
  for (int i = 0; i < 3; ++i) dst[i] = -src[i];
}

double Slew_rvsep(const double* a, const double* b) {
  double normA = 0.0;
  double normB = 0.0;
  Slew_VeNo(a, &normA);
  Slew_VeNo(b, &normB);
  if (!(normA > 0.0) || !(normB > 0.0)) return 0.0;
  double cross[3];
  double crossNorm = 0.0;
  double dot = 0.0;
  Slew_VecPr(a, b, cross);
  Slew_VeNo(cross, &crossNorm);
  Slew_EScPr(a, b, &dot);
  const double scale = normA * normB;
  return std::atan2(crossNorm / scale, dot / scale);
}

}  // namespace fdslew
