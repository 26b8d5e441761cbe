#include "fdmath/Matrix3d.h"

#include <cmath>

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/MathConstants.h"

Matrix3d::Matrix3d() = default;

Matrix3d::Matrix3d(const Matrix3& m, const Matrix3& md) : _m(m), _md(md) {}

Matrix3d::Matrix3d(const Vector3d& r0, const Vector3d& r1, const Vector3d& r2)
    : _m(r0._v, r1._v, r2._v), _md(r0._vd, r1._vd, r2._vd) {}

Matrix3d::Matrix3d(Doubled m00, Doubled m01, Doubled m02, Doubled m10, Doubled m11, Doubled m12, Doubled m20,
                   Doubled m21, Doubled m22)
    : Matrix3d(Vector3d(m00, m01, m02), Vector3d(m10, m11, m12), Vector3d(m20, m21, m22)) {}

Matrix3d::Matrix3d(const Matrix3& m) : _m(m), _md() {}

Vector3d Matrix3d::getRx() const { return Vector3d(_m.row0, _md.row0); }

Vector3d Matrix3d::getRy() const { return Vector3d(_m.row1, _md.row1); }

Vector3d Matrix3d::getRz() const { return Vector3d(_m.row2, _md.row2); }

Vector3d Matrix3d::getCx() const { return ::transpose(*this).getRx(); }

Vector3d Matrix3d::getCy() const { return ::transpose(*this).getRy(); }

Vector3d Matrix3d::getCz() const { return ::transpose(*this).getRz(); }

Doubled Matrix3d::at(const std::size_t& iRow, const std::size_t& iCol) const {
  static const char* const sCaller = "Doubled Matrix3d::at( const size_t &iRow, const size_t &iCol ) const";
  return withCallerChain(sCaller, [&] {
    switch (iRow) {
      case 0:
        return getRx().at(iCol);
      case 1:
        return getRy().at(iCol);
      case 2:
        return getRz().at(iCol);
      default:
        throw ExceptionString(
            sCaller, "the row index iRow shall be between 0 and 2, but has value \"" + std::to_string(iRow) + "\"", "");
    }
  });
}

Matrix3d& Matrix3d::operator+=(const Matrix3d& a) {
  _m += a._m;
  _md += a._md;
  return *this;
}

Matrix3d& Matrix3d::operator-=(const Matrix3d& a) {
  _m -= a._m;
  _md -= a._md;
  return *this;
}

bool Matrix3d::operator==(const Matrix3d& a) const { return _m == a._m && _md == a._md; }

bool Matrix3d::operator!=(const Matrix3d& a) const { return !(*this == a); }

Matrix3d& Matrix3d::transpose() {
  _m.transpose();
  _md.transpose();
  return *this;
}

Matrix3d operator+(Matrix3d a, const Matrix3d& b) { return a += b; }

Matrix3d operator-(Matrix3d a, const Matrix3d& b) { return a -= b; }

Matrix3d operator*(double k, const Matrix3d& a) { return Matrix3d(k * a.getM(), k * a.getMd()); }

Matrix3d operator*(const Matrix3d& a, double k) { return k * a; }

Matrix3d operator/(const Matrix3d& a, double k) {
  if (!(std::fabs(k) > PICO)) {
    throw ExceptionDivisionByZero("Matrix3d operator/( const Matrix3d &a, double k )", "k", PICO, k, "");
  }
  return (1.0 / k) * a;
}

Matrix3d operator*(const Matrix3d& a, const Matrix3d& b) {
  return Matrix3d(a.getM() * b.getM(), (a.getM() * b.getMd()) + (a.getMd() * b.getM()));
}

Vector3d operator*(const Matrix3d& a, const Vector3d& w) {
  return Vector3d(a.getM() * w._v, (a.getM() * w._vd) + (a.getMd() * w._v));
}

Matrix3d transpose(const Matrix3d& a) { return Matrix3d(a).transpose(); }

std::ostream& operator<<(std::ostream& os, const Matrix3d& a) { return os << a.getM() << " --" << a.getMd(); }
