#pragma once
// A straight line per component over [ti, tf] (constant first derivative),
// matching the values at both ends.

#include "fdmath/BoundaryFit.h"

class OneSegmentRateConstFit : public BoundaryFit {
public:
  OneSegmentRateConstFit(double ti, double tf, const Matrix& coeff);
  OneSegmentRateConstFit(double ti, double tf, const Vector& vStateIni, const Vector& vStateEnd);

  Vector operator()(double t) const override;
  Vectord getStated(double t) const override;
  Vector3dd getStatedd(double t) const override;
  std::vector<double> getBlockBorders() const override;

private:
  Segment segmentAt(const std::string& sCaller, double t) const;
};
