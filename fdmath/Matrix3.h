#pragma once

#include <ostream>
#include <vector>

#include "fdmath/Vector3.h"

class Matrix;
class Vector;

// Fixed-size three-by-three matrix held as three Vector3 rows; element (i, j)
// is component j of row i, all indices 0-based.
class Matrix3 {
public:
  constexpr Matrix3() : row0(), row1(), row2() {}
  constexpr Matrix3(const Vector3& r0, const Vector3& r1, const Vector3& r2) : row0(r0), row1(r1), row2(r2) {}
  constexpr Matrix3(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
                    double m22)
      : row0(m00, m01, m02), row1(m10, m11, m12), row2(m20, m21, m22) {}
  explicit Matrix3(const Matrix& m);
  explicit Matrix3(const std::vector<std::vector<double>>& m);

  const Vector3& at(unsigned int i) const;
  Vector3& at(unsigned int i);
  const double& at(unsigned int i, unsigned int j) const;
  double& at(unsigned int i, unsigned int j);
  // The nine elements in row order.
  Vector getAsVector() const;

  Matrix3& operator+=(const Matrix3& m);
  Matrix3& operator-=(const Matrix3& m);
  bool operator==(const Matrix3& m) const;
  bool operator!=(const Matrix3& m) const;
  double sum() const;
  Matrix3& abs();
  double max() const;
  // Infinity norm: the largest row sum of absolute values.
  double norm() const;
  Matrix3& transpose();

  Vector3 row0;
  Vector3 row1;
  Vector3 row2;

private:
  const Vector3& row(unsigned int i, const char* sCaller) const;
};

Matrix3 operator+(Matrix3 a, const Matrix3& b);
Matrix3 operator-(Matrix3 a, const Matrix3& b);
Matrix3 operator*(double k, const Matrix3& m);
Matrix3 operator*(const Matrix3& m, double k);
Matrix3 operator/(const Matrix3& m, double k);
Matrix3 operator*(const Matrix3& a, const Matrix3& b);
Vector3 operator*(const Matrix3& m, const Vector3& v);
Vector3 operator*(const Vector3& v, const Matrix3& m);
Matrix3 transpose(const Matrix3& m);
// u v^T.
Matrix3 outer(const Vector3& u, const Vector3& v);
double det(const Matrix3& m);
Matrix3 inv(const Matrix3& m);
double sum(const Matrix3& m);
Matrix3 abs(const Matrix3& m);
double max(const Matrix3& m);
double norm(const Matrix3& m);
// Parallel-axis term (u.v) I3 - outer(u, v).
Matrix3 Steiner(const Vector3& u, const Vector3& v);
std::ostream& operator<<(std::ostream& os, const Matrix3& m);

extern const Matrix3 I3;
extern const Matrix3 N3;
