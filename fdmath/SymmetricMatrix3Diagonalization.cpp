#include "fdmath/SymmetricMatrix3Diagonalization.h"

#include <cmath>
#include <complex>
#include <utility>
#include <vector>

#include "fdmath/calculus.h"

namespace {

// The longest cross product of the rows of a - lambda I, normalised.
Vector3 eigenvectorOf(const Matrix3& a, double lambda) {
  const Matrix3 b = a - lambda * I3;
  Vector3 longest;
  for (const Vector3& candidate : {cross(b.row0, b.row1), cross(b.row1, b.row2), cross(b.row2, b.row0)}) {
    if (candidate.norm() > longest.norm()) {
      longest = candidate;
    }
  }
  return longest.normalise();
}

}  // namespace

std::pair<Vector3, Matrix3> SymmetricMatrix3Diagonalization(const Matrix3& a) {
  const double a00 = a.row0.x;
  const double a01 = a.row0.y;
  const double a02 = a.row0.z;
  const double a11 = a.row1.y;
  const double a12 = a.row1.z;
  const double a22 = a.row2.z;
  const double c2 = -((a00 + a11) + a22);
  const double c1 = (a11 * a22 + (a00 * a22 + a00 * a11)) - a01 * a01 - a02 * a02 - a12 * a12;
  const double c0 = -2.0 * a01 * a02 * a12 + (((a11 * a02 * a02 + a00 * a12 * a12) + a22 * a01 * a01) - a00 * a11 * a22);

  std::vector<std::complex<double>> roots = math::solve3rdDegreePolynomial(c0, c1, c2, 1.0);
  for (const auto& [i, j] : {std::pair<int, int>{1, 0}, {2, 0}, {2, 1}}) {
    if (roots[i].real() > roots[j].real()) {
      std::swap(roots[i], roots[j]);
    }
  }
  const Vector3 lambda(roots[0].real(), roots[1].real(), roots[2].real());

  double t = 1e-8 * ((std::fabs(lambda.y) + std::fabs(lambda.x)) + std::fabs(lambda.z));
  if (!(t >= 1e-12)) {
    t = 1e-12;
  }

  Matrix3 e;
  if (t > std::fabs(lambda.x - lambda.z)) {
    e = I3;
  } else if (t > std::fabs(lambda.x - lambda.y) || t > std::fabs(lambda.y - lambda.z)) {
    const unsigned int s = (t > std::fabs(lambda.y - lambda.z)) ? 0 : 2;
    const unsigned int o = (s + 1) % 3;
    const unsigned int k = (s + 2) % 3;
    e.at(s) = eigenvectorOf(a, lambda.at(s));
    const Vector3 c = cross(e.at(s), UX);
    e.at(o) = (c.norm() > 0.1) ? c : cross(e.at(s), UY);
    e.at(o).normalise();
    e.at(k) = cross(e.at(s), e.at(o));
  } else {
    e.row0 = eigenvectorOf(a, lambda.x);
    e.row1 = eigenvectorOf(a, lambda.y);
    e.row2 = eigenvectorOf(a, lambda.z);
    e.row1 = cross(cross(e.row0, e.row1), e.row0);
    e.row2 = cross(e.row0, e.row1);
  }
  return {lambda, transpose(e)};
}
