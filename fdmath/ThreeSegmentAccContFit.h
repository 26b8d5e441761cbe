#pragma once
// Three segments with continuous acceleration: per component a quartic on
// [ti, t1), a line on [t1, t2] and a quartic on (t2, tf], with value, first
// and second derivative matched at both ends and continuous at both breaks.

#include "fdmath/BoundaryFit.h"

class ThreeSegmentAccContFit : public BoundaryFit {
public:
  ThreeSegmentAccContFit(double ti, double t1, double t2, double tf, const Matrix& coeff);
  // Each state holds the values, the first and the second derivatives.
  ThreeSegmentAccContFit(double ti, double t1, double t2, double tf, const std::vector<Vector>& vStateIni,
                         const std::vector<Vector>& vStateEnd);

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
