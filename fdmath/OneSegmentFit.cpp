/*
 * Fits and evaluates a cubic per component in the normalised time tau = 0 to 1. The state
 * constructor solves four end conditions for four coefficients, and the other one takes the
 * coefficients as given. Evaluation passes through segmentAt into the shared helpers of
 * BoundaryFit.
 */
#include "fdmath/OneSegmentFit.h"

#include "fdmath/Vector.h"
#include "fdmath/Vector3dd.h"
#include "fdmath/Vectord.h"

OneSegmentFit::OneSegmentFit(double ti_, double tf_, const Matrix& coeff_) : BoundaryFit(ti_, tf_, coeff_) {
  static const std::string sCaller = "OneSegmentFit::OneSegmentFit( double ti, double tf, const Matrix &coeff )";
  withCallerChain(sCaller, [&] {
    checkColumns(sCaller, coeff_, 4);
    checkInterval(sCaller, ti, tf);
  });
}

OneSegmentFit::OneSegmentFit(double ti_, double tf_, const Vectord& vStateIni, const Vectord& vStateEnd)
    : BoundaryFit(ti_, tf_, Matrix(vStateIni.getV().size(), 4)) {
  static const std::string sCaller =
      "OneSegmentFit::OneSegmentFit( double ti, double tf, const Vectord &vStateIni, const Vectord &vStateEnd )";
  withCallerChain(sCaller, [&] {
    // Must precede the loop, which indexes both states by a dimension taken from the initial one.
    checkSameSize(sCaller, vStateIni.getV().size(), vStateEnd.getV().size());
    checkInterval(sCaller, ti, tf);
    const double T = tf - ti;
    // p(0) = xIni, p(1) = xEnd, p'(0) = T dIni, p'(1) = T dEnd.
    Matrix A(std::vector<std::vector<double>>{{1, 0, 0, 0}, {1, 1, 1, 1}, {0, 1, 0, 0}, {0, 1, 2, 3}});
    // Inverted in place, once for all components: in tau the conditions do not depend on the
    // interval, as T enters only through b.
    A.inv();
    for (std::size_t k = 0; k < dimension; ++k) {
      // The order of b must follow the rows of A. Values 0 and 1 with zero end derivatives give
      // the coefficients (0, 0, 3, -2), so the curve is 3 tau^2 - 2 tau^3.
      const Vector b{vStateIni.getV()[k], vStateEnd.getV()[k], T * vStateIni.getVd()[k], T * vStateEnd.getVd()[k]};
      coeff.setRow(k, A * b);
    }
  });
}

BoundaryFit::Segment OneSegmentFit::segmentAt(const std::string& sCaller, double t) const {
  // The 3 is the degree of the polynomial.
  return wholeInterval(sCaller, t, 3);
}

Vector OneSegmentFit::operator()(double t) const {
  return chainedValues("Vector OneSegmentFit::operator()( double t ) const", t,
                       [this](const std::string& c, double tt) { return segmentAt(c, tt); });
}

Vectord OneSegmentFit::getStated(double t) const {
  return chainedStated("Vectord OneSegmentFit::getStated( double t ) const", t,
                       [this](const std::string& c, double tt) { return segmentAt(c, tt); });
}

Vector3dd OneSegmentFit::getStatedd(double t) const {
  return chainedStatedd("Vector3dd OneSegmentFit::getStatedd( double t ) const", t,
                        [this](const std::string& c, double tt) { return segmentAt(c, tt); });
}

std::vector<double> OneSegmentFit::getBlockBorders() const { return {ti, tf}; }
