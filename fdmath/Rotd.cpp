#include "fdmath/Rotd.h"

#include "fdmath/CallerChain.h"
#include "fdmath/Doubled.h"
#include "fdmath/ExceptionStringVector.h"
#include "fdmath/MathConstants.h"
#include "fdmath/Matrix3d.h"
#include "fdmath/StreamText.h"
#include "fdmath/Vector3d.h"

#include <cmath>

namespace {

// The skew matrix of the rate: Adot = Omega A.
Matrix3 rateMatrix(const Vector3& w) { return Matrix3(0.0, w.z, -w.y, -w.z, 0.0, w.x, w.y, -w.x, 0.0); }

}  // namespace

Vector3 quaDot2rate(const Quaternion& q, const Quaternion& qd) { return 2.0 * (conj(q) * qd).getVector3(); }

Rotd::Rotd(Quaternion quaternion, const Vector3& rate)
    : q(withCallerChain("Rotd::Rotd( Quaternion q, const Vector3 &angRate )",
                        [&] { return normalise(quaternion); })),
      angRate(rate) {}

Rotd::Rotd(Quaternion quaternion, const Quaternion& qd) {
  withCallerChain("Rotd::Rotd( Quaternion q, const Quaternion &qd )", [&] {
    q = normalise(quaternion);
    angRate = quaDot2rate(q, qd);
  });
}

Rotd::Rotd(const Matrix3& a, const Vector3& rate) : q(matQua(a)), angRate(rate) {}

Rotd::Rotd(const Rot& rot, const Vector3& rate) : q(rot.getQuaternion()), angRate(rate) {}

Rotd::Rotd(const Matrix3& a, const Matrix3& ad) {
  static const std::string sCaller = "Rotd::Rotd( const Matrix3 &a, const Matrix3 &ad )";
  withCallerChain(sCaller, [&] {
    q = matQua(a);
    const Matrix3 W = ad * transpose(a);
    const double m = abs(W + transpose(W)).max();
    if (m < PICO) {
      angRate = Vector3(W.at(1, 2), W.at(2, 0), W.at(0, 1));
      return;
    }
    throw ExceptionStringVector(sCaller, "matrix ad*transpose(a) does not represent a valid angular velocity vector",
                                {"ad*transpose(a)"}, {streamText(W)},
                                "expected matrix follows pattern {{0,wz,-wy},{-wz,0,wx},{wy,-wx,0}}");
  });
}

Rotd::Rotd(Vector3d uudot, const Doubled& angangdot) {
  withCallerChain("Rotd::Rotd( const Vector3d &uudot, const double &ang, const double &angder )", [&] {
    uudot.normalise();
    const Vector3& u = uudot._v;
    const Vector3& ud = uudot._vd;
    const double theta = angangdot.getX();
    const double thetad = angangdot.getXd();
    q = Rot(u, theta).getQuaternion();
    const double c = std::cos(theta / 2.0);
    const double s = std::sin(theta / 2.0);
    const Vector3 vd = (c * thetad / 2.0) * u + s * ud;
    angRate = quaDot2rate(q, Quaternion(vd.x, vd.y, vd.z, -s * thetad / 2.0));
  });
}

Rot Rotd::getRot() const {
  return withCallerChain("Rot Rotd::getRot() const", [&] { return Rot(q); });
}

Matrix3 Rotd::getMatd() const { return rateMatrix(angRate) * quaMat(q); }

Matrix3d Rotd::getMatMatd() const { return Matrix3d(quaMat(q), getMatd()); }

Rotd Rotd::inv() {
  angRate = (q * conj(Quaternion(angRate)) * conj(q)).getVector3();
  q.conj();
  return *this;
}

Rotd inv(const Rotd& rotd) {
  Rotd copy = rotd;
  return copy.inv();
}

Rotd operator*(const Rotd& r1, const Rotd& r2) {
  const Quaternion& q1 = r1.getQuaternion();
  const Quaternion& q2 = r2.getQuaternion();
  const Quaternion Q = q2 * q1;
  const Quaternion Qd = (q2 / 2.0) * (Quaternion(r2.getAngRate()) * q1 + q1 * Quaternion(r1.getAngRate()));
  return Rotd(Q, Qd);
}

Vector3d operator*(const Rotd& rotd, const Vector3d& s) {
  return withCallerChain("Vector3d operator*( const Rotd &rotd, const Vector3d &s )", [&] {
    const Matrix3 A = quaMat(rotd.getQuaternion());
    const Vector3 r = A * s._v;
    return Vector3d(r, A * s._vd - cross(rotd.getAngRate(), r));
  });
}

Vector3d operator*(const Vector3d& s, const Rotd& rotd) {
  return withCallerChain("Vector3d operator*( const Vector3d &s, const Rotd &rotd )", [&] {
    const Matrix3 At = quaMat(conj(rotd.getQuaternion()));
    const Vector3 wr = At * rotd.getAngRate();
    const Vector3 r = At * s._v;
    return Vector3d(r, At * s._vd + cross(wr, r));
  });
}

std::ostream& operator<<(std::ostream& os, const Rotd& rotd) {
  return os << "quaternion : " << rotd.getQuaternion() << ", ang rate : " << rotd.getAngRate();
}
