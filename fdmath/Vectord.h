#pragma once

#include <ostream>

#include "fdmath/Doubled.h"
#include "fdmath/Vector.h"

class Matrix;

// A dynamic vector with its first derivative, always of the value's size.
class Vectord {
public:
  Vectord();
  // An empty vd stands for a zero derivative.
  Vectord(const Vector& v, const Vector& vd);

  void setV(const Vector& v);
  void setVd(const Vector& vd);
  Vector getV() const { return _v; }
  Vector getVd() const { return _vd; }

  Vectord operator-() const;
  Vectord& operator+=(const Vectord& w);
  Vectord& operator-=(const Vectord& w);
  Vectord& operator*=(double k);
  Vectord& operator/=(double k);
  // Product and quotient rules.
  Vectord& operator*=(const Doubled& s);
  Vectord& operator/=(const Doubled& s);
  std::ostream& print(std::ostream& os) const;

private:
  Vector _v;
  Vector _vd;
};

Vectord operator*(Vectord w, const Doubled& s);
Vectord operator*(const Doubled& s, Vectord w);
Vectord operator+(Vectord a, const Vectord& b);
Vectord operator-(Vectord a, const Vectord& b);
Doubled operator*(const Vector& u, const Vectord& w);
Doubled operator*(const Vectord& w, const Vector& u);
Vectord operator*(const Matrix& a, const Vectord& w);
std::ostream& operator<<(std::ostream& os, const Vectord& w);
