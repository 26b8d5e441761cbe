#pragma once
// A rotation with its angular rate and angular acceleration, both of the
// rotated frame relative to the reference frame, expressed in the rotated frame.

#include "fdmath/Quaternion.h"
#include "fdmath/Rotd.h"
#include "fdmath/Vector3.h"

#include <ostream>

struct Doubledd;
class Vector3dd;

class Rotdd {
public:
  Rotdd() = default;
  Rotdd(Quaternion q, const Vector3& angRate, const Vector3& angAcc);
  Rotdd(const Rotd& rotd, const Vector3& angAcc);
  // From a quaternion and its first and second time derivatives.
  Rotdd(Quaternion q, const Quaternion& qd, const Quaternion& qdd);
  // From an axis and an angle, each with two time derivatives.
  Rotdd(Vector3dd uudotdot, const Doubledd& angangdotdot);

  const Quaternion& getQuaternion() const { return q; }
  const Vector3& getAngRate() const { return angRate; }
  const Vector3& getAngAcc() const { return angAcc; }
  Rotd getRotd() const;
  // The first and second time derivatives of the quaternion.
  Quaternion getQuad() const;
  Quaternion getQuadd() const;

private:
  Quaternion q;
  Vector3 angRate;
  Vector3 angAcc;
};

// The acceleration 2 vec(conj(q) qdd - conj(q) qd conj(q) qd); q is not normalised.
Vector3 quaDotDot2acc(const Quaternion& q, const Quaternion& qd, const Quaternion& qdd);
Rotdd inv(const Rotdd& rotdd);
Rotdd operator*(const Rotdd& r1, const Rotdd& r2);
Vector3dd operator*(const Rotdd& rotdd, const Vector3dd& a);
Vector3dd operator*(const Vector3dd& a, const Rotdd& rotdd);
std::ostream& operator<<(std::ostream& os, const Rotdd& rotdd);
