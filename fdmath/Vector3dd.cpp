#include "fdmath/Vector3dd.h"

#include "fdmath/CallerChain.h"

Vector3dd::Vector3dd() = default;

Vector3dd::Vector3dd(const Vector3& v, const Vector3& vd, const Vector3& vdd) : _v(v), _vd(vd), _vdd(vdd) {}

Vector3dd::Vector3dd(double x, double y, double z, double xd, double yd, double zd, double xdd, double ydd,
                     double zdd)
    : _v(x, y, z), _vd(xd, yd, zd), _vdd(xdd, ydd, zdd) {}

Vector3dd::Vector3dd(const Vector3d& w, const Vector3& vdd) : _v(w._v), _vd(w._vd), _vdd(vdd) {}

Vector3dd Vector3dd::operator-() const { return Vector3dd(-_v, -_vd, -_vdd); }

Vector3dd& Vector3dd::operator+=(const Vector3dd& w) {
  _v += w._v;
  _vd += w._vd;
  _vdd += w._vdd;
  return *this;
}

Vector3dd& Vector3dd::operator-=(const Vector3dd& w) {
  _v -= w._v;
  _vd -= w._vd;
  _vdd -= w._vdd;
  return *this;
}

Vector3dd& Vector3dd::operator*=(double k) {
  _v *= k;
  _vd *= k;
  _vdd *= k;
  return *this;
}

Vector3dd& Vector3dd::operator/=(double k) {
  return withCallerChain("Vector3dd& Vector3dd::operator/=( double k )", [&]() -> Vector3dd& {
    _v /= k;
    _vd /= k;
    _vdd /= k;
    return *this;
  });
}

Vector3dd& Vector3dd::operator*=(const Doubledd& s) {
  _vdd = (_vdd * s._x + 2.0 * _vd * s._xd) + _v * s._xdd;
  const Vector3d first = Vector3d(_v, _vd) * Doubled(s._x, s._xd);
  _v = first._v;
  _vd = first._vd;
  return *this;
}

Vector3dd operator*(Vector3dd w, const Doubledd& s) { return w *= s; }

Vector3dd operator*(const Doubledd& s, Vector3dd w) { return w *= s; }

Vector3dd operator+(Vector3dd a, const Vector3dd& b) { return a += b; }

Vector3dd operator-(Vector3dd a, const Vector3dd& b) { return a -= b; }

Vector3dd cross(const Vector3dd& a, const Vector3dd& b) {
  const Vector3d first = cross(Vector3d(a._v, a._vd), Vector3d(b._v, b._vd));
  const Vector3 second = (cross(a._vdd, b._v) + 2.0 * cross(a._vd, b._vd)) + cross(a._v, b._vdd);
  return Vector3dd(first, second);
}
