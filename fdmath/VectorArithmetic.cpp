#include <algorithm>
#include <cmath>

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/ExceptionTooSmall.h"
#include "fdmath/ExceptionUnequalSize.h"
#include "fdmath/MathConstants.h"
#include "fdmath/StreamText.h"
#include "fdmath/Vector.h"
#include "fdmath/calculus.h"

namespace {

void checkEqualSizes(const Vector& a, const char* name1, const Vector& b, const char* name2, const char* sCaller) {
  if (a.size() != b.size()) {
    throw ExceptionUnequalSize<Vector, Vector>(sCaller, name1, a, name2, b, "");
  }
}

void checkScalarDivisor(double k, const char* sCaller) {
  if (!(std::fabs(k) > PICO)) {
    throw ExceptionDivisionByZero(sCaller, "k", PICO, k, "");
  }
}

// Every element of the divisor must exceed PICO in magnitude.
void checkElementDivisors(const Vector& divisor, const char* divisorName, const char* sCaller) {
  for (std::size_t i = 0; i < divisor.size(); ++i) {
    if (!(std::fabs(divisor[i]) > PICO)) {
      throw ExceptionDivisionByZero(sCaller,
                                    "element " + std::to_string(i) + " of input vector " + divisorName + " (" +
                                        streamText(divisor) + ")",
                                    PICO, divisor[i], "");
    }
  }
}

template <class Predicate>
std::vector<bool> flags(const Vector& v, Predicate predicate) {
  std::vector<bool> result(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    result[i] = predicate(v[i]);
  }
  return result;
}

template <class Operation>
Vector elementWise(Vector v, Operation operation) {
  for (std::size_t i = 0; i < v.size(); ++i) {
    v[i] = operation(v[i]);
  }
  return v;
}

}  // namespace

Vector& Vector::operator+=(const Vector& v) {
  static const char* const sCaller = "Vector& Vector::operator+=( const Vector &v )";
  return withCallerChain(sCaller, [&]() -> Vector& {
    checkEqualSizes(*this, "*this", v, "v", sCaller);
    for (std::size_t i = 0; i < elements.size(); ++i) {
      elements[i] += v.elements[i];
    }
    return *this;
  });
}

Vector& Vector::operator-=(const Vector& v) {
  static const char* const sCaller = "Vector& Vector::operator-=( const Vector &v )";
  return withCallerChain(sCaller, [&]() -> Vector& {
    checkEqualSizes(*this, "*this", v, "v", sCaller);
    for (std::size_t i = 0; i < elements.size(); ++i) {
      elements[i] -= v.elements[i];
    }
    return *this;
  });
}

Vector& Vector::operator*=(double k) {
  for (double& e : elements) {
    e *= k;
  }
  return *this;
}

Vector& Vector::operator/=(double k) {
  static const char* const sCaller = "Vector& Vector::operator/=( double k )";
  return withCallerChain(sCaller, [&]() -> Vector& {
    checkScalarDivisor(k, sCaller);
    for (double& e : elements) {
      e /= k;
    }
    return *this;
  });
}

Vector& Vector::normalise() {
  static const char* const sCaller = "Vector& Vector::normalise()";
  return withCallerChain(sCaller, [&]() -> Vector& {
    const double n = norm();
    if (!(n >= PICO)) {
      throw ExceptionDivisionByZero(sCaller, "this->norm()", PICO, n, "");
    }
    return *this /= n;
  });
}

Vector& Vector::abs() {
  for (double& e : elements) {
    e = std::fabs(e);
  }
  return *this;
}

Vector& Vector::round() {
  for (double& e : elements) {
    e = std::round(e);
  }
  return *this;
}

Vector& Vector::append(const Vector& v) {
  const std::vector<double> added = v.elements;
  elements.insert(elements.end(), added.begin(), added.end());
  return *this;
}

Vector& Vector::clear() {
  elements.clear();
  return *this;
}

void Vector::sort() {
  // NaN sorts last, which keeps the ordering strict and weak.
  std::sort(elements.begin(), elements.end(),
            [](double a, double b) { return std::isnan(b) ? !std::isnan(a) : a < b; });
}

void Vector::resize(std::size_t n, double x) { elements.resize(n, x); }

Vector Vector::operator-() const {
  return elementWise(*this, [](double e) { return -e; });
}

Vector Vector::operator*(double k) const { return Vector(*this) *= k; }

double Vector::norm() const {
  double total = 0.0;
  for (double e : elements) {
    total += e * e;
  }
  return std::sqrt(total);
}

std::size_t Vector::extremeIndex(bool largest, const char* sCaller) const {
  if (elements.empty()) {
    throw ExceptionString(sCaller, "vector has no elements", "");
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < elements.size(); ++i) {
    if (largest ? elements[i] > elements[best] : elements[i] < elements[best]) {
      best = i;
    }
  }
  return best;
}

double Vector::max() const { return elements[extremeIndex(true, "double Vector::max() const")]; }

double Vector::min() const { return elements[extremeIndex(false, "double Vector::min() const")]; }

std::size_t Vector::maxIndex() const { return extremeIndex(true, "std::size_t Vector::maxIndex() const"); }

std::size_t Vector::minIndex() const { return extremeIndex(false, "std::size_t Vector::minIndex() const"); }

double Vector::average() const {
  if (elements.empty()) {
    throw ExceptionString("double Vector::average() const", "vector has no elements", "");
  }
  double total = elements[0];
  for (std::size_t i = 1; i < elements.size(); ++i) {
    total += elements[i];
  }
  return total / static_cast<double>(elements.size());
}

bool Vector::any() const {
  return std::any_of(elements.begin(), elements.end(), [](double e) { return e != 0.0; });
}

bool Vector::anyHigherThan(double x) const {
  return std::any_of(elements.begin(), elements.end(), [x](double e) { return e > x; });
}

bool Vector::anyLowerThan(double x) const {
  return std::any_of(elements.begin(), elements.end(), [x](double e) { return e < x; });
}

bool Vector::isInAscendingOrder() const {
  for (std::size_t i = 1; i < elements.size(); ++i) {
    if (elements[i - 1] >= elements[i]) {
      return false;
    }
  }
  return true;
}

std::vector<Vector> Vector::split(std::size_t nParts) const {
  static const char* const sCaller = "std::vector<Vector> Vector::split( std::size_t nParts ) const";
  return withCallerChain(sCaller, [&] {
    if (nParts == 0) {
      throw ExceptionTooSmall<unsigned long>(sCaller, "nParts", 1, nParts, "Number of parts should be at least 1");
    }
    if (elements.size() % nParts != 0) {
      throw ExceptionString(sCaller,
                            "The provided number of parts, " + std::to_string(nParts) +
                                " is not compatible with the size of the vector, " + std::to_string(elements.size()),
                            "");
    }
    const std::size_t m = elements.size() / nParts;
    std::vector<Vector> parts;
    for (std::size_t i = 0; i < nParts; ++i) {
      parts.emplace_back(std::vector<double>(elements.begin() + static_cast<long>(i * m),
                                             elements.begin() + static_cast<long>((i + 1) * m)));
    }
    return parts;
  });
}

Vector operator+(Vector v1, const Vector& v2) {
  return withCallerChain("Vector operator+( Vector v1, const Vector &v2 )", [&] { return v1 += v2; });
}

Vector operator-(Vector v1, const Vector& v2) {
  return withCallerChain("Vector operator-( Vector v1, const Vector &v2 )", [&] { return v1 -= v2; });
}

double operator*(const Vector& v1, const Vector& v2) {
  static const char* const sCaller = "double operator*( const Vector &v1, const Vector &v2 )";
  return withCallerChain(sCaller, [&] {
    checkEqualSizes(v1, "v1", v2, "v2", sCaller);
    double total = 0.0;
    for (std::size_t i = 0; i < v1.size(); ++i) {
      total += v1[i] * v2[i];
    }
    return total;
  });
}

Vector times(Vector v1, const Vector& v2) {
  checkEqualSizes(v1, "v1", v2, "v2", "Vector times( Vector v1, const Vector &v2 )");
  for (std::size_t i = 0; i < v1.size(); ++i) {
    v1[i] *= v2[i];
  }
  return v1;
}

Vector operator/(Vector v, double k) {
  static const char* const sCaller = "Vector operator/( Vector v, double k )";
  return withCallerChain(sCaller, [&] {
    checkScalarDivisor(k, sCaller);
    return v /= k;
  });
}

Vector operator/(double k, Vector v) {
  checkElementDivisors(v, "v", "Vector operator/( double k, Vector v )");
  return elementWise(v, [k](double e) { return k / e; });
}

Vector operator/(Vector v1, const Vector& v2) {
  static const char* const sCaller = "Vector operator/( Vector v1, const Vector &v2 )";
  checkEqualSizes(v1, "v1", v2, "v2", sCaller);
  checkElementDivisors(v2, "v2", sCaller);
  for (std::size_t i = 0; i < v1.size(); ++i) {
    v1[i] /= v2[i];
  }
  return v1;
}

Vector operator*(double k, const Vector& v) { return v * k; }

Vector operator+(double x, const Vector& v) {
  return elementWise(v, [x](double e) { return e + x; });
}

Vector operator+(const Vector& v, double x) { return x + v; }

Vector operator-(const Vector& v, double x) {
  return elementWise(v, [x](double e) { return e - x; });
}

Vector operator-(double x, const Vector& v) {
  return elementWise(v, [x](double e) { return x - e; });
}

std::vector<bool> operator>(const Vector& v, double x) {
  return flags(v, [x](double e) { return e > x; });
}

std::vector<bool> operator<(const Vector& v, double x) {
  return flags(v, [x](double e) { return e < x; });
}

std::vector<bool> operator>=(const Vector& v, double x) {
  return flags(v, [x](double e) { return e >= x; });
}

std::vector<bool> operator<=(const Vector& v, double x) {
  return flags(v, [x](double e) { return e <= x; });
}

std::vector<bool> operator==(const Vector& v, double x) {
  return flags(v, [x](double e) { return e == x; });
}

std::vector<bool> operator!=(const Vector& v, double x) {
  return flags(v, [x](double e) { return e != x; });
}

double norm(const Vector& v) { return v.norm(); }

Vector normalise(const Vector& v) {
  return withCallerChain("Vector normalise( const Vector &v )", [&] { return Vector(v).normalise(); });
}

Vector abs(const Vector& v) { return Vector(v).abs(); }

Vector round(Vector v) { return v.round(); }

double max(const Vector& v) { return v.max(); }

double min(const Vector& v) { return v.min(); }

Vector max(const Vector& v, double x) {
  return elementWise(v, [x](double e) { return x > e ? x : e; });
}

Vector min(const Vector& v, double x) {
  return elementWise(v, [x](double e) { return x < e ? x : e; });
}

double sum(const Vector& v) { return v.sum(); }

Vector join(const Vector& v1, const Vector& v2) { return Vector(v1).append(v2); }

double angle(const Vector& v1, const Vector& v2) {
  static const char* const sCaller = "double angle( const Vector &v1, const Vector &v2 )";
  return withCallerChain(sCaller, [&] {
    const double n = v1.norm() * v2.norm();
    if (!(n >= PICO)) {
      throw ExceptionDivisionByZero(sCaller, "norm(v1)*norm(v2)", PICO, n, "");
    }
    return math::acos((v1 * v2) / n);
  });
}
