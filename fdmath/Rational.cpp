#include "fdmath/Rational.h"

#include <cstdlib>

#include "fdmath/ExceptionDivisionByZero.h"

namespace {

void checkDenominator(int den, const char* sCaller) {
  if (den == 0) {
    throw ExceptionDivisionByZero(sCaller, "den", 1, 0, "");
  }
}

// The last non-zero divisor of Euclid's algorithm with the int remainder (it
// may be negative). Worked in 64 bits: the int remainder of INT_MIN by -1
// traps, and |INT_MIN| does not fit an int.
long long lastDivisor(long long n, long long d) {
  while (d != 0) {
    const long long r = n % d;
    n = d;
    d = r;
  }
  return n;
}

}  // namespace

Rational::Rational() : num(1), den(1) {}

Rational::Rational(int n) : num(n), den(1) {}

Rational::Rational(int num_, int den_) : num(num_), den(den_) {
  checkDenominator(den_, "Rational::Rational( int num, int den )");
  simplify();
}

void Rational::setRational(int num_, int den_) {
  checkDenominator(den_, "void Rational::setRational( int num, int den )");
  num = num_;
  den = den_;
  simplify();
}

void Rational::setDen(int den_) {
  checkDenominator(den_, "void Rational::setDen( int den )");
  den = den_;
  simplify();
}

void Rational::simplify() {
  const long long g = std::llabs(lastDivisor(num, den));
  long long n = num;
  long long d = den;
  if (d < 0) {
    n = -n;
    d = -d;
  }
  // A value that does not fit an int (INT_MIN / -1) wraps, as any overflow here.
  num = static_cast<int>(n / g);
  den = static_cast<int>(d / g);
}

Rational Rational::fromParts(int n, int d) {
  Rational result;
  result.setDen(d);
  result.num = n;
  result.den = d;
  result.simplify();
  return result;
}

Rational Rational::operator+() const { return *this; }

Rational Rational::operator-() const { return fromParts(-num, den); }

Rational& Rational::operator+=(const Rational& b) { return *this = fromParts(num * b.den + den * b.num, den * b.den); }

Rational& Rational::operator-=(const Rational& b) { return *this = fromParts(num * b.den - den * b.num, den * b.den); }

Rational& Rational::operator*=(const Rational& b) { return *this = fromParts(num * b.num, den * b.den); }

Rational& Rational::operator/=(const Rational& b) { return *this = fromParts(num * b.den, den * b.num); }

Rational& Rational::operator+=(int k) { return *this += Rational(k); }

Rational& Rational::operator-=(int k) { return *this -= Rational(k); }

Rational& Rational::operator*=(int k) { return *this = fromParts(num * k, den); }

Rational& Rational::operator/=(int k) { return *this = fromParts(num, den * k); }

bool Rational::operator==(const Rational& b) const { return num == b.num && den == b.den; }

bool Rational::operator!=(const Rational& b) const { return !(*this == b); }

bool Rational::operator==(int k) const { return num == k && den == 1; }

bool Rational::operator!=(int k) const { return !(*this == k); }

Rational operator+(const Rational& a, const Rational& b) { return Rational(a) += b; }

Rational operator-(const Rational& a, const Rational& b) { return Rational(a) -= b; }

Rational operator*(const Rational& a, const Rational& b) { return Rational(a) *= b; }

Rational operator/(const Rational& a, const Rational& b) { return Rational(a) /= b; }

int gcd(int a, int b) { return static_cast<int>(std::llabs(lastDivisor(a, b))); }

std::ostream& operator<<(std::ostream& os, const Rational& r) {
  os << r.getNum();
  if (r.getDen() != 1) {
    os << "/" << r.getDen();
  }
  return os;
}
