#include "fdmath/Rot.h"

#include "fdmath/CallerChain.h"
#include "fdmath/Vector.h"

Rot::Rot(Quaternion quaternion)
    : q(withCallerChain("Rot::Rot( Quaternion q )", [&] { return normalise(quaternion); })) {}

Rot::Rot(const Matrix3& m) : q(matQua(m)) {}

Rot::Rot(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis) : q(matQua(Matrix3(xAxis, yAxis, zAxis))) {}

Rot::Rot(const Vector& vQua)
    : q(withCallerChain("Rot::Rot( const Vector &vQua )", [&] { return Quaternion(normalise(vQua)); })) {}

Rot::Rot(double x, double y, double z, double a)
    : q(withCallerChain("Rot::Rot( double x, double y, double z, double a )",
                        [&] { return normalise(Quaternion(x, y, z, a)); })) {}

Rot::Rot(const Vector3& u, double ang)
    : q(withCallerChain("Rot::Rot( const Vector3 &u, double ang )",
                        [&] { return Quaternion(normalise(u), ang); })) {}

Rot Rot::inv() {
  q.inv();
  return *this;
}

Rot inv(const Rot& rot) {
  Rot result;
  result = rot;
  return result.inv();
}

Rot operator*(const Rot& r1, const Rot& r2) { return Rot(r2.getQuaternion() * r1.getQuaternion()); }

Vector3 operator*(const Rot& rot, const Vector3& v) {
  return withCallerChain("Vector3 operator*( const Rot &rot, const Vector3 &v )",
                         [&] { return v * rot.getQuaternion(); });
}

Vector3 operator*(const Vector3& v, const Rot& rot) {
  return withCallerChain("Vector3 operator*( const Vector3 &v, const Rot &rot )",
                         [&] { return v * conj(rot.getQuaternion()); });
}

std::ostream& operator<<(std::ostream& os, const Rot& rot) { return os << rot.getQuaternion(); }
