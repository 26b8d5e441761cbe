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

// Quadratics at both ends: c0..c2, the line c3..c4, c5..c7.
constexpr std::size_t kEndDegree = 2;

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
    : ThreeSegmentBoundaryFit(ti_, t1_, t2_, tf_, coeff_, kEndDegree) {
  withCallerChain(kMatrixCaller, [&] {
    checkColumns(kMatrixCaller, coeff_, 8);
    checkOrder(kMatrixCaller, ti, t1, t2, tf);
  });
}

ThreeSegmentFit::ThreeSegmentFit(double ti_, double t1_, double t2_, double tf_, const Vectord& vStateIni,
                                 const Vectord& vStateEnd)
    : ThreeSegmentBoundaryFit(ti_, t1_, t2_, tf_, Matrix(vStateIni.getV().size(), 8), kEndDegree) {
  withCallerChain(kStatesCaller, [&] {
    checkSameSize(kStatesCaller, vStateIni.getV().size(), vStateEnd.getV().size());
    checkOrder(kStatesCaller, ti, t1, t2, tf);
    solveRows(conditions, [&](std::size_t i, double T) {
      return Vector{vStateIni.getV()[i], vStateIni.getVd()[i] * T, 0, 0, 0, 0, vStateEnd.getV()[i],
                    vStateEnd.getVd()[i] * T};
    });
  });
}

// A t1 equal to t2 is accepted: the coast then has zero length.
void ThreeSegmentFit::checkOrder(const std::string& sCaller, double ti_, double t1_, double t2_, double tf_) {
  if (t2_ >= tf_ || t1_ > t2_ || ti_ >= t1_) refuseOrder(sCaller, ti_, t1_, t2_, tf_);
}

Vector ThreeSegmentFit::operator()(double t) const {
  return valuesAt("Vector ThreeSegmentFit::operator()( double t ) const", t);
}

Vectord ThreeSegmentFit::getStated(double t) const {
  return statedAt("Vectord ThreeSegmentFit::getStated( double t ) const", t);
}

Vector3dd ThreeSegmentFit::getStatedd(double t) const {
  return stateddAt("Vector3dd ThreeSegmentFit::getStatedd( double t ) const", t);
}
