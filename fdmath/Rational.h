#pragma once

#include <ostream>

// Exact fraction of two ints in lowest terms with a positive denominator.
// Overflow of the int products is not detected.
class Rational {
public:
  Rational();  // one
  Rational(int n);
  Rational(int num, int den);

  void setRational(int num, int den);
  void setDen(int den);
  void simplify();
  int getNum() const { return num; }
  int getDen() const { return den; }

  Rational operator+() const;
  Rational operator-() const;
  Rational& operator+=(const Rational& b);
  Rational& operator-=(const Rational& b);
  Rational& operator*=(const Rational& b);
  Rational& operator/=(const Rational& b);
  Rational& operator+=(int k);
  Rational& operator-=(int k);
  Rational& operator*=(int k);
  Rational& operator/=(int k);
  bool operator==(const Rational& b) const;
  bool operator!=(const Rational& b) const;
  bool operator==(int k) const;
  bool operator!=(int k) const;

private:
  // The reduced fraction n/d; a zero d fails as setDen does.
  static Rational fromParts(int n, int d);

  int num;
  int den;
};

Rational operator+(const Rational& a, const Rational& b);
Rational operator-(const Rational& a, const Rational& b);
Rational operator*(const Rational& a, const Rational& b);
Rational operator/(const Rational& a, const Rational& b);
// Greatest common divisor by Euclid's algorithm, never negative.
int gcd(int a, int b);
std::ostream& operator<<(std::ostream& os, const Rational& r);
