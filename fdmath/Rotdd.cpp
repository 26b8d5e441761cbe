#include "fdmath/Rotdd.h"

#include "fdmath/CallerChain.h"
#include "fdmath/Doubled.h"
#include "fdmath/Vector3d.h"
#include "fdmath/Vector3dd.h"

#include <cmath>

Vector3 quaDotDot2acc(const Quaternion& q, const Quaternion& qd, const Quaternion& qdd) {
  const Quaternion qc = conj(q);
  return 2.0 * (qc * qdd - qc * qd * qc * qd).getVector3();
}

Rotdd::Rotdd(Quaternion quaternion, const Vector3& rate, const Vector3& acc)
    : q(withCallerChain("Rotdd::Rotdd( Quaternion q, const Vector3 &angRate, const Vector3 &angAcc )",
                        [&] { return normalise(quaternion); })),
      angRate(rate),
      angAcc(acc) {}

Rotdd::Rotdd(const Rotd& rotd, const Vector3& acc)
    : q(rotd.getQuaternion()), angRate(rotd.getAngRate()), angAcc(acc) {}

Rotdd::Rotdd(Quaternion quaternion, const Quaternion& qd, const Quaternion& qdd) {
  withCallerChain("Rotdd::Rotdd( Quaternion q, const Quaternion &qd, const Quaternion &qdd )", [&] {
    q = normalise(quaternion);
    angRate = quaDot2rate(q, qd);
    angAcc = quaDotDot2acc(q, qd, qdd);
  });
}

Rotdd::Rotdd(Vector3dd uudotdot, const Doubledd& angangdotdot) {
  withCallerChain("Rotdd::Rotdd( const Vector3dd &uudotdot, const Doubledd &angangdotdot)", [&] {
    const Vector3& u = uudotdot._v;
    const Vector3& ud = uudotdot._vd;
    const Vector3& udd = uudotdot._vdd;
    const double theta = angangdotdot._x;
    const double thetad = angangdotdot._xd;
    const double thetadd = angangdotdot._xdd;
    const Rotd rotd(Vector3d(u, ud), Doubled(theta, thetad));
    q = rotd.getQuaternion();
    angRate = rotd.getAngRate();
    const double c = std::cos(theta / 2.0);
    const double s = std::sin(theta / 2.0);
    const Vector3 vdd = (thetad * c) * ud - (s * thetad * thetad / 4.0) * u + s * udd + (c * thetadd / 2.0) * u;
    const Quaternion qdd(vdd.x, vdd.y, vdd.z, -c * thetad * thetad / 4.0 - s * thetadd / 2.0);
    angAcc = quaDotDot2acc(q, getQuad(), qdd);
  });
}

Rotd Rotdd::getRotd() const {
  return withCallerChain("Rotd Rotdd::getRotd() const", [&] { return Rotd(q, angRate); });
}

Quaternion Rotdd::getQuad() const { return (0.5 * q) * Quaternion(angRate); }

Quaternion Rotdd::getQuadd() const { return (0.5 * q) * Quaternion(angAcc) + (0.5 * getQuad()) * Quaternion(angRate); }

Rotdd inv(const Rotdd& rotdd) {
  const Quaternion& q = rotdd.getQuaternion();
  const Quaternion qc = conj(q);
  const Vector3 rate = (q * conj(Quaternion(rotdd.getAngRate())) * qc).getVector3();
  const Vector3 acc = (q * conj(Quaternion(rotdd.getAngAcc())) * qc).getVector3();
  return Rotdd(qc, rate, acc);
}

Rotdd operator*(const Rotdd& r1, const Rotdd& r2) {
  const Quaternion& q1 = r1.getQuaternion();
  const Quaternion& q2 = r2.getQuaternion();
  const Quaternion q1d = r1.getQuad();
  const Quaternion q2d = r2.getQuad();
  const Quaternion Q = q2 * q1;
  const Quaternion Qd = q2d * q1 + q2 * q1d;
  const Quaternion Qdd = r2.getQuadd() * q1 + 2.0 * (q2d * q1d) + q2 * r1.getQuadd();
  return Rotdd(Q, Qd, Qdd);
}

Vector3dd operator*(const Rotdd& rotdd, const Vector3dd& a) {
  return withCallerChain("Vector3dd operator*( const Rotdd &rotdd, const Vector3dd &a )", [&] {
    const Matrix3 A = quaMat(rotdd.getQuaternion());
    const Vector3& w = rotdd.getAngRate();
    const Vector3& wd = rotdd.getAngAcc();
    const Vector3 r = A * a._v;
    const Vector3 rd = A * a._vd - cross(w, r);
    const Vector3 rdd = A * a._vdd - 2.0 * cross(w, rd) - cross(wd, r) - cross(w, cross(w, r));
    return Vector3dd(r, rd, rdd);
  });
}

Vector3dd operator*(const Vector3dd& a, const Rotdd& rotdd) {
  return withCallerChain("Vector3dd operator*( const Vector3dd &a, const Rotdd &rotdd )", [&] {
    const Matrix3 At = quaMat(conj(rotdd.getQuaternion()));
    const Vector3& w = rotdd.getAngRate();
    const Vector3& wd = rotdd.getAngAcc();
    const Vector3& v = a._v;
    const Vector3& vd = a._vd;
    const Vector3 r = At * v;
    const Vector3 rd = At * (vd + cross(w, v));
    const Vector3 rdd = At * (a._vdd + 2.0 * cross(w, vd) + cross(wd, v) + cross(w, cross(w, v)));
    return Vector3dd(r, rd, rdd);
  });
}

std::ostream& operator<<(std::ostream& os, const Rotdd& rotdd) {
  return os << "quaternion : " << rotdd.getQuaternion() << ", ang rate : " << rotdd.getAngRate()
            << ", ang acc. : " << rotdd.getAngAcc();
}
