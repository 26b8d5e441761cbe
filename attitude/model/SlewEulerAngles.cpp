#include "attitude/model/SlewFitter.h"
#include "attitude/model/SlewJet.h"

#include <algorithm>
#include <cmath>

namespace fdslew {

namespace {

// The slew evaluation's matrices: values, rates and accelerations.
using JetMatrix = SlewJet3[3][3];

// atan2(n, d) with the derivatives of the angle up to `order`; false when
// both arguments are 0.
bool atan2Angle(const SlewJet& n, const SlewJet& d, int order, SlewJet& angle) {
  if (n.d[0] == 0.0 && d.d[0] == 0.0) return false;
  angle = SlewJet();
  angle.d[0] = std::atan2(n.d[0], d.d[0]);
  if (order >= 1) {
    const SlewJet rate = (n.derivative() * d - n * d.derivative()) / (n * n + d * d);
    angle.d[1] = rate.d[0];
    angle.d[2] = rate.d[1];
    angle.d[3] = rate.d[2];
  }
  return true;
}

// asin(s) with its derivatives up to `order`. The argument is clamped to
// [-1, 1] against rounding; false when a derivative is asked at +-90 degrees.
bool asinAngle(const SlewJet& s, int order, SlewJet& angle) {
  const double sine = std::max(-1.0, std::min(1.0, s.d[0]));
  angle = SlewJet();
  angle.d[0] = std::asin(sine);
  if (order >= 1) {
    SlewJet cosineSquare = SlewJet::constant(1.0) - s * s;
    cosineSquare.d[0] = 1.0 - sine * sine;
    if (!(cosineSquare.d[0] > 0.0)) return false;
    const SlewJet rate = s.derivative() / sqrt(cosineSquare);
    angle.d[1] = rate.d[0];
    angle.d[2] = rate.d[1];
    angle.d[3] = rate.d[2];
  }
  return true;
}

// Frame rotation about the axis (0 X, 1 Y, 2 Z) by an angle with derivatives.
// The sine and cosine of the angle are taken once for both jets.
void frameRotation(int axis, const SlewJet3& angle, JetMatrix r) {
  const int i = (axis + 1) % 3;
  const int j = (axis + 2) % 3;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) r[row][col] = SlewJet3();
  }
  const double cosine = std::cos(angle.d[0]);
  const double sine = std::sin(angle.d[0]);
  r[axis][axis] = SlewJet3::constant(1.0);
  r[i][i] = trigonometric(cosine, -sine, angle);
  r[j][j] = r[i][i];
  r[i][j] = trigonometric(sine, cosine, angle);
  r[j][i] = -1.0 * r[i][j];
}

void multiply(const JetMatrix a, const JetMatrix b, JetMatrix out) {
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      out[row][col] = a[row][0] * b[0][col] + a[row][1] * b[1][col] + a[row][2] * b[2][col];
    }
  }
}

// Index of the component whose magnitude keeps its sign: the first of x, y,
// z, w reaching one half (one always does for a rotation); -1 otherwise.
int leadingComponent(const double* magnitude) {
  for (int i = 0; i < 4; ++i) {
    if (magnitude[i] >= 0.5) return i;
  }
  return -1;
}

}  // namespace

void pcm_slew_fnda(int order, const double* q, const double* qd, const double* qdd, const double* qddd,
                   double* first, double* second, double* third, int* status) {
  *status = 0;
  order = std::max(0, std::min(3, order));
  const SlewJet x = SlewJet::fromArrays(order, 0, q, qd, qdd, qddd);
  const SlewJet y = SlewJet::fromArrays(order, 1, q, qd, qdd, qddd);
  const SlewJet z = SlewJet::fromArrays(order, 2, q, qd, qdd, qddd);
  const SlewJet w = SlewJet::fromArrays(order, 3, q, qd, qdd, qddd);

  SlewJet angles[3];
  const bool regular = atan2Angle(2.0 * (y * z + x * w), w * w - x * x + y * y - z * z, order, angles[0]) &&
                       asinAngle(-2.0 * (x * y - z * w), order, angles[1]) &&
                       atan2Angle(2.0 * (x * z + y * w), w * w + x * x - y * y - z * z, order, angles[2]);
  if (!regular) {
    *status = 1;
    return;
  }
  for (const SlewJet& angle : angles) {
    for (int k = 0; k <= order; ++k) {
      if (!std::isfinite(angle.d[k])) {
        *status = 1;
        return;
      }
    }
  }
  double* states[3] = {first, second, third};
  for (int a = 0; a < 3; ++a) {
    for (int k = 0; k < 4; ++k) states[a][k] = k <= order ? angles[a].d[k] : 0.0;
  }
}

void pcm_slew_t_calcaad(double theta1, double theta2, double theta3, double theta1D, double theta2D, double theta3D,
                        double theta1DD, double theta2DD, double theta3DD, double m[3][3], double mD[3][3],
                        double mDD[3][3]) {
  const auto angle = [](double value, double rate, double acceleration) {
    SlewJet3 jet;
    jet.d[0] = value;
    jet.d[1] = rate;
    jet.d[2] = acceleration;
    return jet;
  };
  JetMatrix r1;
  JetMatrix r2;
  JetMatrix r3;
  frameRotation(0, angle(theta1, theta1D, theta1DD), r1);
  frameRotation(2, angle(theta2, theta2D, theta2DD), r3);
  frameRotation(1, angle(theta3, theta3D, theta3DD), r2);
  JetMatrix inner;
  JetMatrix product;
  multiply(r3, r1, inner);
  multiply(r2, inner, product);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      m[row][col] = product[row][col].d[0];
      mD[row][col] = product[row][col].d[1];
      mDD[row][col] = product[row][col].d[2];
    }
  }
}

void pcm_slew_t_atoqd(const double* qRef, const double m[3][3], const double mD[3][3], const double mDD[3][3],
                      double* q, double* qd, double* qdd, int* status) {
  *status = 0;
  JetMatrix a;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      a[row][col] = SlewJet3();
      a[row][col].d[0] = m[row][col];
      a[row][col].d[1] = mD[row][col];
      a[row][col].d[2] = mDD[row][col];
    }
  }
  const SlewJet3 one = SlewJet3::constant(1.0);
  // 4 q_i^2 for x, y, z, w.
  const SlewJet3 radicand[4] = {one + a[0][0] - a[1][1] - a[2][2], one - a[0][0] + a[1][1] - a[2][2],
                               one - a[0][0] - a[1][1] + a[2][2], one + a[0][0] + a[1][1] + a[2][2]};
  double magnitude[4];
  // A radicand below 0 by rounding (or not a number) reads as a zero component.
  for (int i = 0; i < 4; ++i) magnitude[i] = 0.5 * std::sqrt(std::max(0.0, radicand[i].d[0]));
  const int lead = leadingComponent(magnitude);
  if (lead < 0) {
    *status = 1;
    return;
  }
  // 4 q_i q_j for i != j, indexed x, y, z, w.
  SlewJet3 products[4][4];
  products[0][1] = a[0][1] + a[1][0];
  products[0][2] = a[0][2] + a[2][0];
  products[1][2] = a[1][2] + a[2][1];
  products[0][3] = a[1][2] - a[2][1];
  products[1][3] = a[2][0] - a[0][2];
  products[2][3] = a[0][1] - a[1][0];
  SlewJet3 component[4];
  component[lead] = 0.5 * sqrt(radicand[lead]);
  const SlewJet3 fourLead = 4.0 * component[lead];
  for (int j = 0; j < 4; ++j) {
    if (j != lead) component[j] = products[std::min(lead, j)][std::max(lead, j)] / fourLead;
  }
  double dot = 0.0;
  for (int j = 0; j < 4; ++j) dot += component[j].d[0] * qRef[j];
  const double sign = dot < 0.0 ? -1.0 : 1.0;
  for (int j = 0; j < 4; ++j) {
    q[j] = sign * component[j].d[0];
    qd[j] = sign * component[j].d[1];
    qdd[j] = sign * component[j].d[2];
  }
}

}  // namespace fdslew
