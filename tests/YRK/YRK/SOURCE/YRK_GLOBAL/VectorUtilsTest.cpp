#include <gtest/gtest.h>

#include <cmath>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKVectorUtils.h"

namespace {

void expectExactly(const double* v, double x, double y, double z) {
  EXPECT_EQ(v[0], x);
  EXPECT_EQ(v[1], y);
  EXPECT_EQ(v[2], z);
}

TEST(VectorTest, NormaliseSnapsToAxes) {
  double zero[3] = {0, 0, 0};
  YRKNormaliseVector(zero);
  expectExactly(zero, 0, 0, 0);
  double axis[3] = {0, 0, 5};
  YRKNormaliseVector(axis);
  expectExactly(axis, 0, 0, 1);
  double near[3] = {1e-13, 0, 1};
  YRKNormaliseVector(near);
  expectExactly(near, 0, 0, 1);
  double diagonal[3] = {1, 1, 0};
  YRKNormaliseVector(diagonal);
  EXPECT_NEAR(diagonal[0], std::sqrt(0.5), 1e-15);
  EXPECT_NE(diagonal[0], 1.0);
}

TEST(VectorTest, AnglesAndProducts) {
  double v[3];
  YRKRADECToXYZ(v, 90, 0);
  expectExactly(v, 0, 1, 0);
  YRKRADECToXYZ(v, 0, -90);
  expectExactly(v, 0, 0, -1);
  double w[3] = {0, -2, 0};
  double ra = 0, dec = 0;
  YRKXYZToRADEC(w, &ra, &dec);
  EXPECT_DOUBLE_EQ(ra, -90);
  EXPECT_DOUBLE_EQ(dec, 0);
  expectExactly(w, 0, -1, 0);
  const double a[3] = {1, 0, 0};
  const double b[3] = {1, 1, 0};
  double ortho[3];
  YRKComputeOrthoVector(a, b, ortho);
  expectExactly(ortho, 0, 1, 0);
  const double zeroA[3] = {0, 0, 0};
  YRKComputeOrthoVector(zeroA, b, ortho);
  expectExactly(ortho, 0, 0, 0);
  const double c = std::cos(0.3), s = std::sin(0.3);
  const double m[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
  const double x[3] = {0.2, -0.7, 0.4};
  double y[3], back[3], cross[3], product[9];
  YRKMultiplyMV(m, x, y);
  YRKMultiplyMTV(m, y, back);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], x[i], 1e-15);
  YRKComputeCrossProduct(a, b, cross);
  expectExactly(cross, 0, 0, 1);
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  YRKMultiplyMM(m, identity, product);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(product[i], m[i]);
}

}  // namespace
