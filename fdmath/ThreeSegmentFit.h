#pragma once
// Accelerate, coast, decelerate: per component a quadratic on [ti, t1), a
// line on [t1, t2] and a quadratic on (t2, tf], with value and first
// derivative matched at both ends and continuous at both breaks.

#include "fdmath/BoundaryFit.h"

class ThreeSegmentFit : public BoundaryFit {
public:
  ThreeSegmentFit(double ti, double t1, double t2, double tf, const Matrix& coeff);
  ThreeSegmentFit(double ti, double t1, double t2, double tf, const Vectord& vStateIni, const Vectord& vStateEnd);

  Vector operator()(double t) const override;
  Vectord getStated(double t) const override;
  Vector3dd getStatedd(double t) const override;
  std::vector<double> getBlockBorders() const override;
  void setT1(double t1) override;
  void setT2(double t2) override;

  double t1;
  double t2;

private:
  static void checkOrder(const std::string& sCaller, double ti, double t1, double t2, double tf);
  Segment segmentAt(const std::string& sCaller, double t) const;
};
