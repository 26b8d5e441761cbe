#include "attitude/model/SlewAlgebra.h"
#include "attitude/model/SlewFitter.h"

namespace fdslew {

namespace {

// Value and time derivatives of a + b tau + k tau^2.
void evaluateQuadratic(double t, double t0, double t1, double a, double b, double k, double* x, double* xd,
                       double* xdd) {
  const double span = t1 - t0;
  const double tau = (t - t0) / span;
  *x = a + b * tau + k * tau * tau;
  *xd = (b + 2.0 * k * tau) / span;
  *xdd = 2.0 * k / (span * span);
}

}  // namespace

void pcm_slew_s1fit(double t0, double t1, const double* start, const double* end, double* c, int* status) {
  const double span = t1 - t0;
  // Value and slope at tau = 0 and tau = 1.
  double a[4][4] = {{1.0, 0.0, 0.0, 0.0}, {1.0, 1.0, 1.0, 1.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 1.0, 2.0, 3.0}};
  double b[4] = {start[0], end[0], start[1] * span, end[1] * span};
  double det = 0.0;
  Slew_AINVB4(a, 4, 4, b, 4, 1, &det);
  if (det == 0.0) {
    *status = 1;
    return;
  }
  *status = 0;
  for (int i = 0; i < 4; ++i) c[i] = b[i];
}

void pcm_slew_s3fit(double t0, double t1, double tb1, double tb2, const double* start, const double* end, double* c,
                    int* status) {
  const double span = t1 - t0;
  const double m = (tb1 - t0) / span;
  const double h = (tb2 - t0) / span;
  c[0] = start[0];
  c[1] = start[1] * span;
  // Unknowns c2 .. c7: value and slope continuous at m and at h, value and
  // slope of the end at tau = 1.
  double a[6][6] = {{m * m, -1.0, -m, 0.0, 0.0, 0.0},  {2.0 * m, 0.0, -1.0, 0.0, 0.0, 0.0},
                    {0.0, 1.0, h, -1.0, -h, -h * h},   {0.0, 0.0, 1.0, 0.0, -1.0, -2.0 * h},
                    {0.0, 0.0, 0.0, 1.0, 1.0, 1.0},    {0.0, 0.0, 0.0, 0.0, 1.0, 2.0}};
  double b[6] = {-c[0] - c[1] * m, -c[1], 0.0, 0.0, end[0], end[1] * span};
  double det = 0.0;
  Slew_AINVB6(a, 6, 6, b, 6, 1, &det);
  if (det == 0.0) {
    *status = 1;
    return;
  }
  *status = 0;
  for (int i = 0; i < 6; ++i) c[i + 2] = b[i];
}

void pcm_slew_s1eval(double t, double t0, double t1, const double* c, double* x, double* xd, double* xdd) {
  const double span = t1 - t0;
  const double tau = (t - t0) / span;
  *x = c[0] + tau * (c[1] + tau * (c[2] + tau * c[3]));
  *xd = (c[1] + tau * (2.0 * c[2] + 3.0 * c[3] * tau)) / span;
  *xdd = (2.0 * c[2] + 6.0 * c[3] * tau) / (span * span);
}

void pcm_slew_s3eval(double t, double t0, double t1, double tb1, double tb2, const double* c, double* x, double* xd,
                     double* xdd) {
  double a = 0.0;
  double b = 0.0;
  double k = 0.0;
  if (t < tb1) {
    a = c[0];
    b = c[1];
    k = c[2];
  } else if (tb1 <= t && t <= tb2) {
    a = c[3];
    b = c[4];
  } else if (t > tb2) {
    a = c[5];
    b = c[6];
    k = c[7];
  }
  evaluateQuadratic(t, t0, t1, a, b, k, x, xd, xdd);
}

}  // namespace fdslew
