#pragma once

#include <cmath>

#include "fdmath/Doubled.h"
#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/MathConstants.h"

// Product and quotient rules for a value with its derivative scaled by a
// Doubled; shared by the vector forms. The new derivative is computed from the
// old value before the value is overwritten.
namespace derivative_rules {

template <class V>
void multiply(V& v, V& vd, const Doubled& s) {
  vd = vd * s.getX() + v * s.getXd();
  v = v * s.getX();
}

// Refuses a divisor whose squared value is not above PICO, before any change.
template <class V>
void divide(V& v, V& vd, const Doubled& s, const char* sCaller) {
  const double square = s.getX() * s.getX();
  if (!(std::fabs(square) > PICO)) {
    throw ExceptionDivisionByZero(sCaller, "s.getX()*s.getX()", PICO, square, "");
  }
  vd = (vd * s.getX() - v * s.getXd()) / square;
  v = v / s.getX();
}

}  // namespace derivative_rules
