#include "attitude/model/SlewFitter.h"

#include "attitude/model/SlewAlgebra.h"

namespace fdslew {

namespace {

constexpr int kCoefficientsPerAngle = 8;

using PathVariant = void (*)(const double* sun, int direction, const double* q0, const double* qd0,
                             const double* q1, const double* qd1, double* qA, double* qB, double* start1,
                             double* start2, double* start3, double* end1, double* end2, double* end3, int* pair,
                             int* directionOut, int* status);

// The eigen-axis variant in the shape of the Sun-line ones; it has no use for
// the Sun direction.
void eigenAxisVariant(const double* /*sun*/, int direction, const double* q0, const double* qd0, const double* q1,
                      const double* qd1, double* qA, double* qB, double* start1, double* start2, double* start3,
                      double* end1, double* end2, double* end3, int* pair, int* directionOut, int* status) {
  pcm_slew_calc_ea(direction, q0, qd0, q1, qd1, qA, qB, start1, start2, start3, end1, end2, end3, pair,
                   directionOut, status);
}

// Variants by path code 0 to 3.
const PathVariant kVariants[4] = {pcm_slew_calc_mxs, pcm_slew_calc_xs, eigenAxisVariant, pcm_slew_calc_xy_my};

// One angle (value, first and second derivative) of a fitted slew at t.
bool evaluateAngle(double t, double t0, double t1, int segments, double tb1, double tb2, const double* c,
                   double* angle) {
  double copy[kCoefficientsPerAngle];
  for (int i = 0; i < kCoefficientsPerAngle; ++i) copy[i] = c[i];
  if (segments == 3) {
    pcm_slew_s3eval(t, t0, t1, tb1, tb2, copy, &angle[0], &angle[1], &angle[2]);
  } else if (segments == 1) {
    pcm_slew_s1eval(t, t0, t1, copy, &angle[0], &angle[1], &angle[2]);
  } else {
    return false;
  }
  return true;
}

// out = qA (x) q (x) qB.
void fromPathFrame(const double* qA, const double* q, const double* qB, double* out) {
  double left[4];
  Slew_QuaMul(qA, q, left);
  Slew_QuaMul(left, qB, out);
}

}  // namespace

void pcm_slew_calc(const double* sun, int direction, int path, double t0, double t1, const double* q0,
                   const double* qd0, const double* q1, const double* qd1, int segments, double tb1, double tb2,
                   double* qA, double* qB, double* c1, double* c2, double* c3, int* pair, int* directionOut,
                   int* status) {
  *status = SLEW_CALC_OK;
  double* const coefficients[3] = {c1, c2, c3};
  for (double* c : coefficients) {
    for (int i = 0; i < kCoefficientsPerAngle; ++i) c[i] = 0.0;
  }
  // Only the fitter's own paths have boundary states to fit.
  if (path < 0 || path > 3) {
    *status = SLEW_CALC_PATH;
    return;
  }
  double start[3][4];
  double end[3][4];
  int variantStatus = 0;
  kVariants[path](sun, direction, q0, qd0, q1, qd1, qA, qB, start[0], start[1], start[2], end[0], end[1], end[2],
                  pair, directionOut, &variantStatus);
  if (variantStatus != 0) {
    *status = variantStatus == SLEW_CALC_SUN_DIRECTION ? SLEW_CALC_SUN_DIRECTION : SLEW_CALC_PATH;
    return;
  }
  if (segments != 1 && segments != 3) {
    *status = SLEW_CALC_SEGMENTS;
    return;
  }
  for (int k = 0; k < 3; ++k) {
    int fitStatus = 0;
    if (segments == 3) {
      pcm_slew_s3fit(t0, t1, tb1, tb2, start[k], end[k], coefficients[k], &fitStatus);
    } else {
      pcm_slew_s1fit(t0, t1, start[k], end[k], coefficients[k], &fitStatus);
    }
    if (fitStatus != 0) {
      *status = SLEW_CALC_SINGULAR_FIT;
      return;
    }
  }
}

void pcm_slew_t_coeftoqqd(double t, double t0, double t1, int segments, const double* qA, const double* qB,
                          double tb1, double tb2, const double* c1, const double* c2, const double* c3,
                          const double* qRefSign, double* q, double* qd, double* qdd, int* status) {
  *status = 0;
  double conjugateA[4];
  double sideOf[4];
  Slew_QuaInv(qA, conjugateA);
  Slew_QuaMul(conjugateA, qRefSign, sideOf);

  const double* const coefficients[3] = {c1, c2, c3};
  double angles[3][3];
  for (int k = 0; k < 3; ++k) {
    if (!evaluateAngle(t, t0, t1, segments, tb1, tb2, coefficients[k], angles[k])) {
      *status = 1;
      return;
    }
  }
  double m[3][3];
  double mD[3][3];
  double mDD[3][3];
  pcm_slew_t_calcaad(angles[0][0], angles[1][0], angles[2][0], angles[0][1], angles[1][1], angles[2][1],
                     angles[0][2], angles[1][2], angles[2][2], m, mD, mDD);
  double path[3][4] = {};
  pcm_slew_t_atoqd(sideOf, m, mD, mDD, path[0], path[1], path[2], status);
  fromPathFrame(qA, path[0], qB, q);
  fromPathFrame(qA, path[1], qB, qd);
  fromPathFrame(qA, path[2], qB, qdd);
}

}  // namespace fdslew
