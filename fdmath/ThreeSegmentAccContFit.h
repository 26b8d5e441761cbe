#pragma once
// Three segments with continuous acceleration: per component a quartic on
// [ti, t1), a line on [t1, t2] and a quartic on (t2, tf], with value, first
// and second derivative matched at both ends and continuous at both breaks.

#include "fdmath/ThreeSegmentBoundaryFit.h"

class ThreeSegmentAccContFit : public ThreeSegmentBoundaryFit {
public:
  ThreeSegmentAccContFit(double ti, double t1, double t2, double tf, const Matrix& coeff);
  // Each state holds the values, the first and the second derivatives.
  ThreeSegmentAccContFit(double ti, double t1, double t2, double tf, const std::vector<Vector>& vStateIni,
                         const std::vector<Vector>& vStateEnd);

  Vector operator()(double t) const override;
  Vectord getStated(double t) const override;
  Vector3dd getStatedd(double t) const override;

private:
  static void checkOrder(const std::string& sCaller, double ti, double t1, double t2, double tf);
};
