#include "attitude/model/FDSlew.h"

#include "attitude/model/SlewAlgebra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using fdyn::FDSlew;
namespace cd = sims::ConfigDefinitions;

// The slew estimator's time unit, in seconds.
constexpr double kEstimatorTimeUnit = 43200.0;

struct PathNameCase {
  cd::SlewPath_e path;
  const char* modelName;
  const char* configName;
};

TEST(FDSlewTest, PathDirectionAndFitTexts) {
  const std::vector<PathNameCase> cases = {
      {cd::SP_EIGEN_AXIS2, "eigenaxis", "eigenAxis2"},
      {cd::SP_CONSTANT_ROLL, "constant roll", "constant roll"},
      {cd::SP_NADIR_PX, "nadir +X", "nadir +X"},
      {cd::SP_NORMAL_TO_Z_AVOID_MY, "normal to Z avoid -Y", "normal to Z avoid -Y"},
      {cd::SP_SUN_LINE_XY_MX, "sunLineXY_MY", "sunLineXY_MY"},
      {static_cast<cd::SlewPath_e>(5), "sunLinePX", "sunLinePX"},
  };
  for (const PathNameCase& c : cases) {
    EXPECT_EQ(FDSlew::slewPathToStr(c.path), c.modelName);
    EXPECT_EQ(cd::slewPathToStr(c.path), c.configName);
  }
  EXPECT_EQ(cd::slewPathToStr(cd::SP_SUN_LINE_MX), "sunLineMX");
  EXPECT_EQ(cd::slewPathToStr(cd::SP_EIGEN_AXIS), "eigenAxis");
  for (cd::SlewPath_e fitterPath : {cd::SP_SUN_LINE_MX, cd::SP_SUN_LINE_PX, cd::SP_EIGEN_AXIS}) {
    try {
      FDSlew::slewPathToStr(fitterPath);
      ADD_FAILURE() << "path " << fitterPath << " accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Invalid slew paths");
    }
  }

  const std::vector<std::pair<int, const char*>> directions = {
      {-1, "negative"}, {1, "positive"}, {2, "short"}, {0, "short"}, {-3, "short"}, {3, "long"}};
  for (const auto& [code, text] : directions) {
    cd::SlewDir_e direction = static_cast<cd::SlewDir_e>(code);
    EXPECT_EQ(FDSlew::slewDirToStr(direction), text) << code;
  }
  EXPECT_EQ(FDSlew::slewFitToStr(cd::SF_1SEGMENT), "1 segment");
  EXPECT_EQ(FDSlew::slewFitToStr(static_cast<cd::SlewFit_e>(7)), "1 segment");
  EXPECT_EQ(FDSlew::slewFitToStr(cd::SF_3SEGMENT), "3 segments");
}

// Boundary values of a 900-s slew as the estimator hands them over: times in
// units of 43200 s, rates per 43200 s.
struct Boundaries {
  double q0[4] = {0.1, -0.3, 0.5, 0.8};
  double q1[4] = {-0.2, 0.1, 0.3, 0.9};
  double qd0[4];
  double qd1[4];
  double qdd[4] = {0.0, 0.0, 0.0, 0.0};
  double t1 = 900.0 / kEstimatorTimeUnit;
  double tb1 = 10.0 / kEstimatorTimeUnit;
  double tb2 = t1 - 10.0 / kEstimatorTimeUnit;

  Boundaries() {
    for (double* q : {q0, q1}) {
      const double n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
      for (int i = 0; i < 4; ++i) q[i] /= n;
    }
    const double rate0[3] = {0.4, -0.2, 0.3};
    const double rate1[3] = {-0.3, 0.5, 0.1};
    fdslew::Slew_RatQua(q0, rate0, qd0);
    fdslew::Slew_RatQua(q1, rate1, qd1);
  }

  FDSlew adapter(cd::SlewPath_e path, cd::SlewFit_e fit, F_Slew::SlewReturnType type) const {
    return FDSlew(0.0, t1, q0, q1, qd0, qd1, qdd, qdd, path, cd::SD_SHORT, fit, tb1, tb2, type);
  }
};

// Equal up to one sign common to the value and its derivative; `scale`
// converts the expected derivative to the time unit of the evaluation.
void expectSameScaledAttitude(const double* q, const double* qd, const double* expected, const double* expectedD,
                        double scale) {
  const double dot = q[0] * expected[0] + q[1] * expected[1] + q[2] * expected[2] + q[3] * expected[3];
  const double sign = dot < 0.0 ? -1.0 : 1.0;
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(sign * q[i], expected[i], 1e-9) << "component " << i;
    EXPECT_NEAR(sign * qd[i], scale * expectedD[i], 1e-6) << "rate component " << i;
  }
}

TEST(FDSlewTest, SlewModelGivesBackItsBoundariesInAnyTimeUnit) {
  const Boundaries b;
  for (cd::SlewPath_e path : {cd::SP_EIGEN_AXIS2, cd::SP_CONSTANT_ROLL, cd::SP_NORMAL_TO_X_AVOID_PY}) {
    for (cd::SlewFit_e fit : {cd::SF_1SEGMENT, cd::SF_3SEGMENT}) {
      SCOPED_TRACE("path " + std::to_string(path) + ", fit " + std::to_string(fit));
      const FDSlew slew = b.adapter(path, fit, F_Slew::ATTITUDE_RATE_ACC);
      double q[4], qd[4], qdd[4];
      // In the construction's units, then in days: every time halved and
      // every derivative per a unit twice as long.
      for (double unit : {1.0, 0.5}) {
        slew.compute(0.0, 0.0, unit * b.t1, unit * b.tb1, unit * b.tb2, q, qd, qdd);
        expectSameScaledAttitude(q, qd, b.q0, b.qd0, 1.0 / unit);
        slew.compute(unit * b.t1, 0.0, unit * b.t1, unit * b.tb1, unit * b.tb2, q, qd, qdd);
        expectSameScaledAttitude(q, qd, b.q1, b.qd1, 1.0 / unit);
      }
      // An inner time gives the same attitude in both units.
      double inDays[4], inDaysD[4];
      slew.compute(0.3 * b.t1, 0.0, b.t1, b.tb1, b.tb2, q, qd, qdd);
      slew.compute(0.15 * b.t1, 0.0, 0.5 * b.t1, 0.5 * b.tb1, 0.5 * b.tb2, inDays, inDaysD, qdd);
      expectSameScaledAttitude(inDays, inDaysD, q, qd, 2.0);
    }
  }
}

TEST(FDSlewTest, ReturnTypeDecidesWhichDerivativesAreFilled) {
  const Boundaries b;
  for (F_Slew::SlewReturnType type : {F_Slew::ATTITUDE, F_Slew::ATTITUDE_RATE, F_Slew::ATTITUDE_RATE_ACC}) {
    const FDSlew slew = b.adapter(cd::SP_EIGEN_AXIS2, cd::SF_1SEGMENT, type);
    double q[4], qd[4], qdd[4];
    for (int i = 0; i < 4; ++i) qd[i] = qdd[i] = 9.0;
    slew.compute(0.5 * b.t1, 0.0, b.t1, 0.0, 0.0, q, qd, qdd);
    double qdNorm = 0.0;
    double qddNorm = 0.0;
    for (int i = 0; i < 4; ++i) {
      qdNorm += std::fabs(qd[i]);
      qddNorm += std::fabs(qdd[i]);
    }
    EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0, 1e-12);
    EXPECT_EQ(qdNorm > 0.0, type >= F_Slew::ATTITUDE_RATE) << type;
    EXPECT_EQ(qddNorm > 0.0, type >= F_Slew::ATTITUDE_RATE_ACC) << type;
  }
}

TEST(FDSlewTest, PathsTheSlewModelDoesNotKnowFailAtConstruction) {
  const Boundaries b;
  EXPECT_THROW(b.adapter(cd::SP_SUN_LINE_XY_MX, cd::SF_1SEGMENT, F_Slew::ATTITUDE_RATE_ACC), std::exception);
  EXPECT_THROW(b.adapter(cd::SP_EIGEN_AXIS, cd::SF_1SEGMENT, F_Slew::ATTITUDE_RATE_ACC), std::runtime_error);
}

}  // namespace
