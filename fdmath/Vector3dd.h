#pragma once

#include "fdmath/Vector3.h"
#include "fdmath/Vector3d.h"

// A scalar with its first and second derivatives.
struct Doubledd {
  double _x;
  double _xd;
  double _xdd;
};

// A three-vector with its first and second derivatives; the parts are read
// directly.
class Vector3dd {
public:
  Vector3dd();
  Vector3dd(const Vector3& v, const Vector3& vd, const Vector3& vdd);
  Vector3dd(double x, double y, double z, double xd, double yd, double zd, double xdd, double ydd, double zdd);
  Vector3dd(const Vector3d& w, const Vector3& vdd);

  Vector3dd operator-() const;
  Vector3dd& operator+=(const Vector3dd& w);
  Vector3dd& operator-=(const Vector3dd& w);
  Vector3dd& operator*=(double k);
  Vector3dd& operator/=(double k);
  // Leibniz rule.
  Vector3dd& operator*=(const Doubledd& s);

  Vector3 _v;
  Vector3 _vd;
  Vector3 _vdd;
};

Vector3dd operator*(Vector3dd w, const Doubledd& s);
Vector3dd operator*(const Doubledd& s, Vector3dd w);
Vector3dd operator+(Vector3dd a, const Vector3dd& b);
Vector3dd operator-(Vector3dd a, const Vector3dd& b);
Vector3dd cross(const Vector3dd& a, const Vector3dd& b);
