#include "fdmath/Vectord.h"

#include <cmath>

#include "fdmath/CallerChain.h"
#include "fdmath/DerivativeRules.h"
#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/MathConstants.h"
#include "fdmath/Matrix.h"

Vectord::Vectord() = default;

Vectord::Vectord(const Vector& v, const Vector& vd) : _v(v), _vd(vd) {
  withCallerChain("Vectord::Vectord( const Vector &v, const Vector &vd )", [&] { setVd(vd); });
}

void Vectord::setV(const Vector& v) {
  static const char* const sCaller = "void Vectord::setV( const Vector &v )";
  withCallerChain(sCaller, [&] {
    if (v.size() != _v.size()) {
      throw ExceptionString(sCaller, "It is not allowed to change size of Vectord", "");
    }
    _v = v;
  });
}

void Vectord::setVd(const Vector& vd) {
  static const char* const sCaller = "void Vectord::setVd( const Vector &vd )";
  withCallerChain(sCaller, [&] {
    if (vd.size() == 0) {
      _vd = Vector(_v.size(), 0.0);
    } else if (vd.size() == _v.size()) {
      _vd = vd;
    } else {
      throw ExceptionString(sCaller, "Input vectors have different size", "");
    }
  });
}

Vectord Vectord::operator-() const { return Vectord(-_v, -_vd); }

Vectord& Vectord::operator+=(const Vectord& w) {
  _v += w._v;
  _vd += w._vd;
  return *this;
}

Vectord& Vectord::operator-=(const Vectord& w) {
  _v -= w._v;
  _vd -= w._vd;
  return *this;
}

Vectord& Vectord::operator*=(double k) {
  _v *= k;
  _vd *= k;
  return *this;
}

Vectord& Vectord::operator/=(double k) {
  _v /= k;
  _vd /= k;
  return *this;
}

Vectord& Vectord::operator*=(const Doubled& s) {
  derivative_rules::multiply(_v, _vd, s);
  return *this;
}

Vectord& Vectord::operator/=(const Doubled& s) {
  derivative_rules::divide(_v, _vd, s, "Vectord& Vectord::operator/=( const Doubled &s )");
  return *this;
}

std::ostream& Vectord::print(std::ostream& os) const { return os << "v  : " << _v << ", vd : " << _vd; }

Vectord operator*(Vectord w, const Doubled& s) { return w *= s; }

Vectord operator*(const Doubled& s, Vectord w) { return w *= s; }

Vectord operator+(Vectord a, const Vectord& b) { return a += b; }

Vectord operator-(Vectord a, const Vectord& b) { return a -= b; }

Doubled operator*(const Vector& u, const Vectord& w) { return Doubled(u * w.getV(), u * w.getVd()); }

Doubled operator*(const Vectord& w, const Vector& u) { return Doubled(w.getV() * u, w.getVd() * u); }

Vectord operator*(const Matrix& a, const Vectord& w) {
  return withCallerChain("Vectord operator*( const Matrix &a, const Vectord &w )",
                         [&] { return Vectord(a * w.getV(), a * w.getVd()); });
}

std::ostream& operator<<(std::ostream& os, const Vectord& w) { return w.print(os); }
