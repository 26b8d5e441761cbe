#pragma once
// Accelerate, coast, decelerate: per component a quadratic on [ti, t1), a
// line on [t1, t2] and a quadratic on (t2, tf], with value and first
// derivative matched at both ends and continuous at both breaks.

#include "fdmath/ThreeSegmentBoundaryFit.h"

class ThreeSegmentFit : public ThreeSegmentBoundaryFit {
public:
  ThreeSegmentFit(double ti, double t1, double t2, double tf, const Matrix& coeff);
  ThreeSegmentFit(double ti, double t1, double t2, double tf, const Vectord& vStateIni, const Vectord& vStateEnd);

  Vector operator()(double t) const override;
  Vectord getStated(double t) const override;
  Vector3dd getStatedd(double t) const override;

private:
  static void checkOrder(const std::string& sCaller, double ti, double t1, double t2, double tf);
};
