/*
 * Builds rotation matrices and axis frames, converts between angles, quaternions and vectors, and
 * answers geometric questions such as where a ray meets an ellipsoid. Angles are passed and
 * returned in degrees, except by rotateVectorRad, and become radians just before the trigonometry.
 * The frame builders normalise their inputs, complete a right-handed set with cross products and
 * store the axes as columns. No state is kept between calls.
 */
#include "attitude/config/MathUtils.h"

#include <algorithm>
#include <cmath>

namespace sims {

namespace {

// Compared with squared lengths, which saves a square root: 1e-12 stands for a length of 1e-6.
constexpr double kTinySquaredNorm = 1e-12;

// The right-handed rotation matrix about one coordinate axis; any other axis
// value gives the unit matrix.
void elementaryRotation(int axis, double angleDeg, double out[3][3]) {
  MathUtils::identityMatrix(out);
  if (axis < MathUtils::X || axis > MathUtils::Z) return;
  const double angle = angleDeg * MathUtils::DEG_TO_RAD;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  // The two axes that follow in cyclic order, so one sign pattern serves all three rotations. This
  // needs axes numbered 0 to 2: axis 1 gives i = 2 and j = 0, which puts -s in out[2][0] and s in
  // out[0][2].
  const int i = (axis + 1) % 3;
  const int j = (axis + 2) % 3;
  out[i][i] = c;
  out[i][j] = -s;
  out[j][i] = s;
  out[j][j] = c;
}

void setColumns(const double* x, const double* y, const double* z, double out[3][3]) {
  for (int i = 0; i < 3; ++i) {
    out[i][0] = x[i];
    out[i][1] = y[i];
    out[i][2] = z[i];
  }
}

}  // namespace

void MathUtils::rotateVector(const double* v, const double* axis, double angle, double* out) {
  rotateVectorRad(v, axis, angle * DEG_TO_RAD, out);
}

void MathUtils::rotateVectorRad(const double* v, const double* axis, double angle, double* out) {
  double n[3];
  // The matrix below is a rotation only for a unit axis, so the length of the given axis has no
  // effect.
  directionVector(axis, n);
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double g = 1.0 - c;
  // Rodrigues' formula in matrix form. For axis (0, 0, 1) and 90 degrees, c is 0 and s and g are
  // 1, so (1, 0, 0) turns into (0, 1, 0).
  const double rotation[3][3] = {
      {g * n[0] * n[0] + c, g * n[0] * n[1] - s * n[2], g * n[0] * n[2] + s * n[1]},
      {g * n[0] * n[1] + s * n[2], g * n[1] * n[1] + c, g * n[1] * n[2] - s * n[0]},
      {g * n[0] * n[2] - s * n[1], g * n[1] * n[2] + s * n[0], g * n[2] * n[2] + c}};
  // The product goes to a local array first, so v and out may be the same array.
  double rotated[3];
  multiplyMV(rotation, v, rotated);
  copyVect(rotated, out);
}

void MathUtils::frameFromAngles(double alpha, double beta, double out[3][3]) {
  frameFromAngles(alpha, beta, X, Y, out);
}

void MathUtils::frameFromAngles(double alpha, double beta, double gamma, double out[3][3]) {
  if (alpha == 0.0 && beta == 0.0 && gamma == 0.0) {
    identityMatrix(out);
    return;
  }
  double first[3][3];
  double third[3][3];
  frameFromAngles(alpha, beta, X, Y, first);
  elementaryRotation(Z, gamma, third);
  // Matrix products do not commute: swapping the operands would give another frame as soon as
  // gamma and one of the other angles are non-zero.
  multiplyMM(first, third, out);
}

void MathUtils::frameFromAngles(double alpha, double beta, Axis first, Axis second, double out[3][3]) {
  if (alpha == 0.0 && beta == 0.0) {
    identityMatrix(out);
    return;
  }
  double left[3][3];
  double right[3][3];
  elementaryRotation(first, alpha, left);
  elementaryRotation(second, beta, right);
  multiplyMM(left, right, out);
}

// The vector part goes to q[0] to q[2] and the scalar part to q[3]. The products combine phi about
// X, theta about Y and psi about Z as Rz * Ry * Rx. With phi = 90 and the others 0, q is about
// (0.707, 0, 0, 0.707).
void MathUtils::eulerAnglesToQuaternion(double phi, double theta, double psi, double* q) {
  const double halfPhi = phi * DEG_TO_RAD / 2.0;
  const double halfTheta = theta * DEG_TO_RAD / 2.0;
  const double halfPsi = psi * DEG_TO_RAD / 2.0;
  const double cPhi = std::cos(halfPhi), sPhi = std::sin(halfPhi);
  const double cTheta = std::cos(halfTheta), sTheta = std::sin(halfTheta);
  const double cPsi = std::cos(halfPsi), sPsi = std::sin(halfPsi);
  q[0] = sPhi * cTheta * cPsi - cPhi * sTheta * sPsi;
  q[1] = cPhi * sTheta * cPsi + sPhi * cTheta * sPsi;
  q[2] = cPhi * cTheta * sPsi - sPhi * sTheta * cPsi;
  q[3] = cPhi * cTheta * cPsi + sPhi * sTheta * sPsi;
}

// The direction of z is kept exactly, while v only selects the half-plane that holds the X axis.
// For z = (0, 0, 2) and v = (1, 0, 1) the axes become X (1, 0, 0), Y (0, 1, 0), Z (0, 0, 1).
// Parallel inputs give a zero normal and so define no frame.
void MathUtils::frameFromVectors(const double* z, const double* v, double out[3][3]) {
  double axisZ[3], axisY[3], axisX[3], normal[3];
  directionVector(z, axisZ);
  crossProduct(axisZ, v, normal);
  directionVector(normal, axisY);
  crossProduct(axisY, axisZ, axisX);
  setColumns(axisX, axisY, axisZ, out);
}

// Here x is kept and y is bent until it is perpendicular: x = (1, 0, 0) with y = (1, 1, 0) gives
// the Y axis (0, 1, 0). The inputs must not be parallel.
void MathUtils::frameFromXYVectors(const double* x, const double* y, double out[3][3]) {
  double axisX[3], unitY[3], normal[3], axisZ[3], axisY[3];
  directionVector(x, axisX);
  directionVector(y, unitY);
  crossProduct(axisX, unitY, normal);
  directionVector(normal, axisZ);
  crossProduct(axisZ, axisX, axisY);
  setColumns(axisX, axisY, axisZ, out);
}

void MathUtils::computeOrthoVector(const double* a, const double* b, double* out) {
  double unitA[3], unitB[3], difference[3];
  directionVector(a, unitA);
  directionVector(b, unitB);
  const double factor = dotProduct(unitA, unitB) / dotProduct(unitA, unitA);
  // Removes the part of b that lies along a. For a = (1, 0, 0) and b = (1, 1, 0), factor is 0.707
  // and (0, 0.707, 0) remains, which is then scaled to unit length.
  for (int i = 0; i < 3; ++i) difference[i] = unitB[i] - factor * unitA[i];
  directionVector(difference, out);
}

void MathUtils::findPerpendicularVector(const double* a, double* out) {
  const double unitX[3] = {1.0, 0.0, 0.0};
  if (dotProduct(a, a) < kTinySquaredNorm) {
    copyVect(unitX, out);
    return;
  }
  const double ax = std::fabs(a[0]), ay = std::fabs(a[1]), az = std::fabs(a[2]);
  double axis[3] = {0.0, 0.0, 0.0};
  // Picks the coordinate axis with the smallest component of a, the one furthest from parallel, so
  // the cross product stays well away from zero. For a = (3, 1, 2) that is Y, and the normal is
  // (-2, 0, 3). Ties fall through to a later axis.
  if (ax < ay && ax < az) {
    axis[0] = 1.0;
  } else if (ay <= ax && ay < az) {
    axis[1] = 1.0;
  } else {
    axis[2] = 1.0;
  }
  double normal[3];
  crossProduct(a, axis, normal);
  if (dotProduct(normal, normal) < kTinySquaredNorm) {
    copyVect(unitX, out);
    return;
  }
  directionVector(normal, out);
}

void MathUtils::anglesToVector(double longitude, double latitude, double* out) {
  const double lon = longitude * DEG_TO_RAD;
  const double lat = latitude * DEG_TO_RAD;
  out[0] = std::cos(lat) * std::cos(lon);
  out[1] = std::cos(lat) * std::sin(lon);
  out[2] = std::sin(lat);
}

double MathUtils::vectorToAngles(const double* v, double& longitude, double& latitude) {
  const double norm = normVector(v);
  // atan2 uses the signs of both components, so (-1, -1) gives -135 degrees, where the bare
  // quotient would give 45.
  longitude = std::atan2(v[1], v[0]) * RAD_TO_DEG;
  // A zero vector has no direction; it is given latitude 0.
  const double ratio = norm == 0.0 ? 0.0 : std::max(-1.0, std::min(1.0, v[2] / norm));
  // Rounding can push the quotient just past 1, where asin gives NaN; the clamp above prevents
  // that.
  latitude = std::asin(ratio) * RAD_TO_DEG;
  return latitude;
}

double MathUtils::apparentDiameter(const double* position, double radius) {
  const double distance = normVector(position);
  // Twice the angle between the line to the centre and a tangent: radius 1 at distance 2 gives 60
  // degrees. From the surface inwards the result is 180, which also keeps a zero distance out of
  // the division.
  if (radius < distance) return 2.0 * std::asin(radius / distance) * RAD_TO_DEG;
  return 180.0;
}

double MathUtils::distanceLineFromPoint(const double* p, const double* d) {
  return normVector(p) * std::sin(computeAngle(p, d) * DEG_TO_RAD);
}

// Counts how often the outline winds round the point; any non-zero count means inside, so vertices
// may run either way. The modulo closes the outline, so the first vertex need not be repeated.
bool MathUtils::pointInPolygon(int count, const double (*vertices)[2], const double* point) {
  if (count <= 0) return false;
  int winding = 0;
  for (int i = 0; i < count; ++i) {
    const double* from = vertices[i];
    const double* to = vertices[(i + 1) % count];
    const double side = (to[0] - from[0]) * (point[1] - from[1]) - (point[0] - from[0]) * (to[1] - from[1]);
    // An edge includes its lower end but not its upper one, so a vertex level with the point is
    // not counted twice and horizontal edges never count. In the square (0,0), (2,0), (2,2),
    // (0,2), point (1,1) is counted by the right edge alone.
    if (from[1] <= point[1]) {
      if (to[1] > point[1] && side > 0.0) ++winding;
    } else if (to[1] <= point[1] && side < 0.0) {
      --winding;
    }
  }
  return winding != 0;
}

bool MathUtils::intersectEllipsoid(const double* semiAxes, const double* position, const double* direction,
                                   double* out) {
  // Scaling by the mean semi-axis keeps the coefficients near unity.
  const double mean = (semiAxes[0] + semiAxes[1] + semiAxes[2]) / 3.0;
  double alpha = 0.0, beta = 0.0, gamma = 0.0;
  for (int i = 0; i < 3; ++i) {
    const double scaled = semiAxes[i] / mean;
    const double weight = 1.0 / (scaled * scaled);
    alpha += direction[i] * direction[i] * weight;
    beta += position[i] * direction[i] * weight;
    gamma += position[i] * position[i] * weight;
  }
  gamma -= mean * mean;
  // The coefficients belong to alpha * t^2 + 2 * beta * t + gamma = 0, with t the multiple of
  // direction; a negative discriminant means the line misses.
  const double discriminant = 4.0 * beta * beta - 4.0 * alpha * gamma;
  if (discriminant < 0.0) return false;
  const double root = std::sqrt(discriminant);
  const double lambda1 = (-2.0 * beta + root) / (2.0 * alpha);
  const double lambda2 = (-2.0 * beta - root) / (2.0 * alpha);
  double lambda = 0.0;
  // Takes the nearest hit ahead; from inside, the one positive root is the exit point. For a unit
  // sphere, position (3, 0, 0) and direction (-1, 0, 0), the roots are 4 and 2, so the hit is (1,
  // 0, 0). When false is returned, out is left untouched.
  if (lambda1 > 0.0 && lambda2 > 0.0) {
    lambda = std::min(lambda1, lambda2);
  } else if (lambda1 > 0.0) {
    lambda = lambda1;
  } else if (lambda2 > 0.0) {
    lambda = lambda2;
  } else {
    return false;
  }
  for (int i = 0; i < 3; ++i) out[i] = position[i] + lambda * direction[i];
  return true;
}

}  // namespace sims
