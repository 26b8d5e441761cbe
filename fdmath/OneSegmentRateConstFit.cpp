/*
 * Fits and evaluates a straight line per component in the normalised time tau = 0 to 1. The state
 * constructor takes plain values without derivatives and solves for a constant and a slope, while
 * the other constructor takes a coefficient matrix. The evaluators reach the line through
 * segmentAt and the BoundaryFit helpers.
 */
#include "fdmath/OneSegmentRateConstFit.h"

#include "fdmath/Vector.h"
#include "fdmath/Vector3dd.h"
#include "fdmath/Vectord.h"

OneSegmentRateConstFit::OneSegmentRateConstFit(double ti_, double tf_, const Matrix& coeff_)
    : BoundaryFit(ti_, tf_, coeff_) {
  static const std::string sCaller =
      "OneSegmentRateConstFit::OneSegmentRateConstFit( double ti, double tf, const Matrix &coeff )";
  withCallerChain(sCaller, [&] {
    checkColumns(sCaller, coeff_, 4);
    checkInterval(sCaller, ti, tf);
  });
}

OneSegmentRateConstFit::OneSegmentRateConstFit(double ti_, double tf_, const Vector& vStateIni,
                                               const Vector& vStateEnd)
    : BoundaryFit(ti_, tf_, Matrix(vStateIni.size(), 2)) {
  static const std::string sCaller =
      "OneSegmentRateConstFit::OneSegmentRateConstFit( double ti, double tf, const Vector &vStateIni, const Vector "
      "&vStateEnd )";
  withCallerChain(sCaller, [&] {
    // The matrix has one row per element of the initial vector, so both vectors must have the same
    // size before they are indexed together.
    checkSameSize(sCaller, vStateIni.size(), vStateEnd.size());
    checkInterval(sCaller, ti, tf);
    // The rows state the line at tau = 0 and at tau = 1. No T appears because only values are
    // matched.
    Matrix A(std::vector<std::vector<double>>{{1, 0}, {1, 1}});
    A.inv();
    // Values 3 and 7 give the row (3, 4): the start value and the total change, so tau = 0.5
    // yields 5.
    for (std::size_t k = 0; k < dimension; ++k) coeff.setRow(k, A * Vector{vStateIni[k], vStateEnd[k]});
  });
}

BoundaryFit::Segment OneSegmentRateConstFit::segmentAt(const std::string& sCaller, double t) const {
  // The 1 is the degree of the polynomial.
  return wholeInterval(sCaller, t, 1);
}

Vector OneSegmentRateConstFit::operator()(double t) const {
  return chainedValues("Vector OneSegmentRateConstFit::operator()( double t ) const", t,
                       [this](const std::string& c, double tt) { return segmentAt(c, tt); });
}

Vectord OneSegmentRateConstFit::getStated(double t) const {
  return chainedStated("Vectord OneSegmentRateConstFit::getStated( double t ) const", t,
                       [this](const std::string& c, double tt) { return segmentAt(c, tt); });
}

Vector3dd OneSegmentRateConstFit::getStatedd(double t) const {
  return chainedStatedd("Vector3dd OneSegmentRateConstFit::getStatedd( double t ) const", t,
                        [this](const std::string& c, double tt) { return segmentAt(c, tt); });
}

std::vector<double> OneSegmentRateConstFit::getBlockBorders() const { return {ti, tf}; }
