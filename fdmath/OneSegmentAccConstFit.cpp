/*
 * Fits and evaluates a quadratic per component in the normalised time tau, which runs from 0 at ti
 * to 1 at tf. The constructors either accept ready coefficients or derive them from the end
 * states, one row per component. The evaluators hand segmentAt to the chained helpers of
 * BoundaryFit, along with their own signature for error messages.
 */
#include "fdmath/OneSegmentAccConstFit.h"

#include "fdmath/ExceptionString.h"
#include "fdmath/StreamText.h"
#include "fdmath/Vector.h"
#include "fdmath/Vector3dd.h"
#include "fdmath/Vectord.h"
#include "fdmath/MathConstants.h"

#include <cmath>

OneSegmentAccConstFit::OneSegmentAccConstFit(double ti_, double tf_, const Matrix& coeff_)
    : BoundaryFit(ti_, tf_, coeff_) {
  static const std::string sCaller =
      "OneSegmentAccConstFit::OneSegmentAccConstFit( double ti, double tf, const Matrix &coeff )";
  withCallerChain(sCaller, [&] {
    checkColumns(sCaller, coeff_, 4);
    checkInterval(sCaller, ti, tf);
  });
}

OneSegmentAccConstFit::OneSegmentAccConstFit(double ti_, double tf_, const Vectord& vStateIni,
                                             const Vectord& vStateEnd)
    : BoundaryFit(ti_, tf_, Matrix(vStateIni.getV().size(), 4)) {
  static const std::string sCaller =
      "OneSegmentAccConstFit::OneSegmentAccConstFit( double ti, double tf, const Vectord &vStateIni, const Vectord "
      "&vStateEnd )";
  withCallerChain(sCaller, [&] {
    // The coefficient matrix is sized from the initial state alone, so the sizes must agree before
    // the loop indexes the final state.
    checkSameSize(sCaller, vStateIni.getV().size(), vStateEnd.getV().size());
    checkInterval(sCaller, ti, tf);
    const double T = tf - ti;
    // The quadratic through xIni and xEnd with the slope T dIni at tau = 0.
    const Matrix P(std::vector<std::vector<double>>{{1, 0, 0}, {0, 0, 1}, {-1, 1, -1}});
    // Derivative of c0 + c1 tau + c2 tau^2 at tau = 1, that is c1 + 2 c2.
    const Vector endSlope{0, 1, 2};
    for (std::size_t k = 0; k < dimension; ++k) {
      const Vector c = P * Vector{vStateIni.getV()[k], vStateEnd.getV()[k], T * vStateIni.getVd()[k]};
      // The cubic coefficient is zero, which keeps the row four wide like the matrix.
      coeff.setRow(k, Vector{c[0], c[1], c[2], 0.0});
      // Slopes in tau are T times slopes in time. With T = 2, values 0 and 4 and start derivative
      // 1, c is (0, 2, 2) and the end slope is 6, so the final state must give a derivative of 3.
      // The tolerance applies to this scaled difference.
      const double e = T * vStateEnd.getVd()[k] - endSlope * c;
      if (std::fabs(e) > NANO) {
        throw ExceptionString(sCaller,
                              "Inconsistent initial and final state with a constant acceleration. Initial state " +
                                  streamText(vStateIni) + ". Final state " + streamText(vStateEnd),
                              "Difference: " + streamText(e));
      }
    }
  });
}

BoundaryFit::Segment OneSegmentAccConstFit::segmentAt(const std::string& sCaller, double t) const {
  // The 2 is the degree of the polynomial.
  return wholeInterval(sCaller, t, 2);
}

Vector OneSegmentAccConstFit::operator()(double t) const {
  return chainedValues("Vector OneSegmentAccConstFit::operator()( double t ) const", t,
                       [this](const std::string& c, double tt) { return segmentAt(c, tt); });
}

Vectord OneSegmentAccConstFit::getStated(double t) const {
  return chainedStated("Vectord OneSegmentAccConstFit::getStated( double t ) const", t,
                       [this](const std::string& c, double tt) { return segmentAt(c, tt); });
}

Vector3dd OneSegmentAccConstFit::getStatedd(double t) const {
  return chainedStatedd("Vector3dd OneSegmentAccConstFit::getStatedd( double t ) const", t,
                        [this](const std::string& c, double tt) { return segmentAt(c, tt); });
}

std::vector<double> OneSegmentAccConstFit::getBlockBorders() const { return {ti, tf}; }
