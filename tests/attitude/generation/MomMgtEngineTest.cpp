#include "attitude/generation/MomMgtEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using Vec = std::array<double, 3>;
using Quat = std::array<double, 4>;  // scalar first

// Scalar-first quaternion algebra written for the tests.
Quat mul(const Quat& a, const Quat& b) {
  return {a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3],
          a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2],
          a[0] * b[2] - a[1] * b[3] + a[2] * b[0] + a[3] * b[1],
          a[0] * b[3] + a[1] * b[2] - a[2] * b[1] + a[3] * b[0]};
}
Quat conj(const Quat& q) { return {q[0], -q[1], -q[2], -q[3]}; }
Quat axisAngle(const Vec& axis, double angle) {
  const double s = std::sin(angle / 2.0);
  return {std::cos(angle / 2.0), axis[0] * s, axis[1] * s, axis[2] * s};
}
// The vector in the frame turned by q: vec(q* (x) v (x) q).
Vec intoFrame(const Quat& q, const Vec& v) {
  const Quat r = mul(mul(conj(q), {0.0, v[0], v[1], v[2]}), q);
  return {r[1], r[2], r[3]};
}
Vec cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec times(const double (&m)[3][3], const Vec& v) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}
double norm(const Vec& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// A coning motion: a turn about inertial Z at rate a after a turn about body
// X at rate b, so the body rate b X + a (Z seen in the body) keeps changing.
constexpr double kRateZ = 0.02;
constexpr double kRateX = 0.013;
Quat coning(double t) { return mul(axisAngle({0, 0, 1}, kRateZ * t), axisAngle({1, 0, 0}, kRateX * t)); }
Vec coningRate(double t) {
  const Vec z = intoFrame(axisAngle({1, 0, 0}, kRateX * t), {0, 0, 1});
  return {kRateX + kRateZ * z[0], kRateZ * z[1], kRateZ * z[2]};
}
// As the module hands attitudes: scalar part not negative.
Quat moduleForm(Quat q) {
  if (q[0] < 0.0) {
    for (double& c : q) c = -c;
  }
  return q;
}

const double kInertia[3][3] = {{1200.0, 30.0, -15.0}, {30.0, 900.0, 20.0}, {-15.0, 20.0, 700.0}};
const double kIdentityAxes[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.577, 0.577, 0.577}};

struct EngineSetup {
  double minMom[4] = {-50, -50, -50, -50};
  double maxMom[4] = {50, 50, 50, 50};
  double initMom[4] = {1.0, 2.0, 3.0, 4.0};
  double minTorque[4] = {-1, -1, -1, -1};
  double maxTorque[4] = {1, 1, 1, 1};
  double enabled[4] = {1, 1, 1, 0};
  double axes[4][3];
  EngineSetup() {
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 3; ++j) axes[i][j] = kIdentityAxes[i][j];
  }
  void configure(MomMgtEngine& engine) const {
    engine.initFullConfiguration(minMom, maxMom, initMom, 40.0, minTorque, maxTorque, enabled, axes, kInertia, false);
  }
};

Vec get(const MomMgtEngine& engine, void (MomMgtEngine::*getter)(double*) const) {
  Vec v;
  (engine.*getter)(v.data());
  return v;
}
std::array<double, 4> get4(const MomMgtEngine& engine, void (MomMgtEngine::*getter)(double*) const) {
  std::array<double, 4> v;
  (engine.*getter)(v.data());
  return v;
}

const Vec kPosition = {7.0e6, -2.0e6, 1.5e6};
constexpr double kMu = 3.986e14;

}  // namespace

TEST(MomMgtEngine, FirstStepsStoreThenRateThenIntegrateUnderTheGravityGradient) {
  MomMgtEngine engine;
  EngineSetup().configure(engine);
  engine.setTargetObjectGravityConstant(kMu);
  const Quat q = moduleForm(axisAngle({0.6, 0.0, 0.8}, 0.7));

  // The torque from an independent rotation of r into the body frame.
  const Vec rb = intoFrame(q, kPosition);
  const double d = norm(rb);
  const Vec u = {rb[0] / d, rb[1] / d, rb[2] / d};
  const Vec c = cross(u, times(kInertia, u));
  const double k = 3.0 * kMu / (d * d * d);
  const Vec expectedTorque = {k * c[0], k * c[1], k * c[2]};

  const double dt = 10.0;
  for (int step = 1; step <= 3; ++step) {
    engine.update(100.0 + step * dt, kPosition.data(), q.data());
    const Vec torque = get(engine, &MomMgtEngine::getGravityGradientTorque);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(torque[i], expectedTorque[i], 1e-12 * k * 1e3) << step;
    const Vec rate = get(engine, &MomMgtEngine::getBodyRatesValue);
    EXPECT_EQ(norm(rate), 0.0);
  }
  // Only the third step integrates: h = dt T.
  const Vec h = get(engine, &MomMgtEngine::getAssemblyMomentum);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(h[i], dt * expectedTorque[i], 1e-9 * norm(expectedTorque) * dt);
  // Three wheels along the body axes: momenta are h's components plus the initial momenta.
  const auto wheels = get4(engine, &MomMgtEngine::getWheelAccMom);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(wheels[i], h[i] + i + 1.0, 1e-12);
  EXPECT_EQ(wheels[3], 0.0);
  const auto torques = get4(engine, &MomMgtEngine::getWheelTorque);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(torques[i], h[i] / dt, 1e-12);
}

TEST(MomMgtEngine, BodyRateFollowsAConingMotionAcrossTheHemisphereChange) {
  MomMgtEngine engine;
  EngineSetup().configure(engine);
  // Where the scalar part of the motion passes through 0, the module's form
  // of the quaternion jumps to the other hemisphere.
  double crossing = 0.0;
  for (double t = 0.0; t < 1000.0 && crossing == 0.0; t += 0.5) {
    if (coning(t)[0] > 0.0 && coning(t + 0.5)[0] <= 0.0) crossing = t;
  }
  ASSERT_GT(crossing, 0.0);
  const double dt = 0.1;
  bool jumped = false;
  Quat previous{};
  for (int step = 0; step < 20; ++step) {
    const double t = crossing - 0.5 + step * dt;
    const Quat fed = moduleForm(coning(t));
    jumped = jumped || (step > 0 && fed[0] * previous[0] + fed[1] * previous[1] + fed[2] * previous[2] + fed[3] * previous[3] < 0.0);
    previous = fed;
    engine.update(t, kPosition.data(), fed.data());
    if (step < 1) continue;
    const Vec rate = get(engine, &MomMgtEngine::getBodyRatesValue);
    const Vec expected = coningRate(t);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(rate[i], expected[i], 1e-4) << "step " << step << " axis " << i;
    if (step >= 2) {
      EXPECT_LT(norm(get(engine, &MomMgtEngine::getBodyAccValue)), 1e-3) << step;
    }
  }
  EXPECT_TRUE(jumped);
}

TEST(MomMgtEngine, EulerEquationCarriesGyroscopicAndWheelCouplingTerms) {
  MomMgtEngine engine;
  EngineSetup().configure(engine);
  engine.setTargetObjectGravityConstant(kMu);
  const double dt = 2.0;
  Vec hPrevious{};
  std::array<double, 4> wheelsPrevious{};
  for (int step = 0; step < 6; ++step) {
    const double t = 500.0 + step * dt;
    engine.update(t, kPosition.data(), moduleForm(coning(t)).data());
    const Vec h = get(engine, &MomMgtEngine::getAssemblyMomentum);
    const auto wheels = get4(engine, &MomMgtEngine::getWheelAccMom);
    if (step >= 2) {
      const Vec w = get(engine, &MomMgtEngine::getBodyRatesValue);
      const Vec wDot = get(engine, &MomMgtEngine::getBodyAccValue);
      const Vec torque = get(engine, &MomMgtEngine::getGravityGradientTorque);
      const Vec iwDot = times(kInertia, wDot);
      const Vec gyro = cross(w, times(kInertia, w));
      const Vec coupling = cross(w, hPrevious);
      for (int i = 0; i < 3; ++i) {
        const double expected = hPrevious[i] + dt * (torque[i] - iwDot[i] - gyro[i] - coupling[i]);
        EXPECT_NEAR(h[i], expected, 1e-12 * (1.0 + std::fabs(expected))) << step;
      }
      // The coupling term is not negligible here: the test tells it apart.
      if (step >= 3) {
        EXPECT_GT(norm(coupling), 1e-6);
      }
      const auto torques = get4(engine, &MomMgtEngine::getWheelTorque);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(torques[i], (wheels[i] - wheelsPrevious[i]) / dt, 1e-9) << step;
    } else {
      EXPECT_EQ(norm(h), 0.0) << step;
    }
    hPrevious = h;
    wheelsPrevious = wheels;
  }
  // A second update at the same time: no rate, no acceleration, no wheel torque.
  engine.update(510.0, kPosition.data(), moduleForm(coning(510.0)).data());
  EXPECT_EQ(norm(get(engine, &MomMgtEngine::getBodyRatesValue)), 0.0);
  EXPECT_EQ(norm(get(engine, &MomMgtEngine::getBodyAccValue)), 0.0);
  for (double torque : get4(engine, &MomMgtEngine::getWheelTorque)) EXPECT_EQ(torque, 0.0);
}

// Runs a few integrated steps and answers h and the wheel momenta.
struct Distributed {
  Vec h;
  std::array<double, 4> wheels;
};
Distributed runWith(const EngineSetup& setup) {
  MomMgtEngine engine;
  setup.configure(engine);
  engine.setTargetObjectGravityConstant(kMu);
  for (int step = 0; step < 5; ++step) {
    const double t = 300.0 + 3.0 * step;
    engine.update(t, kPosition.data(), moduleForm(coning(t)).data());
  }
  return {get(engine, &MomMgtEngine::getAssemblyMomentum), get4(engine, &MomMgtEngine::getWheelAccMom)};
}

TEST(MomMgtEngine, WheelMomentaStayWithTheWheelTheyBelongTo) {
  EngineSetup four;
  for (double& e : four.enabled) e = 1.0;
  const Distributed all = runWith(four);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(all.wheels[i], norm(all.h) + four.initMom[i], 1e-12);

  // Wheel 2 left out: wheels 1, 3 and 4 along X, Z and Y. Each keeps its own
  // slot, initial momentum and the component of h along its own axis.
  EngineSetup gap;
  const double enabled[4] = {1, 0, 1, 1};
  const double axes[4][3] = {{1, 0, 0}, {0.3, 0.3, 0.3}, {0, 0, 1}, {0, 1, 0}};
  for (int i = 0; i < 4; ++i) {
    gap.enabled[i] = enabled[i];
    for (int j = 0; j < 3; ++j) gap.axes[i][j] = axes[i][j];
  }
  const Distributed shifted = runWith(gap);
  EXPECT_NEAR(shifted.wheels[0], shifted.h[0] + 1.0, 1e-12);
  EXPECT_EQ(shifted.wheels[1], 0.0);
  EXPECT_NEAR(shifted.wheels[2], shifted.h[2] + 3.0, 1e-12);
  EXPECT_NEAR(shifted.wheels[3], shifted.h[1] + 4.0, 1e-12);
  EXPECT_GT(norm(shifted.h), 0.0);

  MomMgtEngine engine;
  gap.configure(engine);
  EXPECT_EQ(engine.getNumOfRW(), 3);
  EXPECT_EQ(engine.getWheelConfigIndex(1), 2);
  EXPECT_FALSE(engine.hasDependentWheelAxes());
  gap.axes[3][0] = 1.0;  // wheel 4 now in the X-Z plane of wheels 1 and 3
  gap.axes[3][1] = 0.0;
  gap.axes[3][2] = 1.0;
  gap.configure(engine);
  EXPECT_TRUE(engine.hasDependentWheelAxes());
}

TEST(MomMgtEngine, ImposedMomentaRestartTheDifferences) {
  EngineSetup setup;
  const bool none[4] = {false, false, false, false};
  const bool onlyFourth[4] = {false, false, false, true};
  const bool wheelsOneAndThree[4] = {true, false, true, false};
  const double values[4] = {5.0, -7.0, 11.0, 13.0};
  struct Case {
    const char* name;
    const bool* flags;
    bool assembly;
    bool applied;
  } cases[] = {{"no flag", none, false, false},
               {"assembly, fourth flag only", onlyFourth, true, false},
               {"wheel values", wheelsOneAndThree, false, true},
               {"assembly values", wheelsOneAndThree, true, true}};
  for (const Case& c : cases) {
    MomMgtEngine engine;
    setup.configure(engine);
    engine.setTargetObjectGravityConstant(kMu);
    for (int step = 0; step < 4; ++step) {
      const double t = 300.0 + 3.0 * step;
      engine.update(t, kPosition.data(), moduleForm(coning(t)).data());
    }
    const Vec hBefore = get(engine, &MomMgtEngine::getAssemblyMomentum);
    const auto wheelsBefore = get4(engine, &MomMgtEngine::getWheelAccMom);
    engine.setResetValues(c.flags, values, c.assembly);
    const Vec h = get(engine, &MomMgtEngine::getAssemblyMomentum);
    const auto wheels = get4(engine, &MomMgtEngine::getWheelAccMom);
    if (!c.applied) {
      EXPECT_EQ(h, hBefore) << c.name;
      EXPECT_EQ(wheels, wheelsBefore) << c.name;
      continue;
    }
    if (c.assembly) {
      EXPECT_EQ(h[0], 5.0);
      EXPECT_EQ(h[1], hBefore[1]);
      EXPECT_EQ(h[2], 11.0);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(wheels[i], h[i] + i + 1.0, 1e-12) << c.name;
    } else {
      EXPECT_EQ(wheels[0], 5.0);
      EXPECT_EQ(wheels[1], wheelsBefore[1]);
      EXPECT_EQ(wheels[2], 11.0);
      // h from the imposed momenta over the axes, initial momenta included.
      EXPECT_NEAR(h[0], 5.0, 1e-12);
      EXPECT_NEAR(h[1], wheelsBefore[1], 1e-12);
      EXPECT_NEAR(h[2], 11.0, 1e-12);
    }
    EXPECT_EQ(norm(get(engine, &MomMgtEngine::getGravityGradientTorque)), 0.0);
    // Two steps without integration, then it resumes from the imposed values.
    for (int step = 0; step < 2; ++step) {
      engine.update(320.0 + step, kPosition.data(), moduleForm(coning(320.0 + step)).data());
      EXPECT_EQ(get(engine, &MomMgtEngine::getAssemblyMomentum), h) << c.name;
    }
    engine.update(322.0, kPosition.data(), moduleForm(coning(322.0)).data());
    EXPECT_NE(get(engine, &MomMgtEngine::getAssemblyMomentum), h) << c.name;
  }
}

TEST(MomMgtEngine, TwoWheelsCannotTakeTheMomentumAndKeepTheirInitialOnes) {
  EngineSetup two;
  two.enabled[2] = 0.0;
  const Distributed run = runWith(two);
  EXPECT_GT(norm(run.h), 0.0);
  // Not the initial momenta added again at every integrated step.
  EXPECT_EQ(run.wheels, (std::array<double, 4>{1.0, 2.0, 0.0, 0.0}));
}

namespace {

// The rotation matrix of a unit quaternion and the attitude matrix built from
// it, against the SPICE toolkit (q2m, scalar first): a third of a turn about
// (1, 1, 1) permutes the axes; a general quaternion.
TEST(MomMgtEngine, QuaternionToMatrixAndIntoTheBodyFrame) {
  const struct {
    Quat q;
    double m[3][3];
    Vec v, body;
  } cases[] = {
      {{0.5, 0.5, 0.5, 0.5}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {1, 2, 3}, {2, 3, 1}},
      {{0.8988771, -0.19975047, 0.2996257, 0.24968808},
       {{0.6957606, -0.56857855, 0.43890274}, {0.32917706, 0.79551122, 0.50872818},
        {-0.63840399, -0.20947631, 0.74064838}},
       {1, 2, 3},
       {-0.56109726, 0.39401496, 3.67830424}},
  };
  for (const auto& c : cases) {
    double m[3][3];
    MomMgtEngine::quatToMat(c.q.data(), m);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(m[i][j], c.m[i][j], 1e-7) << i << j;
    double body[3];
    MomMgtEngine::rotationToBodyFrame(c.q.data(), c.v.data(), body);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(body[i], c.body[i], 1e-7) << i;
  }
}

}  // namespace
