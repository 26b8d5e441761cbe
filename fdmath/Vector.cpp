#include "fdmath/Vector.h"

#include <cmath>
#include <new>

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionBadOrder.h"
#include "fdmath/ExceptionInvalidSize.h"
#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionOutOfRange.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/StreamText.h"

namespace {
// std::vector would report a negative size as std::length_error; a negative
// count is refused as an allocation that cannot be made.
std::size_t checkedCount(int n) {
  if (n < 0) {
    throw std::bad_alloc();
  }
  return static_cast<std::size_t>(n);
}
}  // namespace

Vector::Vector() = default;

Vector::Vector(std::size_t n) : elements(n, 0.0) {}

Vector::Vector(unsigned int n) : elements(n, 0.0) {}

Vector::Vector(int n) : elements(checkedCount(n), 0.0) {}

Vector::Vector(double x) : elements(1, x) {}

Vector::Vector(std::size_t n, double x) : elements(n, x) {}

Vector::Vector(unsigned int n, double x) : elements(n, x) {}

Vector::Vector(int n, double x) : elements(checkedCount(n), x) {}

Vector::Vector(const std::vector<double>& v) : elements(v) {}

Vector::Vector(std::size_t n, const double* p) : elements(p, p + n) {}

Vector::Vector(std::initializer_list<double> values) : elements(values) {}

Vector::Vector(const Vector2& v) : elements{v.x, v.y} {}

Vector::Vector(const Vector3& v) : elements{v.x, v.y, v.z} {}

Vector::Vector(double longitude, double latitude) : Vector(Vector3(longitude, latitude)) {}

std::vector<int> Vector::getStdVectorInt() const {
  std::vector<int> result;
  result.reserve(elements.size());
  for (double e : elements) {
    result.push_back(static_cast<int>(e));
  }
  return result;
}

std::vector<std::size_t> Vector::getStdVectorSizet() const {
  std::vector<std::size_t> result;
  result.reserve(elements.size());
  for (double e : elements) {
    result.push_back(static_cast<std::size_t>(e));
  }
  return result;
}

std::size_t Vector::index(int i) const {
  const int n = static_cast<int>(elements.size());
  if (i >= 0 && i < n) {
    return static_cast<std::size_t>(i);
  }
  if (i < 0 && -static_cast<long long>(i) <= n) {
    return static_cast<std::size_t>(n + i);
  }
  throw ExceptionOutOfRange<int>("std::size_t Vector::index( int i ) const", "i", -n, n - 1, i,
                                 "allowed range is {-size, size-1}");
}

const double& Vector::at(int i) const {
  return withCallerChain("const double& Vector::at( int i )  const",
                         [&]() -> const double& { return elements[index(i)]; });
}

double& Vector::at(int i) {
  return withCallerChain("double& Vector::at( int i )", [&]() -> double& { return elements[index(i)]; });
}

Vector Vector::take(int numElements) const {
  static const std::string sCaller = "Vector Vector::take( int numElements ) const";
  return withCallerChain(sCaller, [&] {
    const int n = static_cast<int>(elements.size());
    if (std::llabs(static_cast<long long>(numElements)) > n) {
      throw ExceptionOutOfRange<int>(sCaller, "numElements", -n, n, numElements, "allowed range is {-size, size}");
    }
    if (numElements >= 0) {
      return Vector(std::vector<double>(elements.begin(), elements.begin() + numElements));
    }
    return Vector(std::vector<double>(elements.end() + numElements, elements.end()));
  });
}

Vector Vector::take(int firstIndex, int lastIndex) const {
  static const std::string sCaller = "Vector Vector::take( int firstIndex, int lastIndex ) const";
  return withCallerChain(sCaller, [&] {
    const std::size_t i1 = index(firstIndex);
    const std::size_t i2 = index(lastIndex);
    if (i2 < i1) {
      throw ExceptionBadOrder<unsigned long>(
          sCaller, "i1", "i2", i1, i2,
          "i1 and i2 are inputs firstIndex and lastIndex expressed between 0 and this->size()-1");
    }
    return Vector(std::vector<double>(elements.begin() + static_cast<long>(i1),
                                      elements.begin() + static_cast<long>(i2) + 1));
  });
}

Vector Vector::take(const std::vector<bool>& vSelect) const {
  if (vSelect.size() != elements.size()) {
    throw ExceptionString("Vector Vector::take( const std::vector<bool> &vSelect ) const",
                          "the size of input \"vSelect\" (" + std::to_string(vSelect.size()) +
                              ") does not match the size of * this (" + std::to_string(elements.size()) + ")",
                          "");
  }
  Vector result;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (vSelect[i]) {
      result.push_back(elements[i]);
    }
  }
  return result;
}

Vector Vector::take(const std::vector<std::size_t>& vIndex) const {
  return withCallerChain("Vector Vector::take( const std::vector<std::size_t> &vIndex ) const", [&] {
    Vector result;
    for (std::size_t entry : vIndex) {
      result.push_back(elements[index(static_cast<int>(entry))]);
    }
    return result;
  });
}

void Vector::set(const std::vector<bool>& vIndSelect, const Vector& vV) {
  static const std::string sCaller = "void Vector::set( const std::vector<bool> &vIndSelect, const Vector &vV )";
  withCallerChain(sCaller, [&] {
    auto shown = [&] { return "\n * vIndSelect = " + streamText(vIndSelect) + "\n * vV = " + streamText(vV); };
    if (vIndSelect.size() != elements.size()) {
      throw ExceptionInvalidValue<unsigned long>(sCaller, "vIndSelect.size()", elements.size(), vIndSelect.size(),
                                                 "expected value is the number of rows of this Vector." + shown());
    }
    std::size_t selected = 0;
    for (bool flag : vIndSelect) {
      selected += flag ? 1 : 0;
    }
    if (selected != vV.size()) {
      throw ExceptionInvalidValue<unsigned long>(
          sCaller, "vV.size()", selected, vV.size(),
          "expected value is the number of \"true\" elements in vIndSelect." + shown());
    }
    std::size_t j = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (vIndSelect[i]) {
        elements[i] = vV.elements[j++];
      }
    }
  });
}

void Vector::set(const std::vector<std::size_t>& vIndex, const Vector& vV) {
  static const std::string sCaller = "void Vector::set( const std::vector<std::size_t> &vIndex, const Vector &vV )";
  withCallerChain(sCaller, [&] {
    if (vIndex.size() != vV.size()) {
      throw ExceptionInvalidValue<unsigned long>(sCaller, "vIndex.size()", vV.size(), vIndex.size(),
                                                 "expected that vIndex and vV have the same size");
    }
    for (std::size_t k = 0; k < vIndex.size(); ++k) {
      elements[index(static_cast<int>(vIndex[k]))] = vV.elements[k];
    }
  });
}

double Vector::sum() const {
  double total = 0.0;
  for (double e : elements) {
    total += e;
  }
  return total;
}

void Vector::push_back(double x) { elements.push_back(x); }

bool Vector::operator==(const Vector& v) const { return elements == v.elements; }

bool Vector::operator!=(const Vector& v) const { return !(*this == v); }

std::ostream& operator<<(std::ostream& outstr, const Vector& v) {
  return withCallerChain("std::ostream& operator<<( std::ostream &outstr, const Vector &v )",
                         [&]() -> std::ostream& { return outstr << v.getStdVector(); });
}
