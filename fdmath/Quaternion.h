#pragma once
// Attitude quaternion (x, y, z, w): vector part first, scalar last, Hamilton
// product. Unit norm is not an invariant; the rotation types normalise.

#include "fdmath/Matrix3.h"
#include "fdmath/Vector3.h"

#include <ostream>
#include <vector>

class Vector;

class Quaternion {
public:
  Quaternion() : x(0.0), y(0.0), z(0.0), w(1.0) {}
  Quaternion(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}
  explicit Quaternion(const std::vector<double>& q);
  explicit Quaternion(const Vector& q);
  // Axis-angle form (axis * sin(angle/2), cos(angle/2)); the axis is used as given.
  Quaternion(const Vector3& axis, double angle);
  // The pure quaternion (v, 0).
  explicit Quaternion(const Vector3& v);

  // Time derivatives of the axis-angle quaternion of a fixed axis.
  static Quaternion QuaternionDerivative(const Vector3& axis, double angle, double rate);
  static Quaternion QuaternionDerivative(const Vector3& axis, double angle, double rate, double acceleration);

  void setComponents(double x_, double y_, double z_, double w_);
  Vector getVector4() const;
  Vector3 getVector3() const { return Vector3(x, y, z); }
  Vector3 getDir() const;
  const double& at(unsigned int i) const;
  double& at(unsigned int i);

  Quaternion& operator*=(double k);
  Quaternion operator*(double k) const;
  Quaternion& operator/=(double k);
  Quaternion operator/(double k) const;
  double norm() const;
  Quaternion& normalise();
  Quaternion& conj();
  // In place: conj(q) / |q|^2.
  Quaternion& inv();

  double x;
  double y;
  double z;
  double w;
};

Quaternion operator*(double k, Quaternion q);
Quaternion normalise(Quaternion q);
Quaternion conj(const Quaternion& q);
Quaternion inv(const Quaternion& q);
Quaternion operator*(const Quaternion& a, const Quaternion& b);
// A(q) v: the components of v in the rotated frame.
Vector3 operator*(const Vector3& v, const Quaternion& q);
Quaternion operator+(const Quaternion& a, const Quaternion& b);
Quaternion operator-(const Quaternion& a, const Quaternion& b);
std::ostream& operator<<(std::ostream& os, const Quaternion& q);

// Rotation angle between two attitudes, in [0, pi].
double angle(const Quaternion& q1, const Quaternion& q2);
Matrix3 quaMat(const Quaternion& q);
Quaternion matQua(const Matrix3& m);
void qua2dirAng(const Quaternion& q, Vector3& axis, double& ang);
