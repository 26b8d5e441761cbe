#pragma once

#include <cstddef>
#include <ostream>

#include "fdmath/Doubled.h"
#include "fdmath/Matrix3.h"
#include "fdmath/Vector3d.h"

// A three-by-three matrix with its first derivative.
class Matrix3d {
public:
  Matrix3d();
  Matrix3d(const Matrix3& m, const Matrix3& md);
  Matrix3d(const Vector3d& r0, const Vector3d& r1, const Vector3d& r2);
  Matrix3d(Doubled m00, Doubled m01, Doubled m02, Doubled m10, Doubled m11, Doubled m12, Doubled m20, Doubled m21,
           Doubled m22);
  explicit Matrix3d(const Matrix3& m);

  const Matrix3& getM() const { return _m; }
  const Matrix3& getMd() const { return _md; }
  Vector3d getRx() const;
  Vector3d getRy() const;
  Vector3d getRz() const;
  Vector3d getCx() const;
  Vector3d getCy() const;
  Vector3d getCz() const;
  Doubled at(const std::size_t& iRow, const std::size_t& iCol) const;

  Matrix3d& operator+=(const Matrix3d& a);
  Matrix3d& operator-=(const Matrix3d& a);
  bool operator==(const Matrix3d& a) const;
  bool operator!=(const Matrix3d& a) const;
  Matrix3d& transpose();

private:
  Matrix3 _m;
  Matrix3 _md;
};

Matrix3d operator+(Matrix3d a, const Matrix3d& b);
Matrix3d operator-(Matrix3d a, const Matrix3d& b);
Matrix3d operator*(double k, const Matrix3d& a);
Matrix3d operator*(const Matrix3d& a, double k);
Matrix3d operator/(const Matrix3d& a, double k);
Matrix3d operator*(const Matrix3d& a, const Matrix3d& b);
Vector3d operator*(const Matrix3d& a, const Vector3d& w);
Matrix3d transpose(const Matrix3d& a);
std::ostream& operator<<(std::ostream& os, const Matrix3d& a);
