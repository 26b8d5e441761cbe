#include "fdmath/ThreeSegmentBoundaryFit.h"

#include "fdmath/Vector.h"
#include "fdmath/Vector3dd.h"
#include "fdmath/Vectord.h"

ThreeSegmentBoundaryFit::ThreeSegmentBoundaryFit(double ti_, double t1_, double t2_, double tf_, const Matrix& coeff_,
                                                 std::size_t endDegree)
    : BoundaryFit(ti_, tf_, coeff_),
      t1(t1_),
      t2(t2_),
      segments{{0, endDegree}, {endDegree + 1, 1}, {endDegree + 3, endDegree}} {}

BoundaryFit::Segment ThreeSegmentBoundaryFit::segmentAt(const std::string& sCaller, double t) const {
  return segmentOfThree(sCaller, t, t1, t2, segments);
}

Vector ThreeSegmentBoundaryFit::valuesAt(const std::string& sCaller, double t) const {
  return chainedValues(sCaller, t, [this](const std::string& c, double tt) { return segmentAt(c, tt); });
}

Vectord ThreeSegmentBoundaryFit::statedAt(const std::string& sCaller, double t) const {
  return chainedStated(sCaller, t, [this](const std::string& c, double tt) { return segmentAt(c, tt); });
}

Vector3dd ThreeSegmentBoundaryFit::stateddAt(const std::string& sCaller, double t) const {
  return chainedStatedd(sCaller, t, [this](const std::string& c, double tt) { return segmentAt(c, tt); });
}

std::vector<double> ThreeSegmentBoundaryFit::getBlockBorders() const { return {ti, t1, t2, tf}; }

void ThreeSegmentBoundaryFit::setT1(double t1_) { t1 = t1_; }

void ThreeSegmentBoundaryFit::setT2(double t2_) { t2 = t2_; }
