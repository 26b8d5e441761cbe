#pragma once
// A rotation with the angular rate of the rotated frame relative to the
// reference frame, expressed in the rotated frame: qdot = 0.5 q (w, 0).

#include "fdmath/Matrix3.h"
#include "fdmath/Quaternion.h"
#include "fdmath/Rot.h"
#include "fdmath/Vector3.h"

#include <ostream>

class Doubled;
class Matrix3d;
class Vector3d;

class Rotd {
public:
  Rotd() = default;
  Rotd(Quaternion q, const Vector3& angRate);
  Rotd(Quaternion q, const Quaternion& qd);
  Rotd(const Matrix3& a, const Vector3& angRate);
  Rotd(const Rot& rot, const Vector3& angRate);
  // From an attitude matrix and its time derivative.
  Rotd(const Matrix3& a, const Matrix3& ad);
  // From an axis with its derivative and an angle with its rate.
  Rotd(Vector3d uudot, const Doubled& angangdot);

  const Quaternion& getQuaternion() const { return q; }
  const Vector3& getAngRate() const { return angRate; }
  Rot getRot() const;
  Matrix3 getMatd() const;
  Matrix3d getMatMatd() const;
  // Inverts this rotation and returns a copy of the result.
  Rotd inv();

private:
  Quaternion q;
  Vector3 angRate;
};

// The rate 2 vec(conj(q) qd); q is not normalised.
Vector3 quaDot2rate(const Quaternion& q, const Quaternion& qd);
Rotd inv(const Rotd& rotd);
Rotd operator*(const Rotd& r1, const Rotd& r2);
Vector3d operator*(const Rotd& rotd, const Vector3d& s);
Vector3d operator*(const Vector3d& s, const Rotd& rotd);
std::ostream& operator<<(std::ostream& os, const Rotd& rotd);
