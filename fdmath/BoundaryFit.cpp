/*
 * Evaluates piecewise polynomial profiles and holds the checks their constructors share. A derived
 * fit picks the Segment for a time through wholeInterval or segmentOfThree, and valuesOn, statedOn
 * or stateddOn passes it to evaluate, which does the arithmetic. Times are normalised on each call
 * from the current ti and tf, so moving the interval rescales the profile without new
 * coefficients.
 */
#include "fdmath/BoundaryFit.h"

#include "fdmath/ExceptionString.h"
#include "fdmath/StreamText.h"
#include "fdmath/Vector.h"
#include "fdmath/Vector3.h"
#include "fdmath/Vector3dd.h"
#include "fdmath/Vectord.h"

BoundaryFit::BoundaryFit(double ti_, double tf_, const Matrix& coeff_)
    : dimension(static_cast<std::uint32_t>(coeff_.nrows())), ti(ti_), tf(tf_), coeff(coeff_) {}

BoundaryFit::~BoundaryFit() = default;

// Does nothing here, so break times can be set through the base class on a fit that has none; a
// fit with breaks has to override it.
void BoundaryFit::setT1(double) {}

void BoundaryFit::setT2(double) {}

// Null outputs are skipped, which lets the three callers share one loop. With coefficients 1, 2, 3
// on [0, 10] and t = 5, tau is 0.5: the value is 1 + 1 + 0.75 = 2.75, the first derivative (2 + 3)
// / 10 = 0.5 and the second 6 / 100 = 0.06.
void BoundaryFit::evaluate(const Segment& segment, double t, Vector* values, Vector* first, Vector* second) const {
  const double span = tf - ti;
  const double tau = (t - ti) / span;
  for (std::size_t k = 0; k < dimension; ++k) {
    double value = 0.0, d1 = 0.0, d2 = 0.0;
    double power = 1.0;  // tau^j
    for (std::size_t j = 0; j <= segment.degree; ++j) {
      const double c = coeff.at(k, segment.firstColumn + j);
      value += c * power;
      // The derivative terms reuse tau^j by taking coefficients one and two columns further on.
      // The bounds keep them from reading into the next segment's columns.
      if (j + 1 <= segment.degree) d1 += (j + 1) * coeff.at(k, segment.firstColumn + j + 1) * power;
      if (j + 2 <= segment.degree) d2 += (j + 1) * (j + 2) * coeff.at(k, segment.firstColumn + j + 2) * power;
      power *= tau;
    }
    if (values != nullptr) (*values)[k] = value;
    // The sums are derivatives in tau; each derivative in time brings one more division by the
    // span.
    if (first != nullptr) (*first)[k] = d1 / span;
    if (second != nullptr) (*second)[k] = d2 / (span * span);
  }
}

Vector BoundaryFit::valuesOn(const Segment& segment, double t) const {
  Vector values(static_cast<std::size_t>(dimension));
  evaluate(segment, t, &values, nullptr, nullptr);
  return values;
}

Vectord BoundaryFit::statedOn(const Segment& segment, double t) const {
  Vector values(static_cast<std::size_t>(dimension));
  Vector first(static_cast<std::size_t>(dimension));
  evaluate(segment, t, &values, &first, nullptr);
  return Vectord(values, first);
}

Vector3dd BoundaryFit::stateddOn(const Segment& segment, double t) const {
  Vector values(static_cast<std::size_t>(dimension));
  Vector first(static_cast<std::size_t>(dimension));
  Vector second(static_cast<std::size_t>(dimension));
  evaluate(segment, t, &values, &first, &second);
  return Vector3dd(Vector3(values), Vector3(first), Vector3(second));
}

void BoundaryFit::checkColumns(const std::string& sCaller, const Matrix& coeff, std::size_t expected) {
  // A matrix without rows counts as having no columns, and is refused whatever number is expected.
  const std::size_t found = coeff.nrows() == 0 ? 0 : coeff.ncols();
  if (coeff.nrows() == 0 || found != expected) {
    throw ExceptionString(sCaller,
                          "Wrong number of columns for the coefficients matrix. Expected " + std::to_string(expected) +
                              ". Found " + std::to_string(found),
                          "");
  }
}

void BoundaryFit::checkInterval(const std::string& sCaller, double ti, double tf) {
  // Equal ends are refused too, because evaluate divides by tf - ti.
  if (ti >= tf) {
    throw ExceptionString(sCaller, "ti < tf not respected. ti = " + streamText(ti) + "; tf = " + streamText(tf),
                          "");
  }
}

void BoundaryFit::checkSameSize(const std::string& sCaller, std::size_t initial, std::size_t final) {
  if (initial != final) {
    throw ExceptionString(sCaller,
                          "Inconsistent dimension of initial and final state. Initial state " +
                              std::to_string(initial) + ". Final state " + std::to_string(final),
                          "");
  }
}

BoundaryFit::Segment BoundaryFit::wholeInterval(const std::string& sCaller, double t, std::size_t degree) const {
  if (ti > t || t > tf) outsideInterval(sCaller);
  return Segment{0, degree};
}

BoundaryFit::Segment BoundaryFit::segmentOfThree(const std::string& sCaller, double t, double t1, double t2,
                                                 const Segment (&segments)[3]) const {
  // The bounds leave neither gap nor overlap. With 0, 2, 8, 10 as ti, t1, t2, tf, both 2 and 8
  // fall in the second segment and 8.5 in the third.
  if (ti <= t && t < t1) return segments[0];
  if (t1 <= t && t <= t2) return segments[1];
  if (t2 < t && t <= tf) return segments[2];
  // No return is needed after this call, since outsideInterval is declared noreturn.
  outsideInterval(sCaller);
}

void BoundaryFit::refuseOrder(const std::string& sCaller, double ti, double t1, double t2, double tf) {
  throw ExceptionString(sCaller,
                        "ti < t1 < t2 < tf not respected. ti = " + streamText(ti) + "; t1 = " +
                            streamText(t1) + "; t2 = " + streamText(t2) + "; tf = " +
                            streamText(tf),
                        "");
}

void BoundaryFit::outsideInterval(const std::string& sCaller) {
  throw ExceptionString(sCaller, "input key outside the validity interval", "");
}
