#include "fdmath/Vector3d.h"

#include <algorithm>
#include <cmath>

#include "fdmath/CallerChain.h"
#include "fdmath/DerivativeRules.h"
#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/ExceptionInvalidSize.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/MathConstants.h"
#include "fdmath/Vectord.h"

namespace {
std::string quotedSize(std::size_t n) { return "\"" + std::to_string(n) + "\""; }

// An index beyond the unsigned int range must not wrap into 0..2.
unsigned int componentIndex(std::size_t i) { return static_cast<unsigned int>(std::min<std::size_t>(i, 3)); }
}  // namespace

Vector3d::Vector3d() = default;

Vector3d::Vector3d(const Vector3& v, const Vector3& vd) : _v(v), _vd(vd) {}

Vector3d::Vector3d(double x, double y, double z, double xd, double yd, double zd) : _v(x, y, z), _vd(xd, yd, zd) {}

Vector3d::Vector3d(Doubled x, Doubled y, Doubled z)
    : _v(x.getX(), y.getX(), z.getX()), _vd(x.getXd(), y.getXd(), z.getXd()) {}

Vector3d::Vector3d(const std::vector<double>& v) {
  if (v.size() != 6) {
    throw ExceptionInvalidSize<std::vector<double>>("Vector3d::Vector3d( const std::vector<double> &v )", "v", 6, v,
                                                    "");
  }
  _v = Vector3(v[0], v[1], v[2]);
  _vd = Vector3(v[3], v[4], v[5]);
}

Vector3d::Vector3d(const Vectord& vd) {
  static const char* const sCaller = "Vector3d::Vector3d( const Vectord &vd )";
  withCallerChain(sCaller, [&] {
    const Vector value = vd.getV();
    const Vector rate = vd.getVd();
    if (value.size() != 3) {
      throw ExceptionString(sCaller,
                            "the state of input \"vd.getV()\" shall have dimension 3, but has dimension " +
                                quotedSize(value.size()),
                            "");
    }
    if (rate.size() != 0 && rate.size() != 3) {
      throw ExceptionString(sCaller,
                            "the state of input \"vd.getVd()\" shall have dimension 0 or 3, but has dimension " +
                                quotedSize(rate.size()),
                            "");
    }
    _v = Vector3(value);
    _vd = rate.size() == 0 ? Vector3() : Vector3(rate);
  });
}

Vectord Vector3d::getVectord() const {
  return withCallerChain("Vectord Vector3d::getVectord() const", [&] { return Vectord(Vector(_v), Vector(_vd)); });
}

Vector Vector3d::getVector() const {
  return withCallerChain("Vector Vector3d::getVector() const", [&] { return join(Vector(_v), Vector(_vd)); });
}

Doubled Vector3d::at(const std::size_t& i) const {
  return withCallerChain("Doubled Vector3d::at( const size_t &i ) const", [&] {
    const unsigned int k = componentIndex(i);
    return Doubled(_v.at(k), _vd.at(k));
  });
}

Vector3d& Vector3d::normalise() {
  const double n = _v.norm();
  if (!(n >= PICO)) {
    throw ExceptionDivisionByZero("Vector3d& Vector3d::normalise()", "this->norm()", PICO, n, "");
  }
  _v /= n;
  _vd = (_vd - _v * (_v * _vd)) / n;
  return *this;
}

Vector3d Vector3d::operator-() const { return Vector3d(-_v, -_vd); }

Vector3d& Vector3d::operator+=(const Vector3d& w) {
  _v += w._v;
  _vd += w._vd;
  return *this;
}

Vector3d& Vector3d::operator-=(const Vector3d& w) {
  _v -= w._v;
  _vd -= w._vd;
  return *this;
}

Vector3d& Vector3d::operator*=(double k) {
  _v *= k;
  _vd *= k;
  return *this;
}

Vector3d& Vector3d::operator/=(double k) {
  _v /= k;
  _vd /= k;
  return *this;
}

Vector3d Vector3d::operator/(double k) const { return Vector3d(*this) /= k; }

Vector3d& Vector3d::operator*=(const Doubled& s) {
  derivative_rules::multiply(_v, _vd, s);
  return *this;
}

Vector3d& Vector3d::operator/=(const Doubled& s) {
  derivative_rules::divide(_v, _vd, s, "Vector3d& Vector3d::operator/=( const Doubled &s )");
  return *this;
}

bool Vector3d::operator==(const Vector3d& w) const { return _v == w._v && _vd == w._vd; }

bool Vector3d::operator!=(const Vector3d& w) const { return !(*this == w); }

Vector3d operator*(Vector3d w, const Doubled& s) { return w *= s; }

Vector3d operator*(const Doubled& s, Vector3d w) { return w *= s; }

Vector3d operator+(Vector3d a, const Vector3d& b) { return a += b; }

Vector3d operator-(Vector3d a, const Vector3d& b) { return a -= b; }

Doubled operator*(const Vector3d& a, const Vector3d& b) {
  return Doubled(a._v * b._v, (b._vd * a._v) + (a._vd * b._v));
}

Vector3d cross(const Vector3d& a, const Vector3d& b) {
  return Vector3d(cross(a._v, b._v), cross(a._vd, b._v) + cross(a._v, b._vd));
}

Vector3d normalise(Vector3d w) {
  return withCallerChain("Vector3d normalise( Vector3d w )", [&] { return w.normalise(); });
}

Doubled angled(const Vector3d& a, const Vector3d& b) {
  return withCallerChain("Doubled angled( const Vector3d &a, const Vector3d &b )", [&] {
    Vector3d ua = a;
    Vector3d ub = b;
    ua.normalise();
    ub.normalise();
    const double theta = angle(ua._v, ub._v);
    const double s = std::sin(theta);
    const bool noRate = s == 0.0 || std::isnan(s);
    const double rate = noRate ? 0.0 : -(ua._v * ub._vd + ub._v * ua._vd) / s;
    return Doubled(theta, rate);
  });
}

std::ostream& operator<<(std::ostream& os, const Vector3d& w) { return os << "v : " << w._v << ", vd : " << w._vd; }
