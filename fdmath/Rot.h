#pragma once
// A rotation: the attitude of a rotated frame relative to a reference frame,
// held as a quaternion whose matrix takes reference components to rotated ones.

#include "fdmath/Matrix3.h"
#include "fdmath/Quaternion.h"
#include "fdmath/Vector3.h"

#include <ostream>

class Vector;

class Rot {
public:
  Rot() = default;
  Rot(Quaternion q);
  Rot(const Matrix3& m);
  // The rotated frame's axes expressed in the reference frame.
  Rot(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis);
  Rot(const Vector& vQua);
  Rot(double x, double y, double z, double a);
  Rot(const Vector3& u, double ang);

  const Quaternion& getQuaternion() const { return q; }
  // Inverts this rotation and returns a copy of the result.
  Rot inv();

private:
  Quaternion q;
};

Rot inv(const Rot& rot);
// (r1 * r2) * v == r1 * (r2 * v).
Rot operator*(const Rot& r1, const Rot& r2);
// Reference-frame components to rotated-frame components.
Vector3 operator*(const Rot& rot, const Vector3& v);
// Rotated-frame components to reference-frame components.
Vector3 operator*(const Vector3& v, const Rot& rot);
std::ostream& operator<<(std::ostream& os, const Rot& rot);
