#include "fdmath/ThreeSegmentFit.h"

#include "fdmath/Vector.h"
#include "fdmath/Vector3dd.h"
#include "fdmath/Vectord.h"

namespace {

const char* const kMatrixCaller =
    "ThreeSegmentFit::ThreeSegmentFit(double ti, double t1, double t2, double tf, const Matrix& coeff)";
const char* const kStatesCaller =
    "ThreeSegmentFit::ThreeSegmentFit(double ti, double t1, double t2, double tf, const Vectord &vStateIni, const "
    "Vectord &vStateEnd)";

// Conditions on c0..c7 (rows: value and slope at ti, continuity of value and
// slope at t1 and t2, value and slope at tf).
Matrix conditions(double tau1, double tau2) {
  return Matrix(std::vector<std::vector<double>>{{1, 0, 0, 0, 0, 0, 0, 0},
                                                 {0, 1, 0, 0, 0, 0, 0, 0},
                                                 {1, tau1, tau1 * tau1, -1, -tau1, 0, 0, 0},
                                                 {0, 1, 2 * tau1, 0, -1, 0, 0, 0},
                                                 {0, 0, 0, 1, tau2, -1, -tau2, -tau2 * tau2},
                                                 {0, 0, 0, 0, 1, 0, -1, -2 * tau2},
                                                 {0, 0, 0, 0, 0, 1, 1, 1},
                                                 {0, 0, 0, 0, 0, 0, 1, 2}});
}

}  // namespace

ThreeSegmentFit::ThreeSegmentFit(double ti_, double t1_, double t2_, double tf_, const Matrix& coeff_)
    : BoundaryFit(ti_, tf_, coeff_), t1(t1_), t2(t2_) {
  withCallerChain(kMatrixCaller, [&] {
    checkColumns(kMatrixCaller, coeff_, 8);
    checkOrder(kMatrixCaller, ti, t1, t2, tf);
  });
}

ThreeSegmentFit::ThreeSegmentFit(double ti_, double t1_, double t2_, double tf_, const Vectord& vStateIni,
                                 const Vectord& vStateEnd)
    : BoundaryFit(ti_, tf_, Matrix(vStateIni.getV().size(), 8)), t1(t1_), t2(t2_) {
  withCallerChain(kStatesCaller, [&] {
    checkSameSize(kStatesCaller, vStateIni.getV().size(), vStateEnd.getV().size());
    checkOrder(kStatesCaller, ti, t1, t2, tf);
    if (dimension == 0) return;
    const double T = tf - ti;
    Matrix A = conditions((t1 - ti) / T, (t2 - ti) / T);
    A.inv();
    for (std::size_t i = 0; i < dimension; ++i) {
      const Vector b{vStateIni.getV()[i], vStateIni.getVd()[i] * T, 0, 0, 0, 0, vStateEnd.getV()[i],
                     vStateEnd.getVd()[i] * T};
      coeff.setRow(i, A * b);
    }
  });
}

// A t1 equal to t2 is accepted: the coast then has zero length.
void ThreeSegmentFit::checkOrder(const std::string& sCaller, double ti_, double t1_, double t2_, double tf_) {
  if (t2_ >= tf_ || t1_ > t2_ || ti_ >= t1_) refuseOrder(sCaller, ti_, t1_, t2_, tf_);
}

BoundaryFit::Segment ThreeSegmentFit::segmentAt(const std::string& sCaller, double t) const {
  static const Segment kSegments[3] = {{0, 2}, {3, 1}, {5, 2}};
  return segmentOfThree(sCaller, t, t1, t2, kSegments);
}

Vector ThreeSegmentFit::operator()(double t) const {
  return chainedValues("Vector ThreeSegmentFit::operator()( double t ) const", t,
                       [this](const std::string& c, double tt) { return segmentAt(c, tt); });
}

Vectord ThreeSegmentFit::getStated(double t) const {
  return chainedStated("Vectord ThreeSegmentFit::getStated( double t ) const", t,
                       [this](const std::string& c, double tt) { return segmentAt(c, tt); });
}

Vector3dd ThreeSegmentFit::getStatedd(double t) const {
  return chainedStatedd("Vector3dd ThreeSegmentFit::getStatedd( double t ) const", t,
                        [this](const std::string& c, double tt) { return segmentAt(c, tt); });
}

std::vector<double> ThreeSegmentFit::getBlockBorders() const { return {ti, t1, t2, tf}; }

void ThreeSegmentFit::setT1(double t1_) { t1 = t1_; }

void ThreeSegmentFit::setT2(double t2_) { t2 = t2_; }
