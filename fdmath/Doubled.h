#pragma once

#include <ostream>

// A scalar with its first derivative (a first-order dual number).
class Doubled {
public:
  Doubled() : _x(0.0), _xd(0.0) {}
  Doubled(double x, double xd) : _x(x), _xd(xd) {}

  double getX() const { return _x; }
  double getXd() const { return _xd; }

  Doubled operator-() const;
  Doubled& operator+=(const Doubled& s);
  Doubled& operator-=(const Doubled& s);
  Doubled& operator*=(double k);
  Doubled& operator/=(double k);
  // Product and quotient rules.
  Doubled& operator*=(const Doubled& s);
  Doubled& operator/=(const Doubled& s);
  bool operator==(const Doubled& s) const;
  bool operator!=(const Doubled& s) const;

private:
  double _x;
  double _xd;
};

Doubled operator+(Doubled s1, const Doubled& s2);
Doubled operator-(Doubled s1, const Doubled& s2);
Doubled operator*(Doubled s1, const Doubled& s2);
Doubled operator/(Doubled s1, const Doubled& s2);
std::ostream& operator<<(std::ostream& os, const Doubled& s);

// Elementary functions with their derivatives; the points where the derivative
// does not exist are refused.
Doubled sqrt(const Doubled& s);
Doubled cos(const Doubled& s);
Doubled sin(const Doubled& s);
Doubled tan(const Doubled& s);
Doubled acos(const Doubled& s);
Doubled asin(const Doubled& s);
Doubled atan(const Doubled& s);
Doubled atan2(const Doubled& y, const Doubled& x);
