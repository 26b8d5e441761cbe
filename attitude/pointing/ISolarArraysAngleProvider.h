#pragma once

namespace sims {

// How the solar-array model asks a pointing block whether it fixes the
// rotation angle of the arrays, and which angle (degrees).
class ISolarArraysAngleProvider {
public:
  virtual ~ISolarArraysAngleProvider() {}
  virtual bool isSaRotFixed() = 0;
  virtual double getSaFixRotAngle(double t) = 0;
};

}  // namespace sims
