#include "fdmath/Quaternion.h"

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/ExceptionInvalidSize.h"
#include "fdmath/ExceptionOutOfRange.h"
#include "fdmath/MathConstants.h"
#include "fdmath/Vector.h"
#include "fdmath/calculus.h"

#include <cmath>

Quaternion::Quaternion(const std::vector<double>& q) {
  if (q.size() != 4) {
    throw ExceptionInvalidSize<std::vector<double>>("Quaternion::Quaternion( const std::vector<double> &q )", "q", 4,
                                                    q, "");
  }
  setComponents(q[0], q[1], q[2], q[3]);
}

Quaternion::Quaternion(const Vector& q) {
  if (q.size() != 4) throw ExceptionInvalidSize<Vector>("Quaternion::Quaternion( const Vector &q )", "q", 4, q, "");
  setComponents(q[0], q[1], q[2], q[3]);
}

Quaternion::Quaternion(const Vector3& axis, double angle) {
  const double s = std::sin(angle / 2.0);
  setComponents(axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2.0));
}

Quaternion::Quaternion(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0) {}

Quaternion Quaternion::QuaternionDerivative(const Vector3& axis, double angle, double rate) {
  const double c = std::cos(angle / 2.0);
  const double s = std::sin(angle / 2.0);
  const Vector3 v = (c * rate / 2.0) * axis;
  return Quaternion(v.x, v.y, v.z, -s * rate / 2.0);
}

Quaternion Quaternion::QuaternionDerivative(const Vector3& axis, double angle, double rate, double acceleration) {
  const double c = std::cos(angle / 2.0);
  const double s = std::sin(angle / 2.0);
  const Vector3 v = (c * acceleration / 2.0 - s * rate * rate / 4.0) * axis;
  return Quaternion(v.x, v.y, v.z, -s * acceleration / 2.0 - c * rate * rate / 4.0);
}

void Quaternion::setComponents(double x_, double y_, double z_, double w_) {
  x = x_;
  y = y_;
  z = z_;
  w = w_;
}

Vector Quaternion::getVector4() const { return Vector(std::vector<double>{x, y, z, w}); }

Vector3 Quaternion::getDir() const {
  return withCallerChain("Vector3 Quaternion::getDir() const", [&] { return ::normalise(getVector3()); });
}

const double& Quaternion::at(unsigned int i) const {
  if (i > 3) throw ExceptionOutOfRange<unsigned int>("const double& Quaternion::at( unsigned int i ) const", "i", 0u,
                                                     3u, i, "");
  return i == 0 ? x : i == 1 ? y : i == 2 ? z : w;
}

double& Quaternion::at(unsigned int i) {
  if (i > 3) throw ExceptionOutOfRange<unsigned int>("double& Quaternion::at( unsigned int i )", "i", 0u, 3u, i, "");
  return i == 0 ? x : i == 1 ? y : i == 2 ? z : w;
}

Quaternion& Quaternion::operator*=(double k) {
  setComponents(x * k, y * k, z * k, w * k);
  return *this;
}

Quaternion Quaternion::operator*(double k) const { return Quaternion(*this) *= k; }

Quaternion& Quaternion::operator/=(double k) {
  if (!(std::fabs(k) > PICO)) {
    throw ExceptionDivisionByZero("Quaternion& Quaternion::operator/=( double k )", "k", PICO, k, "");
  }
  setComponents(x / k, y / k, z / k, w / k);
  return *this;
}

Quaternion Quaternion::operator/(double k) const {
  return withCallerChain("Quaternion Quaternion::operator/( double k ) const",
                         [&] { return Quaternion(*this) /= k; });
}

double Quaternion::norm() const { return std::sqrt(x * x + y * y + z * z + w * w); }

Quaternion& Quaternion::normalise() {
  static const std::string sCaller = "Quaternion& Quaternion::normalise()";
  return withCallerChain(sCaller, [&]() -> Quaternion& {
    const double n = norm();
    if (!(n > PICO)) throw ExceptionDivisionByZero(sCaller, "quaternion norm", PICO, n, "");
    return *this /= n;
  });
}

Quaternion& Quaternion::conj() {
  x = -x;
  y = -y;
  z = -z;
  return *this;
}

Quaternion& Quaternion::inv() {
  return withCallerChain("Quaternion Quaternion::inv() const", [&]() -> Quaternion& {
    const double n = norm();
    conj();
    *this /= n;
    return *this /= n;
  });
}

Quaternion operator*(double k, Quaternion q) { return q *= k; }

Quaternion normalise(Quaternion q) {
  return withCallerChain("Quaternion normalise( Quaternion q )", [&] { return q.normalise(); });
}

Quaternion conj(const Quaternion& q) { return Quaternion(q).conj(); }

Quaternion inv(const Quaternion& q) {
  return withCallerChain("Quaternion inv( const Quaternion &q )", [&] { return Quaternion(q).inv(); });
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return Quaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                    a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

Vector3 operator*(const Vector3& v, const Quaternion& q) { return quaMat(q) * v; }

Quaternion operator+(const Quaternion& a, const Quaternion& b) {
  return Quaternion(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}

Quaternion operator-(const Quaternion& a, const Quaternion& b) {
  return Quaternion(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
  return os << "{ " << q.x << ", " << q.y << ", " << q.z << ", " << q.w << " }";
}

double angle(const Quaternion& q1, const Quaternion& q2) {
  return withCallerChain("double angle( const Quaternion &q1, const Quaternion &q2 )", [&] {
    const Quaternion p = inv(q1) * q2;
    return 2.0 * std::atan2(p.getVector3().norm(), std::fabs(p.w));
  });
}

Matrix3 quaMat(const Quaternion& q) {
  const double x = q.x, y = q.y, z = q.z, w = q.w;
  return Matrix3(w * w + x * x - y * y - z * z, 2.0 * (x * y + w * z), 2.0 * (x * z - w * y),
                 2.0 * (x * y - w * z), w * w - x * x + y * y - z * z, 2.0 * (y * z + w * x),
                 2.0 * (x * z + w * y), 2.0 * (y * z - w * x), w * w - x * x - y * y + z * z);
}

Quaternion matQua(const Matrix3& m) {
  const long double trace = static_cast<long double>(m.at(0, 0)) + m.at(1, 1) + m.at(2, 2);
  const long double radicands[4] = {(1.0L - trace) / 4.0L + m.at(0, 0) / 2.0L,
                                    (1.0L - trace) / 4.0L + m.at(1, 1) / 2.0L,
                                    (1.0L - trace) / 4.0L + m.at(2, 2) / 2.0L, (1.0L + trace) / 4.0L};
  double q[4];
  for (int i = 0; i < 4; ++i) {
    const double r = static_cast<double>(radicands[i]);
    q[i] = r > 0.0 ? std::sqrt(r) : 0.0;
  }
  // The largest vector component decides the signs of the others; w stays >= 0.
  unsigned int c = 0;
  if (q[1] > q[c]) c = 1;
  if (q[2] > q[c]) c = 2;
  static const unsigned int kPairs[3][2] = {{2, 1}, {0, 2}, {1, 0}};
  const unsigned int a = kPairs[c][0];
  const unsigned int d = kPairs[c][1];
  q[c] = std::copysign(q[c], m.at(d, a) - m.at(a, d));
  q[d] = std::copysign(q[d], (m.at(d, c) + m.at(c, d)) * q[c]);
  q[a] = std::copysign(q[a], (m.at(a, c) + m.at(c, a)) * q[c]);
  return Quaternion(q[0], q[1], q[2], q[3]);
}

void qua2dirAng(const Quaternion& q, Vector3& axis, double& ang) {
  ang = 2.0 * math::acos(q.w);
  const double s = math::sqrt(1.0 - q.w * q.w);
  axis = s > PICO ? Vector3(q.x / s, q.y / s, q.z / s) : Vector3(1.0, 0.0, 0.0);
}
