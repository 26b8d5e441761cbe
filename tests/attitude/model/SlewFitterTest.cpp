#include "attitude/model/SlewFitter.h"

#include "attitude/model/SlewAlgebra.h"
#include "attitude/model/SlewJet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace fdslew;

constexpr double kTwoPi = 6.283185307179586;
// The slew estimator's time unit, in seconds.
constexpr double kUnit = 43200.0;
const double kIdentityAttitude[4] = {0.0, 0.0, 0.0, 1.0};

void normalise(double* q) {
  const double n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  for (int i = 0; i < 4; ++i) q[i] /= n;
}

// Rotation by `angle` rad about the unit `axis`.
void rotation(const double* axis, double angle, double* q) {
  for (int i = 0; i < 3; ++i) q[i] = axis[i] * std::sin(angle / 2.0);
  q[3] = std::cos(angle / 2.0);
}

// Boundary values of a slew of `duration` seconds in the estimator's units.
struct Slew {
  double q0[4] = {0.1, -0.3, 0.5, 0.8};
  double q1[4] = {-0.4, 0.2, 0.6, 0.3};
  double qd0[4];
  double qd1[4];
  double sun[3] = {0.3, -0.2, 0.93};
  double t1;

  explicit Slew(double duration) : t1(duration / kUnit) {
    normalise(q0);
    normalise(q1);
    // Body rates of about 0.05 and 0.03 deg/s, per 43200 s.
    const double rate0[3] = {0.5, -0.3, 0.4};
    const double rate1[3] = {-0.2, 0.4, 0.3};
    Slew_RatQua(q0, rate0, qd0);
    Slew_RatQua(q1, rate1, qd1);
  }
};

struct FitResult {
  double qA[4] = {};
  double qB[4] = {};
  double c[3][8] = {};
  int pair[2] = {-7, -7};
  int directionOut = 99;
  int status = -1;
};

FitResult fit(const Slew& s, int path, int segments, int direction = 2) {
  FitResult r;
  const double tb1 = 10.0 / kUnit;
  const double tb2 = s.t1 - 10.0 / kUnit;
  pcm_slew_calc(s.sun, direction, path, 0.0, s.t1, s.q0, s.qd0, s.q1, s.qd1, segments, tb1, tb2, r.qA, r.qB,
                r.c[0], r.c[1], r.c[2], r.pair, &r.directionOut, &r.status);
  return r;
}

void evaluate(const Slew& s, const FitResult& r, int segments, double t, double* q, double* qd, int* status) {
  double qdd[4];
  pcm_slew_t_coeftoqqd(t, 0.0, s.t1, segments, r.qA, r.qB, 10.0 / kUnit, s.t1 - 10.0 / kUnit, r.c[0], r.c[1],
                       r.c[2], kIdentityAttitude, q, qd, qdd, status);
}

// q and qd equal the expected pair up to one common sign.
void expectSameAttitude(const double* q, const double* qd, const double* expected, const double* expectedD) {
  const double dot = q[0] * expected[0] + q[1] * expected[1] + q[2] * expected[2] + q[3] * expected[3];
  const double sign = dot < 0.0 ? -1.0 : 1.0;
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(sign * q[i], expected[i], 1e-12) << "component " << i;
    EXPECT_NEAR(sign * qd[i], expectedD[i], 1e-9) << "rate component " << i;
  }
}

TEST(SlewFitterTest, FittedSlewGivesBackItsBoundaryAttitudesAndRates) {
  const Slew s(600.0);
  for (int path = 0; path <= 3; ++path) {
    for (int segments : {1, 3}) {
      SCOPED_TRACE("path " + std::to_string(path) + ", segments " + std::to_string(segments));
      const FitResult r = fit(s, path, segments);
      ASSERT_EQ(r.status, 0);
      double q[4];
      double qd[4];
      int status = -1;
      evaluate(s, r, segments, 0.0, q, qd, &status);
      EXPECT_EQ(status, 0);
      expectSameAttitude(q, qd, s.q0, s.qd0);
      evaluate(s, r, segments, s.t1, q, qd, &status);
      EXPECT_EQ(status, 0);
      expectSameAttitude(q, qd, s.q1, s.qd1);
    }
  }
}

TEST(SlewFitterTest, ReferenceQuaternionsOfTheSunLinePaths) {
  const Slew s(600.0);
  const double expectedB[4][4] = {
      {0.0, 0.0, 0.0, 1.0}, {0.0, 0.0, 0.0, 1.0}, {0.0, 0.0, 0.0, 0.0}, {-0.5, -0.5, -0.5, 0.5}};
  for (int path : {0, 1, 3}) {
    const FitResult r = fit(s, path, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.qB[i], expectedB[path][i]) << "path " << path;
  }
  // The two Sun-line frames of paths 0 and 1 differ by a half turn.
  const FitResult minus = fit(s, 0, 1);
  const FitResult plus = fit(s, 1, 1);
  double m[3][3];
  double p[3][3];
  Slew_QToMatrix(minus.qA, m);
  Slew_QToMatrix(plus.qA, p);
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(m[0][j], -p[0][j], 1e-15);
}

TEST(SlewFitterTest, EigenAxisSlewIsARotationAboutTheFirstAxisBroughtIntoHalfATurn) {
  const Slew s(600.0);
  double axis[3] = {0.48, -0.6, 0.64};
  double turn[4];
  double q1[4];
  rotation(axis, 5.44, turn);
  Slew_QuaMul(s.q0, turn, q1);
  double qA[4];
  double qB[4];
  double states[6][4];
  int pair[2] = {5, 5};
  int directionOut = 0;
  int status = -1;
  pcm_slew_calc_ea(2, s.q0, s.qd0, q1, s.qd1, qA, qB, states[0], states[1], states[2], states[3], states[4],
                   states[5], pair, &directionOut, &status);
  ASSERT_EQ(status, 0);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(states[k][0], 0.0, 1e-14) << "start angle " << k;
  EXPECT_NEAR(states[3][0], 5.44 - kTwoPi, 1e-12);
  EXPECT_NEAR(states[4][0], 0.0, 1e-14);
  EXPECT_NEAR(states[5][0], 0.0, 1e-14);
  EXPECT_EQ(directionOut, -2);
  EXPECT_EQ(pair[0], 0);
  EXPECT_EQ(pair[1], 0);
}

struct DirectionCase {
  int direction;
  double endAngle;
  double expectedEnd;
  int expectedOut;
};

// With the identity start and the Sun along X, the Sun-line frame is the
// reference frame and the end angle is that of the end rotation about X.
TEST(SlewFitterTest, DirectionCodesMoveTheFirstAngleByWholeTurns) {
  const std::vector<DirectionCase> cases = {
      {2, 1.0, 1.0, 2},           {-2, 1.0, 1.0, 2},         {3, 1.0, 1.0 - kTwoPi, -3},
      {-3, -1.0, -1.0 + kTwoPi, 3}, {-1, 1.0, 1.0 - kTwoPi, 99}, {1, 1.0, 1.0, 99},
      {1, -1.0, -1.0 + kTwoPi, 99}, {0, -1.0, -1.0, 99}};
  const double sun[3] = {2.0, 0.0, 0.0};
  const double xAxis[3] = {1.0, 0.0, 0.0};
  const double still[4] = {0.0, 0.0, 0.0, 0.0};
  for (const DirectionCase& c : cases) {
    double q1[4];
    rotation(xAxis, c.endAngle, q1);
    double qA[4];
    double qB[4];
    double states[6][4];
    int pair[2];
    int directionOut = 99;
    int status = -1;
    pcm_slew_calc_xs(sun, c.direction, kIdentityAttitude, still, q1, still, qA, qB, states[0], states[1], states[2],
                     states[3], states[4], states[5], pair, &directionOut, &status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(states[3][0], c.expectedEnd, 1e-14) << "direction " << c.direction;
    EXPECT_EQ(directionOut, c.expectedOut) << "direction " << c.direction;
  }
}

TEST(SlewFitterTest, SunLinePairFlagsAThirdAngleBeyondAQuarterTurn) {
  const double sun[3] = {1.0, 0.0, 0.0};
  const double yAxis[3] = {0.0, 1.0, 0.0};
  const double still[4] = {0.0, 0.0, 0.0, 0.0};
  double q1[4];
  rotation(yAxis, 2.5, q1);
  double qA[4];
  double qB[4];
  double states[6][4];
  int pair[2] = {-1, -1};
  int directionOut = 0;
  int status = -1;
  pcm_slew_calc_xs(sun, 2, kIdentityAttitude, still, q1, still, qA, qB, states[0], states[1], states[2], states[3],
                   states[4], states[5], pair, &directionOut, &status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(states[5][0], 2.5, 1e-14);
  EXPECT_EQ(pair[0], 0);
  EXPECT_EQ(pair[1], 1);
}

struct FailureCase {
  const char* name;
  int path;
  int segments;
  double sun[3];
  double q1[4];
  int expectedStatus;
};

TEST(SlewFitterTest, FailuresAreStatusCodesWithoutNumbersThatAreNot) {
  const double h = std::sqrt(0.5);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double turn[4] = {0.0, std::sin(0.3), 0.0, std::cos(0.3)};
  const std::vector<FailureCase> cases = {
      {"two segments", 1, 2, {1.0, 0.0, 0.0}, {turn[0], turn[1], turn[2], turn[3]}, SLEW_CALC_SEGMENTS},
      {"theta2 at 90 degrees", 1, 1, {1.0, 0.0, 0.0}, {0.0, 0.0, h, h}, SLEW_CALC_PATH},
      {"path without a variant", 7, 1, {1.0, 0.0, 0.0}, {turn[0], turn[1], turn[2], turn[3]}, SLEW_CALC_PATH},
      {"Sun along body Y", 1, 1, {0.0, -3.0, 0.0}, {turn[0], turn[1], turn[2], turn[3]}, SLEW_CALC_SUN_DIRECTION},
      {"Sun along body Z", 3, 1, {0.0, 0.0, 2.0}, {turn[0], turn[1], turn[2], turn[3]}, SLEW_CALC_SUN_DIRECTION},
      {"no Sun direction", 0, 1, {0.0, 0.0, 0.0}, {turn[0], turn[1], turn[2], turn[3]}, SLEW_CALC_SUN_DIRECTION},
      {"end attitude not a number", 2, 3, {1.0, 0.0, 0.0}, {nan, 0.0, 0.0, 1.0}, SLEW_CALC_PATH},
      {"Sun-line end not a number", 1, 1, {1.0, 0.0, 0.0}, {0.0, nan, 0.0, 1.0}, SLEW_CALC_PATH},
  };
  const double still[4] = {0.0, 0.0, 0.0, 0.0};
  for (const FailureCase& c : cases) {
    double qA[4];
    double qB[4];
    double coef[3][8];
    for (auto& row : coef) {
      for (double& x : row) x = 5.0;
    }
    int pair[2];
    int directionOut = 0;
    int status = -1;
    pcm_slew_calc(c.sun, 2, c.path, 0.0, 1.0, kIdentityAttitude, still, c.q1, still, c.segments, 0.1, 0.9, qA, qB, coef[0],
                  coef[1], coef[2], pair, &directionOut, &status);
    EXPECT_EQ(status, c.expectedStatus) << c.name;
    if (c.expectedStatus == SLEW_CALC_SEGMENTS || c.expectedStatus == SLEW_CALC_PATH) {
      for (const auto& row : coef) {
        for (double x : row) EXPECT_EQ(x, 0.0) << c.name;
      }
    }
  }
  // The same path with a usable Sun direction, and the eigen axis without one.
  const double zero[3] = {0.0, 0.0, 0.0};
  double qA[4];
  double qB[4];
  double coef[3][8];
  int pair[2];
  int directionOut = 0;
  int status = -1;
  pcm_slew_calc(zero, 2, 2, 0.0, 1.0, kIdentityAttitude, still, turn, still, 1, 0.0, 0.0, qA, qB, coef[0], coef[1], coef[2],
                pair, &directionOut, &status);
  EXPECT_EQ(status, 0);
}

TEST(SlewFitterTest, EvaluationRefusesUnknownSegmentCodes) {
  const Slew s(600.0);
  const FitResult r = fit(s, 1, 1);
  for (int segments : {0, 2, 4}) {
    double q[4] = {7.0, 7.0, 7.0, 7.0};
    double qd[4];
    int status = 0;
    evaluate(s, r, segments, 0.5 * s.t1, q, qd, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(q[0], 7.0);
  }
}

TEST(SlewFitterTest, EulerConversionIsSingularAtAQuarterTurnOfTheSecondAngle) {
  const double h = std::sqrt(0.5);
  const double q[4] = {0.0, 0.0, h, h};
  const double qd[4] = {0.0, 0.0, 0.0, 0.0};
  double a[4];
  double b[4];
  double c[4];
  int status = 0;
  pcm_slew_fnda(1, q, qd, nullptr, nullptr, a, b, c, &status);
  EXPECT_EQ(status, 1);
}

TEST(SlewFitterTest, EulerRatesUpToThirdOrderMatchDifferencesOfTheAngles) {
  // A smooth attitude path: q(t) = normalised (0.1 + 0.3 t, -0.2 + 0.1 t^2, 0.3 - 0.2 t^3, 0.9).
  const auto path = [](double t, double* q) {
    q[0] = 0.1 + 0.3 * t;
    q[1] = -0.2 + 0.1 * t * t;
    q[2] = 0.3 - 0.2 * t * t * t;
    q[3] = 0.9;
  };
  const double t = 0.4;
  double q[4];
  path(t, q);
  const double qd[4] = {0.3, 0.2 * t, -0.6 * t * t, 0.0};
  const double qdd[4] = {0.0, 0.2, -1.2 * t, 0.0};
  const double qddd[4] = {0.0, 0.0, -1.2, 0.0};
  double states[3][4];
  int status = -1;
  pcm_slew_fnda(3, q, qd, qdd, qddd, states[0], states[1], states[2], &status);
  ASSERT_EQ(status, 0);
  // Angles along the path by order 0, differenced.
  const auto angles = [&](double time, double* out) {
    double p[4];
    double s[3][4];
    int st = 0;
    path(time, p);
    pcm_slew_fnda(0, p, nullptr, nullptr, nullptr, s[0], s[1], s[2], &st);
    for (int k = 0; k < 3; ++k) out[k] = s[k][0];
  };
  const double h = 1e-3;
  double m2[3], m1[3], p1[3], p2[3];
  angles(t - 2 * h, m2);
  angles(t - h, m1);
  angles(t + h, p1);
  angles(t + 2 * h, p2);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(states[k][1], (p1[k] - m1[k]) / (2 * h), 1e-5) << "angle " << k;
    EXPECT_NEAR(states[k][2], (p1[k] - 2 * states[k][0] + m1[k]) / (h * h), 1e-4) << "angle " << k;
    EXPECT_NEAR(states[k][3], (p2[k] - 2 * p1[k] + 2 * m1[k] - m2[k]) / (2 * h * h * h), 1e-2) << "angle " << k;
  }
  // Order 1 leaves the higher entries zero.
  pcm_slew_fnda(1, q, qd, qdd, qddd, states[0], states[1], states[2], &status);
  EXPECT_EQ(states[1][2], 0.0);
  EXPECT_EQ(states[1][3], 0.0);
}

TEST(SlewFitterTest, MatrixRatesOfTheAnglesAndTheirQuaternionAreExact) {
  const double theta[3] = {0.4, -0.7, 1.1};
  const double rate[3] = {0.3, 0.2, -0.5};
  const double accel[3] = {-0.1, 0.4, 0.2};
  const auto matrixAt = [&](double t, double m[3][3]) {
    double angle[3];
    for (int k = 0; k < 3; ++k) angle[k] = theta[k] + rate[k] * t + 0.5 * accel[k] * t * t;
    double mD[3][3];
    double mDD[3][3];
    pcm_slew_t_calcaad(angle[0], angle[1], angle[2], 0, 0, 0, 0, 0, 0, m, mD, mDD);
  };
  double m[3][3], mD[3][3], mDD[3][3];
  pcm_slew_t_calcaad(theta[0], theta[1], theta[2], rate[0], rate[1], rate[2], accel[0], accel[1], accel[2], m, mD,
                     mDD);
  const double h = 1e-4;
  double plus[3][3], minus[3][3];
  matrixAt(h, plus);
  matrixAt(-h, minus);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(mD[i][j], (plus[i][j] - minus[i][j]) / (2 * h), 1e-7);
      EXPECT_NEAR(mDD[i][j], (plus[i][j] - 2 * m[i][j] + minus[i][j]) / (h * h), 1e-5);
    }
  }
  // The quaternion of M has the angles back and lies on the reference's side.
  double q[4], qd[4], qdd[4];
  int status = -1;
  const double negativeScalar[4] = {0.0, 0.0, 0.0, -1.0};
  pcm_slew_t_atoqd(negativeScalar, m, mD, mDD, q, qd, qdd, &status);
  ASSERT_EQ(status, 0);
  EXPECT_LT(q[3], 0.0);
  double back[3][4];
  pcm_slew_fnda(2, q, qd, qdd, nullptr, back[0], back[1], back[2], &status);
  ASSERT_EQ(status, 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(back[k][0], theta[k], 1e-14);
    EXPECT_NEAR(back[k][1], rate[k], 1e-13);
    EXPECT_NEAR(back[k][2], accel[k], 1e-12);
  }
  // No quaternion for a matrix that is not a number.
  m[1][1] = std::nan("");
  pcm_slew_t_atoqd(kIdentityAttitude, m, mD, mDD, q, qd, qdd, &status);
  EXPECT_EQ(status, 1);
}

TEST(SlewFitterTest, ThreeSegmentFitAcceleratesCoastsAndDecelerates) {
  const double start[2] = {0.2, 1.5};
  const double end[2] = {2.0, -0.5};
  const double t0 = 2.0;
  const double t1 = 12.0;
  const double tb1 = 3.0;
  const double tb2 = 11.0;
  double c[8];
  int status = -1;
  pcm_slew_s3fit(t0, t1, tb1, tb2, start, end, c, &status);
  ASSERT_EQ(status, 0);
  double x, xd, xdd;
  pcm_slew_s3eval(t0, t0, t1, tb1, tb2, c, &x, &xd, &xdd);
  EXPECT_NEAR(x, start[0], 1e-14);
  EXPECT_NEAR(xd, start[1], 1e-14);
  const double firstAcceleration = xdd;
  pcm_slew_s3eval(t1, t0, t1, tb1, tb2, c, &x, &xd, &xdd);
  EXPECT_NEAR(x, end[0], 1e-13);
  EXPECT_NEAR(xd, end[1], 1e-13);
  const double lastAcceleration = xdd;
  for (double tb : {tb1, tb2}) {
    const double e = 1e-9;
    double xBefore, xdBefore, xAfter, xdAfter;
    pcm_slew_s3eval(tb - e, t0, t1, tb1, tb2, c, &xBefore, &xdBefore, &xdd);
    pcm_slew_s3eval(tb + e, t0, t1, tb1, tb2, c, &xAfter, &xdAfter, &xdd);
    EXPECT_NEAR(xBefore, xAfter, 1e-8);
    EXPECT_NEAR(xdBefore, xdAfter, 1e-8);
    // A break time itself belongs to the coast.
    pcm_slew_s3eval(tb, t0, t1, tb1, tb2, c, &x, &xd, &xdd);
    EXPECT_EQ(xdd, 0.0);
  }
  pcm_slew_s3eval(2.5, t0, t1, tb1, tb2, c, &x, &xd, &xdd);
  EXPECT_DOUBLE_EQ(xdd, firstAcceleration);
  pcm_slew_s3eval(11.5, t0, t1, tb1, tb2, c, &x, &xd, &xdd);
  EXPECT_DOUBLE_EQ(xdd, lastAcceleration);
  // A time that is not a number picks no segment.
  pcm_slew_s3eval(std::nan(""), t0, t1, tb1, tb2, c, &x, &xd, &xdd);
  EXPECT_EQ(xdd, 0.0);

  double cubic[4];
  pcm_slew_s1fit(t0, t1, start, end, cubic, &status);
  ASSERT_EQ(status, 0);
  pcm_slew_s1eval(t1, t0, t1, cubic, &x, &xd, &xdd);
  EXPECT_NEAR(x, end[0], 1e-14);
  EXPECT_NEAR(xd, end[1], 1e-14);
}

// The rules on polynomials of t at t = 2, every value exact in binary: the
// slew evaluation's three-term jets give exactly the leading terms of the
// four-term ones.
TEST(SlewFitterTest, JetRulesGiveExactDerivativesWhateverTheirLength) {
  struct Case {
    const char* rule;
    double four[4];  // the four-term result
  };
  const Case cases[] = {
      {"(t^2 + 1) t", {10.0, 13.0, 12.0, 6.0}},        // t^3 + t
      {"(t^2 + 1) / t", {2.5, 0.75, 0.25, -0.375}},    // t + 1/t
      {"sqrt(t^2 + 2t + 1)", {3.0, 1.0, 0.0, 0.0}},    // t + 1
      {"(t^2 + 1) - 3 t", {-1.0, 1.0, 2.0, 0.0}},      // t^2 - 3t + 1
  };
  const auto apply = [](const char* rule, const auto& f, const auto& g, const auto& h) {
    const std::string name = rule;
    if (name == "(t^2 + 1) t") return f * g;
    if (name == "(t^2 + 1) / t") return f / g;
    if (name == "sqrt(t^2 + 2t + 1)") return sqrt(h);
    return f - 3.0 * g;
  };
  const SlewJet f4 = SlewJet::fromArrays(3, 0, std::vector<double>{5.0}.data(), std::vector<double>{4.0}.data(),
                                         std::vector<double>{2.0}.data(), std::vector<double>{0.0}.data());
  const SlewJet g4 = SlewJet::fromArrays(1, 0, std::vector<double>{2.0}.data(), std::vector<double>{1.0}.data(),
                                         nullptr, nullptr);
  SlewJet h4;
  h4.d[0] = 9.0;
  h4.d[1] = 6.0;
  h4.d[2] = 2.0;
  SlewJet3 f3;
  SlewJet3 g3;
  SlewJet3 h3;
  for (int k = 0; k < 3; ++k) {
    f3.d[k] = f4.d[k];
    g3.d[k] = g4.d[k];
    h3.d[k] = h4.d[k];
  }
  for (const Case& c : cases) {
    const SlewJet four = apply(c.rule, f4, g4, h4);
    const SlewJet3 three = apply(c.rule, f3, g3, h3);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(four.d[k], c.four[k]) << c.rule << " term " << k;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(three.d[k], c.four[k]) << c.rule << " term " << k;
  }
  // sin and cos of 3t at t = 0: (0, 3, 0) and (1, 0, -9).
  SlewJet3 angle;
  angle.d[1] = 3.0;
  const SlewJet3 sine = sin(angle);
  const SlewJet3 cosine = cos(angle);
  EXPECT_EQ(sine.d[0], 0.0);
  EXPECT_EQ(sine.d[1], 3.0);
  EXPECT_EQ(sine.d[2], 0.0);
  EXPECT_EQ(cosine.d[0], 1.0);
  EXPECT_EQ(cosine.d[1], 0.0);
  EXPECT_EQ(cosine.d[2], -9.0);
}

}  // namespace
