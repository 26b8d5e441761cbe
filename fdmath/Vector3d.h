#pragma once

#include <cstddef>
#include <ostream>
#include <vector>

#include "fdmath/Doubled.h"
#include "fdmath/Vector3.h"

class Vector;
class Vectord;

// A three-vector with its first derivative; the parts are read directly.
class Vector3d {
public:
  Vector3d();
  Vector3d(const Vector3& v, const Vector3& vd);
  Vector3d(double x, double y, double z, double xd, double yd, double zd);
  Vector3d(Doubled x, Doubled y, Doubled z);
  // Value from elements 0 to 2, derivative from 3 to 5.
  explicit Vector3d(const std::vector<double>& v);
  explicit Vector3d(const Vectord& vd);

  Vectord getVectord() const;
  // The value then the derivative, six elements.
  Vector getVector() const;
  Doubled at(const std::size_t& i) const;
  // Unit value with the derivative of the unit vector.
  Vector3d& normalise();

  Vector3d operator-() const;
  Vector3d& operator+=(const Vector3d& w);
  Vector3d& operator-=(const Vector3d& w);
  Vector3d& operator*=(double k);
  Vector3d& operator/=(double k);
  Vector3d operator/(double k) const;
  Vector3d& operator*=(const Doubled& s);
  Vector3d& operator/=(const Doubled& s);
  bool operator==(const Vector3d& w) const;
  bool operator!=(const Vector3d& w) const;

  Vector3 _v;
  Vector3 _vd;
};

Vector3d operator*(Vector3d w, const Doubled& s);
Vector3d operator*(const Doubled& s, Vector3d w);
Vector3d operator+(Vector3d a, const Vector3d& b);
Vector3d operator-(Vector3d a, const Vector3d& b);
// Dot product with its derivative.
Doubled operator*(const Vector3d& a, const Vector3d& b);
Vector3d cross(const Vector3d& a, const Vector3d& b);
Vector3d normalise(Vector3d w);
// The angle between the vectors with its rate.
Doubled angled(const Vector3d& a, const Vector3d& b);
std::ostream& operator<<(std::ostream& os, const Vector3d& w);
