#pragma once
// A quadratic per component over [ti, tf] (constant second derivative),
// matching both values and the start derivative; the end derivative given
// must agree with the one the quadratic reaches.

#include "fdmath/BoundaryFit.h"

class OneSegmentAccConstFit : public BoundaryFit {
public:
  OneSegmentAccConstFit(double ti, double tf, const Matrix& coeff);
  OneSegmentAccConstFit(double ti, double tf, const Vectord& vStateIni, const Vectord& vStateEnd);

  Vector operator()(double t) const override;
  Vectord getStated(double t) const override;
  Vector3dd getStatedd(double t) const override;
  std::vector<double> getBlockBorders() const override;

private:
  Segment segmentAt(const std::string& sCaller, double t) const;
};
