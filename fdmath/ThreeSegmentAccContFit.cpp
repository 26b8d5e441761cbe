#include "fdmath/ThreeSegmentAccContFit.h"

#include "fdmath/ExceptionString.h"
#include "fdmath/Vector.h"
#include "fdmath/Vector3dd.h"
#include "fdmath/Vectord.h"

namespace {

const char* const kMatrixCaller =
    "ThreeSegmentAccContFit::ThreeSegmentAccContFit(double ti, double t1, double t2, double tf, const Matrix& coeff)";
const char* const kStatesCaller =
    "ThreeSegmentAccContFit::ThreeSegmentAccContFit(double ti, double t1, double t2, double tf, const "
    "std::vector<Vector> &vStateIni, const std::vector<Vector> &vStateEnd)";

// Quartics at both ends: c0..c4, the line c5..c6, c7..c11.
constexpr std::size_t kEndDegree = 4;

// Conditions on c0..c11: value, slope and acceleration at ti; continuity of
// value and slope and zero acceleration at t1 and t2; value, slope and
// acceleration at tf.
Matrix conditions(double a, double b) {
  return Matrix(std::vector<std::vector<double>>{
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {1, a, a * a, a * a * a, a * a * a * a, -1, -a, 0, 0, 0, 0, 0},
      {0, 1, 2 * a, 3 * a * a, 4 * a * a * a, 0, -1, 0, 0, 0, 0, 0},
      {0, 0, 2, 6 * a, 12 * a * a, 0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, -1, -b, 1, b, b * b, b * b * b, b * b * b * b},
      {0, 0, 0, 0, 0, 0, -1, 0, 1, 2 * b, 3 * b * b, 4 * b * b * b},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 6 * b, 12 * b * b},
      {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1},
      {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 6, 12}});
}

std::string sizeText(std::size_t n) { return std::to_string(n); }

// The boundary states: three vectors each, of equal lengths order by order.
void checkStates(const std::vector<Vector>& vStateIni, const std::vector<Vector>& vStateEnd) {
  const std::size_t nIni = vStateIni.size();
  const std::size_t nEnd = vStateEnd.size();
  if (nIni != nEnd) {
    throw ExceptionString(kStatesCaller,
                          "Inconsistent dimension of initial and final state. Initial state " + sizeText(nIni) +
                              ". Final state " + sizeText(nEnd),
                          "");
  }
  if (nIni < 3) {
    throw ExceptionString(kStatesCaller,
                          "Standard vector for boundary conditions must have at least size 3. Initial state size " +
                              sizeText(nIni) + ". Final state size " + sizeText(nEnd),
                          "");
  }
  for (std::size_t k = 0; k < 3; ++k) {
    if (vStateIni[k].size() != vStateEnd[k].size()) {
      throw ExceptionString(kStatesCaller,
                            "Inconsistent dimension of initial and final state for derivative number " +
                                sizeText(k) + ". Initial state size " + sizeText(vStateIni[k].size()) +
                                ". Final state size " + sizeText(vStateEnd[k].size()),
                            "");
    }
  }
  // A derivative vector shorter than the values cannot give every component
  // its boundary condition.
  for (std::size_t k = 1; k < 3; ++k) {
    if (vStateIni[k].size() != vStateIni[0].size()) {
      throw ExceptionString(kStatesCaller,
                            "Inconsistent dimension of the values and derivative number " + sizeText(k) +
                                ". Values size " + sizeText(vStateIni[0].size()) + ". Derivative size " +
                                sizeText(vStateIni[k].size()),
                            "");
    }
  }
}

}  // namespace

ThreeSegmentAccContFit::ThreeSegmentAccContFit(double ti_, double t1_, double t2_, double tf_, const Matrix& coeff_)
    : ThreeSegmentBoundaryFit(ti_, t1_, t2_, tf_, coeff_, kEndDegree) {
  withCallerChain(kMatrixCaller, [&] {
    checkColumns(kMatrixCaller, coeff_, 12);
    checkOrder(kMatrixCaller, ti, t1, t2, tf);
  });
}

ThreeSegmentAccContFit::ThreeSegmentAccContFit(double ti_, double t1_, double t2_, double tf_,
                                               const std::vector<Vector>& vStateIni,
                                               const std::vector<Vector>& vStateEnd)
    : ThreeSegmentBoundaryFit(ti_, t1_, t2_, tf_, Matrix(vStateIni.empty() ? 0 : vStateIni[0].size(), 12),
                              kEndDegree) {
  withCallerChain(kStatesCaller, [&] {
    checkStates(vStateIni, vStateEnd);
    checkOrder(kStatesCaller, ti, t1, t2, tf);
    solveRows(conditions, [&](std::size_t i, double T) {
      return Vector{vStateIni[0][i], vStateIni[1][i] * T, vStateIni[2][i] * T * T, 0, 0, 0, 0, 0, 0,
                    vStateEnd[0][i], vStateEnd[1][i] * T, vStateEnd[2][i] * T * T};
    });
  });
}

void ThreeSegmentAccContFit::checkOrder(const std::string& sCaller, double ti_, double t1_, double t2_,
                                        double tf_) {
  if (t1_ >= t2_ || t2_ >= tf_ || ti_ >= t1_) refuseOrder(sCaller, ti_, t1_, t2_, tf_);
}

Vector ThreeSegmentAccContFit::operator()(double t) const {
  return valuesAt("Vector ThreeSegmentAccContFit::operator()( double t ) const", t);
}

Vectord ThreeSegmentAccContFit::getStated(double t) const {
  return statedAt("Vectord ThreeSegmentAccContFit::getStated( double t ) const", t);
}

Vector3dd ThreeSegmentAccContFit::getStatedd(double t) const {
  return stateddAt("Vector3dd ThreeSegmentAccContFit::getStatedd( double t ) const", t);
}
