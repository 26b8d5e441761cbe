#pragma once
// Converter between an attitude quaternion with its time derivatives and three
// Euler angles with theirs; entry k of each vector is the k-th derivative.

#include "fdmath/Quaternion.h"

#include <vector>

class EulerAngles {
public:
  EulerAngles() = default;
  virtual ~EulerAngles();

  virtual void getEulerAngles(const std::vector<Quaternion>& vq, std::vector<double>& vphi,
                              std::vector<double>& vtheta, std::vector<double>& vpsi) const = 0;
  virtual void getQuaternion(const std::vector<double>& vphi, const std::vector<double>& vtheta,
                             const std::vector<double>& vpsi, std::vector<Quaternion>& vq) const = 0;
};
