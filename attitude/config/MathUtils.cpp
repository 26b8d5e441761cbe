#include "attitude/config/MathUtils.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include "platform/StandardStreams.h"

namespace sims {

namespace {

constexpr int kMaxAngleSteps = 7;
constexpr double kNullTolerance = 1e-9;
constexpr double kUnitTolerance = 1e-6;

double clampUnit(double value) { return std::max(-1.0, std::min(1.0, value)); }

// Brings the angle up to at least `lower` by whole turns; absurdly far angles
// take the remainder instead of stepping on.
double raiseAbove(double angle, double lower) {
  for (int steps = 0; angle < lower; ++steps) {
    if (steps == kMaxAngleSteps) {
      angle = std::fmod(angle, 360.0);
      if (angle < lower) angle += 360.0;
      break;
    }
    angle += 360.0;
  }
  return angle;
}

double lowerBelow(double angle, double upper) {
  for (int steps = 0; angle > upper; ++steps) {
    if (steps == kMaxAngleSteps) {
      angle = std::fmod(angle, 360.0);
      if (angle > upper) angle -= 360.0;
      break;
    }
    angle -= 360.0;
  }
  return angle;
}

}  // namespace

void MathUtils::nullVect(double* v) { std::fill(v, v + 3, 0.0); }
void MathUtils::nullQuat(double* q) { std::fill(q, q + 4, 0.0); }
void MathUtils::nullMatrix(double m[3][3]) { std::fill(&m[0][0], &m[0][0] + 9, 0.0); }

void MathUtils::identityMatrix(double m[3][3]) {
  nullMatrix(m);
  m[0][0] = m[1][1] = m[2][2] = 1.0;
}

void MathUtils::identityQuat(double* q) {
  nullQuat(q);
  q[3] = 1.0;
}

void MathUtils::copyVect(const double* source, double* destination) { std::copy(source, source + 3, destination); }
void MathUtils::copyVect4(const double* source, double* destination) { std::copy(source, source + 4, destination); }
void MathUtils::copyQuaternion(const double* source, double* destination) { copyVect4(source, destination); }
void MathUtils::copyMatrix(const double source[3][3], double destination[3][3]) {
  std::copy(&source[0][0], &source[0][0] + 9, &destination[0][0]);
}

void MathUtils::conjugateQ(const double* q, double* out) {
  out[0] = -q[0];
  out[1] = -q[1];
  out[2] = -q[2];
  out[3] = q[3];
}

double MathUtils::dotProduct(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double MathUtils::dotProduct4(const double* q, const double* p) { return dotProduct(q, p) + q[3] * p[3]; }
// The sum of squares overflows for components near 1e155 and vanishes for
// components near 1e-155: there the vector is first divided by its largest
// component, so the length and the direction of any finite vector stay right.
double MathUtils::normVector(const double* a) {
  const double squares = dotProduct(a, a);
  if (squares > 0.0 && std::isfinite(squares)) return std::sqrt(squares);
  const double largest = std::max({std::fabs(a[0]), std::fabs(a[1]), std::fabs(a[2])});
  if (largest == 0.0 || !std::isfinite(largest)) return std::sqrt(squares);
  const double scaled[3] = {a[0] / largest, a[1] / largest, a[2] / largest};
  return largest * std::sqrt(dotProduct(scaled, scaled));
}
double MathUtils::normQuaternion(const double* q) { return std::sqrt(dotProduct4(q, q)); }

void MathUtils::crossProduct(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

void MathUtils::vecDiff(const double* a, const double* b, double* out) {
  for (int i = 0; i < 3; ++i) out[i] = b[i] - a[i];
}

void MathUtils::addVectors(const double* a, const double* b, double* out) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] + b[i];
}

void MathUtils::scaleVector(const double* a, double factor, double* out) {
  for (int i = 0; i < 3; ++i) out[i] = factor * a[i];
}

double MathUtils::directionVector(const double* a, double* out) {
  const double norm = normVector(a);
  if (norm == 0.0 || !std::isfinite(norm)) {
    // No direction: the caller sees why from the norm (0, infinite or NaN).
    nullVect(out);
  } else {
    scaleVector(a, 1.0 / norm, out);
  }
  return norm;
}

double MathUtils::directionVector(const double* from, const double* to, double* out) {
  double difference[3];
  vecDiff(from, to, difference);
  return directionVector(difference, out);
}

double MathUtils::normaliseVector(double* a) { return directionVector(a, a); }

void MathUtils::projVecToPlane(const double* a, const double* n, double* out) {
  const double along = dotProduct(a, n);
  for (int i = 0; i < 3; ++i) out[i] = a[i] - along * n[i];
}

double MathUtils::computeAngle(const double* a, const double* b) {
  double unitA[3];
  double unitB[3];
  directionVector(a, unitA);
  directionVector(b, unitB);
  return std::acos(clampUnit(dotProduct(unitA, unitB))) * RAD_TO_DEG;
}

double MathUtils::relAngle(double* a, double* b, const double* reference) {
  normaliseVector(a);
  normaliseVector(b);
  const double magnitude = std::acos(clampUnit(dotProduct(a, b))) * RAD_TO_DEG;
  double normal[3];
  crossProduct(a, b, normal);
  return dotProduct(normal, reference) < 0.0 ? -magnitude : magnitude;
}

double MathUtils::normaliseAngle(double angle, AngleRange_e range) {
  const bool fullTurn = range == RANGE_360;
  const double lower = fullTurn ? 0.0 : -180.0;
  const double upper = fullTurn ? 360.0 : 180.0;
  angle = raiseAbove(angle, lower);
  if (!fullTurn && angle == -180.0) angle = 180.0;
  angle = lowerBelow(angle, upper);
  if (fullTurn && angle == 360.0) angle = 0.0;
  return angle;
}

void MathUtils::normaliseMatrix(double m[3][3]) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m[i][j] = clampUnit(m[i][j]);
  }
}

void MathUtils::normaliseQuaternion(double* q) {
  const double norm = normQuaternion(q);
  if (norm == 0.0) {
    identityQuat(q);
    return;
  }
  const double divisor = q[3] < 0.0 ? -norm : norm;
  for (int i = 0; i < 4; ++i) q[i] /= divisor;
}

void MathUtils::smoothQuat(const double* q, double* p) {
  if (dotProduct4(q, p) < 0.0) {
    for (int i = 0; i < 4; ++i) p[i] = -p[i];
  }
}

void MathUtils::multiplyMV(const double m[3][3], const double* v, double* out) {
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
}

void MathUtils::multiplyMTV(const double m[3][3], const double* v, double* out) {
  for (int i = 0; i < 3; ++i) out[i] = m[0][i] * v[0] + m[1][i] * v[1] + m[2][i] * v[2];
}

namespace {

// out = op(M) op(N), op transposing when asked.
void multiplyMatrices(const double m[3][3], bool transposeM, const double n[3][3], bool transposeN,
                      double out[3][3]) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 3; ++k) sum += (transposeM ? m[k][i] : m[i][k]) * (transposeN ? n[j][k] : n[k][j]);
      out[i][j] = sum;
    }
  }
}

}  // namespace

void MathUtils::multiplyMM(const double m[3][3], const double n[3][3], double out[3][3]) {
  multiplyMatrices(m, false, n, false, out);
}
void MathUtils::multiplyMTM(const double m[3][3], const double n[3][3], double out[3][3]) {
  multiplyMatrices(m, true, n, false, out);
}
void MathUtils::multiplyMMT(const double m[3][3], const double n[3][3], double out[3][3]) {
  multiplyMatrices(m, false, n, true, out);
}
void MathUtils::multiplyMTMT(const double m[3][3], const double n[3][3], double out[3][3]) {
  multiplyMatrices(m, true, n, true, out);
}

void MathUtils::multiplyVVM(const double* a, const double* b, double out[3][3]) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) out[i][j] = a[i] * b[j];
  }
}

void MathUtils::multiplyMVM(const double m[3][3], const double* v, double out[3][3]) {
  for (int i = 0; i < 3; ++i) crossProduct(m[i], v, out[i]);
}

void MathUtils::multiplyQQ(const double* q, const double* p, double* out) {
  out[0] = q[3] * p[0] + q[0] * p[3] + q[1] * p[2] - q[2] * p[1];
  out[1] = q[3] * p[1] + q[1] * p[3] + q[2] * p[0] - q[0] * p[2];
  out[2] = q[3] * p[2] + q[2] * p[3] + q[0] * p[1] - q[1] * p[0];
  out[3] = q[3] * p[3] - q[0] * p[0] - q[1] * p[1] - q[2] * p[2];
}

void MathUtils::qToMatrix(const double* q, double out[3][3]) {
  const double x = q[0], y = q[1], z = q[2], w = q[3];
  out[0][0] = 1.0 - 2.0 * (y * y + z * z);
  out[0][1] = 2.0 * (x * y + w * z);
  out[0][2] = 2.0 * (x * z - w * y);
  out[1][0] = 2.0 * (x * y - w * z);
  out[1][1] = 1.0 - 2.0 * (x * x + z * z);
  out[1][2] = 2.0 * (y * z + w * x);
  out[2][0] = 2.0 * (x * z + w * y);
  out[2][1] = 2.0 * (y * z - w * x);
  out[2][2] = 1.0 - 2.0 * (x * x + y * y);
}

void MathUtils::matrixToQ(const double m[3][3], double* q) {
  // Only the largest component is taken from a square root; the others come
  // from sums and differences of the off-diagonal elements divided by it. Taking
  // every component from its own root loses half the digits of a component near
  // zero (its square drowns in the rounding of the diagonal), which shows up as
  // rate noise in finite differences of sampled attitudes.
  const double trace = m[0][0] + m[1][1] + m[2][2];
  const double fourSquares[4] = {1.0 + 2.0 * m[0][0] - trace, 1.0 + 2.0 * m[1][1] - trace,
                                 1.0 + 2.0 * m[2][2] - trace, 1.0 + trace};
  int largest = 3;
  for (int i = 0; i < 3; ++i) {
    if (fourSquares[i] > fourSquares[largest]) largest = i;
  }
  if (!(fourSquares[largest] > 0.0)) {
    q[0] = q[1] = q[2] = q[3] = 0.0;
    normaliseQuaternion(q);
    return;
  }
  // 4wx, 4wy, 4wz and 4xy, 4xz, 4yz from the matrix's skew and symmetric parts.
  const double wx = m[1][2] - m[2][1], wy = m[2][0] - m[0][2], wz = m[0][1] - m[1][0];
  const double xy = m[0][1] + m[1][0], xz = m[0][2] + m[2][0], yz = m[1][2] + m[2][1];
  const double root = std::sqrt(fourSquares[largest]);
  const double scale = 1.0 / (2.0 * root);
  switch (largest) {
    case 0: q[0] = root / 2.0; q[1] = xy * scale; q[2] = xz * scale; q[3] = wx * scale; break;
    case 1: q[0] = xy * scale; q[1] = root / 2.0; q[2] = yz * scale; q[3] = wy * scale; break;
    case 2: q[0] = xz * scale; q[1] = yz * scale; q[2] = root / 2.0; q[3] = wz * scale; break;
    default: q[0] = wx * scale; q[1] = wy * scale; q[2] = wz * scale; q[3] = root / 2.0; break;
  }
  normaliseQuaternion(q);
}

double MathUtils::roundOff(double value, double tolerance) { return std::fabs(value) < tolerance ? 0.0 : value; }

double MathUtils::ceilPrecised(double value, int digits) {
  const double scale = std::pow(10.0, digits);
  return std::ceil(value * scale) / scale;
}

double MathUtils::ceil(double value, int digits) {
  const double result = ceilPrecised(value, digits);
  return std::fabs(result) < 1.0 / std::pow(10.0, digits) ? 0.0 : result;
}

bool MathUtils::isNullVector(const double* a) {
  return std::fabs(a[0]) <= kNullTolerance && std::fabs(a[1]) <= kNullTolerance && std::fabs(a[2]) <= kNullTolerance;
}

bool MathUtils::isUnitVector(const double* a) { return std::fabs(normVector(a) - 1.0) < kUnitTolerance; }

void MathUtils::printM(const double m[3][3]) {
  qent::standardOutput() << std::fixed << std::setprecision(9);
  for (int i = 0; i < 3; ++i) {
    qent::standardOutput() << "  ";
    for (int j = 0; j < 3; ++j) qent::standardOutput() << std::setw(12) << m[i][j] << ' ';
    qent::standardOutput() << std::endl;
  }
}

void MathUtils::printV(const double* a) { qent::standardOutput() << a[0] << ' ' << a[1] << ' ' << a[2] << '\n'; }

}  // namespace sims
