#include "attitude/model/SlewAlgebra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace fdslew;

constexpr double kPi = 3.141592653589793;

struct MatrixToQCase {
  double q[4];
  double expected[4];
};

TEST(SlewAlgebraTest, MatrixToQGivesTheQuaternionWithNonNegativeScalar) {
  const double h = std::sqrt(0.5);
  const std::vector<MatrixToQCase> cases = {
      {{0.1, -0.3, 0.5, 0.8062257748298549}, {0.1, -0.3, 0.5, 0.8062257748298549}},
      {{0.1, -0.3, 0.5, -0.8062257748298549}, {-0.1, 0.3, -0.5, 0.8062257748298549}},
      {{0.6, 0.8, 0.0, 0.0}, {0.6, 0.8, 0.0, 0.0}},
      {{0.0, -0.6, 0.8, 0.0}, {0.0, -0.6, 0.8, 0.0}},
      {{0.0, 0.0, -1.0, 0.0}, {0.0, 0.0, 1.0, 0.0}},
      {{-h, 0.0, 0.0, -h}, {h, 0.0, 0.0, h}},
  };
  for (const MatrixToQCase& c : cases) {
    double m[3][3];
    double q[4];
    Slew_QToMatrix(c.q, m);
    Slew_MatrixToQ(m, q);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(q[i], c.expected[i], 1e-15) << "component " << i << " of " << c.q[0];
  }
}

struct AxisAngleCase {
  double q[4];
  double axis[3];
  double angle;
};

TEST(SlewAlgebraTest, QuaAxAGivesAxisAndAngleWithAFixedAxisForNoRotation) {
  const double h = std::sqrt(0.5);
  const std::vector<AxisAngleCase> cases = {
      {{0.0, 0.0, 0.0, 1.0}, {1.0, 0.0, 0.0}, 0.0},
      {{0.0, 0.0, 0.0, -1.0}, {1.0, 0.0, 0.0}, 0.0},
      {{0.0, 0.0, h, h}, {0.0, 0.0, 1.0}, kPi / 2.0},
      {{0.0, 0.0, h, -h}, {0.0, 0.0, 1.0}, 1.5 * kPi},
      {{0.6, 0.8, 0.0, 0.0}, {0.6, 0.8, 0.0}, kPi},
  };
  for (const AxisAngleCase& c : cases) {
    double axis[3];
    double angle = -1.0;
    Slew_QuaAxA(c.q, axis, &angle);
    EXPECT_NEAR(angle, c.angle, 1e-15);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(axis[i], c.axis[i], 1e-15);
  }
}

TEST(SlewAlgebraTest, AttitudeMatrixRatesAndDerivativeFormsAgree) {
  const double q[4] = {0.1, -0.3, 0.5, 0.8062257748298549};
  const double v[3] = {0.2, -1.0, 0.7};
  double m[3][3];
  double byMatrix[3];
  double byProduct[3];
  Slew_QToMatrix(q, m);
  Slew_MaVe(m, v, byMatrix);
  Slew_QuaCNJ(q, v, byProduct);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(byMatrix[i], byProduct[i], 1e-15);

  // Body rate to quaternion rate and back.
  const double rate[3] = {0.01, -0.02, 0.03};
  double qD[4];
  double back[3];
  Slew_RatQua(q, rate, qD);
  Slew_QuaRat(q, qD, back);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], rate[i], 1e-15);

  // The derivative forms against a central difference along qD.
  const double step = 1e-6;
  double plus[4];
  double minus[4];
  for (int i = 0; i < 4; ++i) {
    plus[i] = q[i] + step * qD[i];
    minus[i] = q[i] - step * qD[i];
  }
  double mPlus[3][3];
  double mMinus[3][3];
  double mD[3][3];
  Slew_QToMatrix(plus, mPlus);
  Slew_QToMatrix(minus, mMinus);
  Slew_QToMatrixD(q, qD, mD);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(mD[i][j], (mPlus[i][j] - mMinus[i][j]) / (2.0 * step), 1e-9);
  }
  double qqD[8];
  for (int i = 0; i < 4; ++i) {
    qqD[i] = q[i];
    qqD[i + 4] = qD[i];
  }
  double vD[3];
  double mDv[3];
  Slew_QuaCNJD(qqD, v, vD);
  Slew_MaVe(mD, v, mDv);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(vD[i], mDv[i]);

  const double a[3] = {3.0, 0.0, 4.0};
  const double aD[3] = {1.0, 2.0, -1.0};
  double unit[3];
  double unitD[3];
  double norm = 0.0;
  double normD = 0.0;
  Slew_NormedD(a, aD, unit, unitD);
  Slew_VeNoD(a, aD, &norm, &normD);
  EXPECT_DOUBLE_EQ(norm, 5.0);
  EXPECT_DOUBLE_EQ(normD, (3.0 - 4.0) / 5.0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(unit[i], a[i] / 5.0);
    EXPECT_NEAR(unitD[i], aD[i] / 5.0 - a[i] * (-1.0) / 125.0, 1e-15);
  }
}

TEST(SlewAlgebraTest, SeparationAndNormalisationOfDegenerateVectors) {
  const double v[3] = {1.0, 2.0, -2.0};
  const double opposite[3] = {-1.0, -2.0, 2.0};
  const double zero[3] = {0.0, 0.0, 0.0};
  EXPECT_NEAR(Slew_rvsep(v, opposite), kPi, 1e-15);
  EXPECT_EQ(Slew_rvsep(v, v), 0.0);
  EXPECT_EQ(Slew_rvsep(v, zero), 0.0);

  double unit[3];
  Slew_Normed(zero, unit);
  EXPECT_TRUE(std::isnan(unit[0]));
  double inPlace[3] = {0.0, 3.0, 4.0};
  Slew_Normed(inPlace, inPlace);
  EXPECT_DOUBLE_EQ(inPlace[1], 0.6);
  EXPECT_DOUBLE_EQ(inPlace[2], 0.8);
}

TEST(SlewAlgebraTest, MatMulStorageChecksDeclaredSizesBeforeTheProduct) {
  // (2 x 3) (3 x 1).
  const double a[6] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  const double b[3] = {1.0, 0.0, -1.0};
  double r[2] = {7.0, 7.0};
  int status = -1;
  Slew_MatMulStorage(2, 3, 1, 2, 2, a, 3, 1, b, 2, 1, r, &status);
  EXPECT_EQ(status, 1);
  Slew_MatMulStorage(2, 3, 1, 2, 3, a, 3, 1, b, 1, 1, r, &status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(r[0], 7.0);
  Slew_MatMulStorage(2, 3, 1, 2, 3, a, 3, 1, b, 2, 1, r, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(r[0], -2.0);
  EXPECT_EQ(r[1], -2.0);
}

// Pivot in the second column of a diagonal system.
void solveDiagonal(double pivot, double* x, double* det) {
  double a[4][4] = {{2.0, 0.0, 0.0, 0.0}, {0.0, pivot, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 4.0}};
  x[0] = 2.0;
  x[1] = 3.0 * pivot;
  x[2] = 1.0;
  x[3] = 8.0;
  Slew_AINVB4(a, 4, 4, x, 4, 1, det);
}

TEST(SlewAlgebraTest, SolversRefuseOnlyPivotsBelowTheirLimit) {
  double x[4];
  double det = 0.0;
  solveDiagonal(1e-19, x, &det);
  EXPECT_DOUBLE_EQ(det, 8e-19);
  EXPECT_DOUBLE_EQ(x[0], 1.0);
  EXPECT_DOUBLE_EQ(x[1], 3.0);
  EXPECT_DOUBLE_EQ(x[3], 2.0);
  solveDiagonal(9.9e-21, x, &det);
  EXPECT_EQ(det, 0.0);
  solveDiagonal(std::nan(""), x, &det);
  EXPECT_EQ(det, 0.0);
}

TEST(SlewAlgebraTest, SolverSolutionIgnoresRowOrderWhileTheDeterminantFlipsSign) {
  const double rows[6][6] = {{4, 1, 0, 2, 0, 1}, {1, 5, 1, 0, 0, 0}, {0, 2, 6, 1, 1, 0},
                             {1, 0, 1, 7, 2, 0}, {0, 0, 3, 1, 8, 1}, {2, 0, 0, 0, 1, 9}};
  const double expected[6] = {1.0, -2.0, 0.5, 3.0, -1.0, 2.0};
  double solution[2][6];
  double det[2];
  for (int order = 0; order < 2; ++order) {
    double a[6][6];
    for (int i = 0; i < 6; ++i) {
      // The second pass exchanges the first two rows.
      const int source = order == 1 && i < 2 ? 1 - i : i;
      double sum = 0.0;
      for (int j = 0; j < 6; ++j) {
        a[i][j] = rows[source][j];
        sum += rows[source][j] * expected[j];
      }
      solution[order][i] = sum;
    }
    Slew_AINVB6(a, 6, 6, solution[order], 6, 1, &det[order]);
  }
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(solution[0][i], expected[i], 1e-13);
    EXPECT_NEAR(solution[1][i], expected[i], 1e-13);
  }
  EXPECT_NE(det[0], 0.0);
  EXPECT_NEAR(det[1], -det[0], 1e-9 * std::fabs(det[0]));
}

}  // namespace
