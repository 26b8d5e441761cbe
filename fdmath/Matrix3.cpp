#include "fdmath/Matrix3.h"

#include <cmath>
#include <string>
#include <utility>

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/ExceptionOutOfRange.h"
#include "fdmath/MathConstants.h"

// Constant-initialised, so load-time code can use them in any order.
const Matrix3 I3(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0);
const Matrix3 N3(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);

const Vector3& Matrix3::row(unsigned int i, const char* sCaller) const {
  switch (i) {
    case 0:
      return row0;
    case 1:
      return row1;
    case 2:
      return row2;
    default:
      throw ExceptionOutOfRange<unsigned int>(sCaller, "input index", 0u, 2u, i, "");
  }
}

const Vector3& Matrix3::at(unsigned int i) const {
  return row(i, "const Vector3& Matrix3::at(unsigned int i) const");
}

Vector3& Matrix3::at(unsigned int i) { return const_cast<Vector3&>(row(i, "Vector3& Matrix3::at(unsigned int i)")); }

const double& Matrix3::at(unsigned int i, unsigned int j) const {
  return withCallerChain("const double& Matrix3::at(unsigned int i, unsigned int j) const",
                         [&]() -> const double& { return at(i).at(j); });
}

double& Matrix3::at(unsigned int i, unsigned int j) {
  return withCallerChain("double& Matrix3::at(unsigned int i, unsigned int j)",
                         [&]() -> double& { return at(i).at(j); });
}

Matrix3& Matrix3::operator+=(const Matrix3& m) {
  row0 += m.row0;
  row1 += m.row1;
  row2 += m.row2;
  return *this;
}

Matrix3& Matrix3::operator-=(const Matrix3& m) {
  row0 -= m.row0;
  row1 -= m.row1;
  row2 -= m.row2;
  return *this;
}

bool Matrix3::operator==(const Matrix3& m) const { return row0 == m.row0 && row1 == m.row1 && row2 == m.row2; }

bool Matrix3::operator!=(const Matrix3& m) const { return !(*this == m); }

double Matrix3::sum() const { return row2.sum() + (row1.sum() + row0.sum()); }

Matrix3& Matrix3::abs() {
  row0.abs();
  row1.abs();
  row2.abs();
  return *this;
}

double Matrix3::max() const {
  double m = row0.max();
  for (const Vector3* r : {&row1, &row2}) {
    if (r->max() > m) {
      m = r->max();
    }
  }
  return m;
}

double Matrix3::norm() const {
  double result = 0.0;
  for (const Vector3* r : {&row0, &row1, &row2}) {
    result = std::fmax(result, ::abs(*r).sum());
  }
  return result;
}

Matrix3& Matrix3::transpose() {
  std::swap(row0.y, row1.x);
  std::swap(row0.z, row2.x);
  std::swap(row1.z, row2.y);
  return *this;
}

Matrix3 operator+(Matrix3 a, const Matrix3& b) { return a += b; }

Matrix3 operator-(Matrix3 a, const Matrix3& b) { return a -= b; }

Matrix3 operator*(double k, const Matrix3& m) { return Matrix3(m.row0 * k, m.row1 * k, m.row2 * k); }

Matrix3 operator*(const Matrix3& m, double k) { return k * m; }

Matrix3 operator/(const Matrix3& m, double k) {
  if (!(std::fabs(k) > PICO)) {
    throw ExceptionDivisionByZero("Matrix3 operator/(const Matrix3& m, double k)", "k", PICO, k, "");
  }
  return (1.0 / k) * m;
}

Matrix3 operator*(const Matrix3& a, const Matrix3& b) {
  const Matrix3 bt = transpose(b);
  return Matrix3(Vector3(a.row0 * bt.row0, a.row0 * bt.row1, a.row0 * bt.row2),
                 Vector3(a.row1 * bt.row0, a.row1 * bt.row1, a.row1 * bt.row2),
                 Vector3(a.row2 * bt.row0, a.row2 * bt.row1, a.row2 * bt.row2));
}

Vector3 operator*(const Matrix3& m, const Vector3& v) { return Vector3(m.row0 * v, m.row1 * v, m.row2 * v); }

Vector3 operator*(const Vector3& v, const Matrix3& m) { return transpose(m) * v; }

Matrix3 transpose(const Matrix3& m) { return Matrix3(m).transpose(); }

Matrix3 outer(const Vector3& u, const Vector3& v) { return Matrix3(v * u.x, v * u.y, v * u.z); }

double det(const Matrix3& m) {
  const Vector3& r0 = m.row0;
  const Vector3& r1 = m.row1;
  const Vector3& r2 = m.row2;
  return r1.x * r2.y * r0.z + (r0.y * r1.z * r2.x + r0.x * r1.y * r2.z) - r2.x * r1.y * r0.z -
         r2.z * r0.y * r1.x - r1.z * r2.y * r0.x;
}

Matrix3 inv(const Matrix3& m) {
  const double d = det(m);
  if (!(std::fabs(d) >= PICO)) {
    throw ExceptionDivisionByZero("Matrix3 inv(const Matrix3& m)", "det(A)", PICO, d, "");
  }
  const Matrix3 adjugateT(cross(m.row1, m.row2), cross(m.row2, m.row0), cross(m.row0, m.row1));
  return transpose(adjugateT) / d;
}

double sum(const Matrix3& m) { return m.sum(); }

Matrix3 abs(const Matrix3& m) { return Matrix3(m).abs(); }

double max(const Matrix3& m) { return m.max(); }

double norm(const Matrix3& m) { return m.norm(); }

Matrix3 Steiner(const Vector3& u, const Vector3& v) {
  const double s = u * v;
  Matrix3 result = s * I3;
  result.row0 -= v * u.x;
  result.row1 -= v * u.y;
  result.row2 -= v * u.z;
  return result;
}

std::ostream& operator<<(std::ostream& os, const Matrix3& m) {
  return os << "{ " << m.row0 << ", " << m.row1 << ", " << m.row2 << " }";
}
