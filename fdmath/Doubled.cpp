/*
 * Carries a value and its first derivative together through arithmetic and elementary functions,
 * applying the chain rule at each step. The compound operators change the object in place; the
 * binary ones return a new object, and +, - and / do so by way of the compound forms. Both
 * divisions test the divisor before changing anything, so a refused one leaves the object as it
 * was.
 */
#include "fdmath/Doubled.h"

#include <cmath>

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/MathConstants.h"
#include "fdmath/StreamText.h"

namespace {
// Does not return: it throws with the offending value appended, so callers need no branch after
// it.
void refuse(const char* sCaller, const char* message, double x) {
  throw ExceptionString(sCaller, message + streamText(x), "");
}

// Outside the open interval (-1, 1) the arc functions have no derivative.
void checkOpenUnitInterval(double x, const char* sCaller, const char* message) {
  if (x <= -1.0 || x >= 1.0) {
    refuse(sCaller, message, x);
  }
}
}  // namespace

Doubled Doubled::operator-() const { return Doubled(-_x, -_xd); }

Doubled& Doubled::operator+=(const Doubled& s) {
  _x += s._x;
  _xd += s._xd;
  return *this;
}

Doubled& Doubled::operator-=(const Doubled& s) {
  _x -= s._x;
  _xd -= s._xd;
  return *this;
}

// A constant factor has no derivative of its own, so both parts scale alike.
Doubled& Doubled::operator*=(double k) {
  _x *= k;
  _xd *= k;
  return *this;
}

Doubled& Doubled::operator/=(double k) {
  // The negated test also catches a NaN divisor.
  if (!(std::fabs(k) > PICO)) {
    throw ExceptionDivisionByZero("Doubled& Doubled::operator/=( double k )", "k", PICO, k, "");
  }
  _x /= k;
  _xd /= k;
  return *this;
}

Doubled& Doubled::operator*=(const Doubled& s) {
  // The derivative comes first because it needs the old _x. {3, 1} times {2, 5} gives _xd = 5 * 3
  // + 1 * 2 = 17, then _x = 6.
  _xd = s._xd * _x + _xd * s._x;
  _x = _x * s._x;
  return *this;
}

Doubled& Doubled::operator/=(const Doubled& s) {
  // The derivative is divided by this square, so the square is the quantity tested. {6, 17}
  // divided by {2, 5} gives 3 and (17 * 2 - 5 * 6) / 4 = 1.
  const double square = s._x * s._x;
  if (!(std::fabs(square) > PICO)) {
    throw ExceptionDivisionByZero("Doubled& Doubled::operator/=( const Doubled &s )", "s._x*s._x", PICO, square, "");
  }
  const double x = _x;
  _x = x / s._x;
  _xd = (_xd * s._x - s._xd * x) / square;
  return *this;
}

// Compares both parts exactly, without tolerance.
bool Doubled::operator==(const Doubled& s) const { return _x == s._x && _xd == s._xd; }

bool Doubled::operator!=(const Doubled& s) const { return !(*this == s); }

Doubled operator+(Doubled s1, const Doubled& s2) { return s1 += s2; }

Doubled operator-(Doubled s1, const Doubled& s2) { return s1 -= s2; }

Doubled operator*(Doubled s1, const Doubled& s2) {
  return Doubled(s1.getX() * s2.getX(), s1.getX() * s2.getXd() + s1.getXd() * s2.getX());
}

// s1 is a copy, so the caller's operands stay unchanged.
Doubled operator/(Doubled s1, const Doubled& s2) {
  return withCallerChain("Doubled operator/( Doubled s1, const Doubled &s2 )", [&] { return s1 /= s2; });
}

std::ostream& operator<<(std::ostream& os, const Doubled& s) {
  return os << "x : " << s.getX() << ", xd : " << s.getXd();
}

Doubled sqrt(const Doubled& s) {
  const double x = s.getX();
  if (x < 0.0) {
    refuse("Doubled sqrt( const Doubled &s )", "Attempt to compute sqrt of non positive value, x = ", x);
  }
  const double root = std::sqrt(x);
  // The derivative is xd / (2 * root): x = 9 with xd = 6 gives 3 and 6 * 0.5 / 3 = 1.
  return Doubled(root, (s.getXd() * 0.5) / root);
}

Doubled cos(const Doubled& s) { return Doubled(std::cos(s.getX()), -(std::sin(s.getX()) * s.getXd())); }

Doubled sin(const Doubled& s) { return Doubled(std::sin(s.getX()), std::cos(s.getX()) * s.getXd()); }

Doubled tan(const Doubled& s) {
  const double c = std::cos(s.getX());
  // The derivative xd / cos^2 grows without bound as the cosine nears zero, so that neighbourhood
  // is refused.
  if (std::fabs(c) < PICO) {
    refuse("Doubled tan( const Doubled &s )", "Attempt to compute tan where cos = 0, x = ", s.getX());
  }
  return Doubled(std::tan(s.getX()), s.getXd() * (1.0 / c) * (1.0 / c));
}

Doubled acos(const Doubled& s) {
  const double x = s.getX();
  checkOpenUnitInterval(x, "Doubled acos( const Doubled &s )",
                        "Attempt to compute acos but x must be -1<x<1 (Boundary cases are not differentiable) , x = ");
  // The open-interval check keeps the radicand above zero.
  return Doubled(std::acos(x), -s.getXd() / std::sqrt(1.0 - x * x));
}

Doubled asin(const Doubled& s) {
  const double x = s.getX();
  checkOpenUnitInterval(x, "Doubled asin( const Doubled &s )",
                        "Attempt to compute asin but x must be -1<x<1 (Boundary cases are not differentiable) , x = ");
  return Doubled(std::asin(x), s.getXd() / std::sqrt(1.0 - x * x));
}

Doubled atan(const Doubled& s) {
  const double x = s.getX();
  // Needs no check, as the denominator is at least 1 for real x.
  return Doubled(std::atan(x), s.getXd() / (x * x + 1.0));
}

Doubled atan2(const Doubled& y, const Doubled& x) {
  const double yv = y.getX();
  const double xv = x.getX();
  // Only both being near zero is refused; a point on one axis still has an angle.
  if (std::fabs(yv) < PICO && std::fabs(xv) < PICO) {
    throw ExceptionString("Doubled atan2( const Doubled &y, const Doubled &x )",
                          "Attempt to compute atan2 of 0,0. y x = " + streamText(yv) + " " + streamText(xv), "");
  }
  // For y = {1, 2} and x = {1, 0} the derivative is (2 * 1 - 0 * 1) / 2 = 1.
  return Doubled(std::atan2(yv, xv), (y.getXd() * xv - x.getXd() * yv) / (yv * yv + xv * xv));
}
