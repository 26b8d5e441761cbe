#pragma once
// A cubic per component over [ti, tf], matching the values and first
// derivatives of every component at both ends.

#include "fdmath/BoundaryFit.h"

class OneSegmentFit : public BoundaryFit {
public:
  OneSegmentFit(double ti, double tf, const Matrix& coeff);
  OneSegmentFit(double ti, double tf, const Vectord& vStateIni, const Vectord& vStateEnd);

  Vector operator()(double t) const override;
  Vectord getStated(double t) const override;
  Vector3dd getStatedd(double t) const override;
  std::vector<double> getBlockBorders() const override;

private:
  Segment segmentAt(const std::string& sCaller, double t) const;
};
