#pragma once
// The 1-3-2 Euler angles (phi about x, theta about z, psi about y) with their
// time derivatives, and back: A(q) = R2(psi) R3(theta) R1(phi).

#include "fdmath/EulerAngles.h"

class EulerAngles132 : public EulerAngles {
public:
  EulerAngles132() = default;
  ~EulerAngles132() override;

  // Up to four quaternions (q and its first three derivatives) give as many
  // values per angle, in the time unit of the quaternion derivatives.
  void getEulerAngles(const std::vector<Quaternion>& vq, std::vector<double>& vphi, std::vector<double>& vtheta,
                      std::vector<double>& vpsi) const override;
  // Up to three values per angle (derivatives per day) give the quaternion
  // and its derivatives per second.
  void getQuaternion(const std::vector<double>& vphi, const std::vector<double>& vtheta,
                     const std::vector<double>& vpsi, std::vector<Quaternion>& vq) const override;
};
