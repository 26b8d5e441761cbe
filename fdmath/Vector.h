#pragma once

#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "fdmath/Vector2.h"
#include "fdmath/Vector3.h"

class Matrix;

// Dynamic vector of doubles. Int indices run from -size to size-1, a negative
// index counting from the end.
class Vector {
public:
  Vector();
  explicit Vector(std::size_t n);
  explicit Vector(unsigned int n);
  // A negative n is not a size: std::bad_alloc.
  explicit Vector(int n);
  explicit Vector(double x);
  Vector(std::size_t n, double x);
  Vector(unsigned int n, double x);
  // Like Vector(int n), filled with x; spares callers a cast of their literal.
  Vector(int n, double x);
  Vector(const std::vector<double>& v);
  Vector(std::size_t n, const double* p);
  Vector(std::initializer_list<double> values);
  Vector(const Vector2& v);
  Vector(const Vector3& v);
  // Three elements: the unit vector of the longitude and latitude (radians).
  Vector(double longitude, double latitude);
  // The only column, or else the only row, of a matrix.
  explicit Vector(const Matrix& m);

  std::size_t size() const { return elements.size(); }
  // Unchecked positional access for the library's own loops.
  double& operator[](std::size_t i) { return elements[i]; }
  const double& operator[](std::size_t i) const { return elements[i]; }
  const std::vector<double>& getStdVector() const { return elements; }

  std::vector<int> getStdVectorInt() const;
  std::vector<std::size_t> getStdVectorSizet() const;

  std::size_t index(int i) const;
  const double& at(int i) const;
  double& at(int i);

  Vector take(int numElements) const;
  Vector take(int firstIndex, int lastIndex) const;
  Vector take(const std::vector<bool>& vSelect) const;
  Vector take(const std::vector<std::size_t>& vIndex) const;
  void set(const std::vector<bool>& vIndSelect, const Vector& vV);
  void set(const std::vector<std::size_t>& vIndex, const Vector& vV);

  double sum() const;
  void push_back(double x);
  bool operator==(const Vector& v) const;
  bool operator!=(const Vector& v) const;

  // Arithmetic, reductions and reshaping.
  Vector& operator+=(const Vector& v);
  Vector& operator-=(const Vector& v);
  Vector& operator*=(double k);
  Vector& operator/=(double k);
  Vector& normalise();
  Vector& abs();
  Vector& round();
  Vector& append(const Vector& v);
  Vector& clear();
  void sort();
  void resize(std::size_t n, double x);

  Vector operator-() const;
  Vector operator*(double k) const;
  double norm() const;
  double max() const;
  double min() const;
  double average() const;
  std::size_t maxIndex() const;
  std::size_t minIndex() const;
  bool any() const;
  bool anyHigherThan(double x) const;
  bool anyLowerThan(double x) const;
  bool isInAscendingOrder() const;
  std::vector<Vector> split(std::size_t nParts) const;

private:
  std::size_t extremeIndex(bool largest, const char* sCaller) const;

  std::vector<double> elements;
};

Vector operator+(Vector v1, const Vector& v2);
Vector operator-(Vector v1, const Vector& v2);
// Dot product.
double operator*(const Vector& v1, const Vector& v2);
// Element-wise product.
Vector times(Vector v1, const Vector& v2);
Vector operator/(Vector v, double k);
Vector operator/(double k, Vector v);
Vector operator/(Vector v1, const Vector& v2);
Vector operator*(double k, const Vector& v);
Vector operator+(double x, const Vector& v);
Vector operator+(const Vector& v, double x);
Vector operator-(const Vector& v, double x);
Vector operator-(double x, const Vector& v);

// Element-wise comparisons with a scalar, one flag per element.
std::vector<bool> operator>(const Vector& v, double x);
std::vector<bool> operator<(const Vector& v, double x);
std::vector<bool> operator>=(const Vector& v, double x);
std::vector<bool> operator<=(const Vector& v, double x);
std::vector<bool> operator==(const Vector& v, double x);
std::vector<bool> operator!=(const Vector& v, double x);

double norm(const Vector& v);
Vector normalise(const Vector& v);
Vector abs(const Vector& v);
Vector round(Vector v);
double max(const Vector& v);
double min(const Vector& v);
// Elements below x (above x for min) replaced by x.
Vector max(const Vector& v, double x);
Vector min(const Vector& v, double x);
double sum(const Vector& v);
Vector join(const Vector& v1, const Vector& v2);
double angle(const Vector& v1, const Vector& v2);

std::ostream& operator<<(std::ostream& outstr, const Vector& v);
