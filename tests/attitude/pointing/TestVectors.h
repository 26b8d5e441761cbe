#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>

// Independent vector and matrix arithmetic for the pointing tests, so that
// expected values are not computed with the library's own helpers.
namespace qent_test {

using Vec = std::array<double, 3>;
using Mat = std::array<Vec, 3>;  // rows

constexpr double kDegree = 3.14159265358979323846 / 180.0;

inline Vec vec(const double* v) { return {v[0], v[1], v[2]}; }
inline Vec operator+(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec operator-(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec operator*(double s, const Vec& a) { return {s * a[0], s * a[1], s * a[2]}; }
inline double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double norm(const Vec& a) { return std::sqrt(dot(a, a)); }
inline Vec unit(const Vec& a) { return (1.0 / norm(a)) * a; }
// From the sine and the cosine together: the arc cosine alone cannot tell an
// angle below about 1e-6 degrees from none (one rounding of the cosine below
// 1 already reads 8.5e-7 degrees).
inline double angleDeg(const Vec& a, const Vec& b) {
  const Vec ua = unit(a), ub = unit(b);
  return std::atan2(norm(cross(ua, ub)), dot(ua, ub)) / kDegree;
}
inline Mat mat(const double m[3][3]) {
  return {Vec{m[0][0], m[0][1], m[0][2]}, Vec{m[1][0], m[1][1], m[1][2]}, Vec{m[2][0], m[2][1], m[2][2]}};
}
inline Vec operator*(const Mat& m, const Vec& v) { return {dot(m[0], v), dot(m[1], v), dot(m[2], v)}; }
inline Mat transpose(const Mat& m) {
  return {Vec{m[0][0], m[1][0], m[2][0]}, Vec{m[0][1], m[1][1], m[2][1]}, Vec{m[0][2], m[1][2], m[2][2]}};
}
// v turned right-handedly about the unit axis by degrees.
inline Vec rotated(const Vec& v, const Vec& axis, double degrees) {
  const Vec n = unit(axis);
  const double c = std::cos(degrees * kDegree), s = std::sin(degrees * kDegree);
  return c * v + s * cross(n, v) + ((1.0 - c) * dot(n, v)) * n;
}

// The spacecraft-to-inertial matrix of an attitude quaternion (x, y, z, w),
// the quaternion mapping inertial components to spacecraft components.
inline Mat attitudeMatrix(const double q[4]) {
  const double x = q[0], y = q[1], z = q[2], w = q[3];
  // Inertial to spacecraft: (w^2 - |v|^2) I + 2 v v^T + 2 w [v x].
  const Mat toSpacecraft = {Vec{w * w - x * x - y * y - z * z + 2 * x * x, 2 * x * y - 2 * w * z, 2 * x * z + 2 * w * y},
                            Vec{2 * x * y + 2 * w * z, w * w - x * x - y * y - z * z + 2 * y * y, 2 * y * z - 2 * w * x},
                            Vec{2 * x * z - 2 * w * y, 2 * y * z + 2 * w * x, w * w - x * x - y * y - z * z + 2 * z * z}};
  return transpose(toSpacecraft);
}

inline void expectNear(const Vec& actual, const Vec& expected, double tolerance, const char* what = "") {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " component " << i;
  }
}

}  // namespace qent_test
