// Conversions between the fixed-size types (Vector3, Matrix3) and the dynamic
// ones (Vector, Matrix, nested standard vectors).
#include "fdmath/ExceptionInvalidMatrixSize.h"
#include "fdmath/ExceptionInvalidSize.h"
#include "fdmath/Matrix.h"
#include "fdmath/Matrix3.h"
#include "fdmath/Vector.h"

// The size is checked before any element is read, so a vector of 2 or 4 values throws instead of
// being padded or cut.
Vector3::Vector3(const Vector& v) {
  if (v.size() != 3) {
    throw ExceptionInvalidSize<Vector>("Vector3::Vector3(const Vector& v)", "v", 3, v, "");
  }
  x = v[0];
  y = v[1];
  z = v[2];
}

Matrix3::Matrix3(const Matrix& m) {
  if (m.nrows() != 3 || m.ncols() != 3) {
    throw ExceptionInvalidMatrixSize("Matrix3::Matrix3(const Matrix& m)", "m", 3, 3, m, "");
  }
  row0 = Vector3(m[0]);
  row1 = Vector3(m[1]);
  row2 = Vector3(m[2]);
}

Matrix3::Matrix3(const std::vector<std::vector<double>>& m) {
  static const char* const sCaller = "Matrix3::Matrix3(const std::vector<std::vector<double> >& m)";
  if (m.size() != 3) {
    throw ExceptionInvalidSize<std::vector<std::vector<double>>>(sCaller, "m", 3, m, "");
  }
  // All row lengths are checked before the first row is converted. Rows of 3, 3 and 2 are thus
  // reported as "m[i]" under this constructor's name, not as "v" from the Vector3 constructor.
  for (const std::vector<double>& r : m) {
    if (r.size() != 3) {
      throw ExceptionInvalidSize<std::vector<double>>(sCaller, "m[i]", 3, r, "");
    }
  }
  row0 = Vector3(Vector(m[0]));
  row1 = Vector3(Vector(m[1]));
  row2 = Vector3(Vector(m[2]));
}

// Row-major order: row i, column j lands at index 3 * i + j, so row1.z is element 5.
Vector Matrix3::getAsVector() const {
  return Vector{row0.x, row0.y, row0.z, row1.x, row1.y, row1.z, row2.x, row2.y, row2.z};
}
