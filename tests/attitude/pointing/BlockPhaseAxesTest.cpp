/*
 * Checks the geometry behind the phase angles: the spacecraft and inertial axes that
 * getPhaseAngleAxes pairs up, the yaw found by getNadirPOAxes, and the full attitudes from
 * getAttitudeInert. Expected directions are rebuilt in the tests from orbit positions and vector
 * helpers rather than read from the block. Most cases fill a PhaseAngle_s by hand and pass it to
 * an evaluated TRACK block, which skips the setters and isolates the computation. The warning for
 * an unreachable Sun angle depends on earlier calls, so there the order of the calls is part of
 * the test.
 */
#include "attitude/pointing/BlockDefinition.h"
#include "tests/attitude/PointingModule.h"
#include "tests/attitude/pointing/BlockBuilder.h"
#include "tests/attitude/pointing/TestVectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace qent_test;
using Block = sims::BlockDefinition;
using Mode = Block::PointingMode_e;
using Angle = Block::AngleType_e;
using Refs = Block::ReferenceTime_s;
using Range = Block::TimeRange_s;

// Serves both as a sample time and as the start of the first power optimised flip, in seconds.
constexpr double kT = 7200.0;
// Spacecraft frame directions at right angles to each other. A half turn about the boresight
// therefore carries the arrays from +Y to -Y, and the angle alpha of the yaw cases is 90 degrees.
const Vec kBoresight{0.0, 0.0, 1.0};
const Vec kArrays{0.0, 1.0, 0.0};

class BlockPhaseAxesTest : public BlockFixture {
protected:
  // The block is evaluated here because the tests call the axis functions directly. EXPECT is used
  // since the fatal ASSERT macros need a function returning void.
  Block track() {
    Block block = complete(Mode::TRACK);
    EXPECT_TRUE(block.resolve_and_evaluate());
    return block;
  }
  Vec position(int id, double t) {
    double p[3];
    module.orbit.getObjectPosition(t, id, p);
    return vec(p);
  }
  // Both directions start at the spacecraft: subtracting its position from that of the body gives
  // the line of sight, and unit() removes the distance.
  Vec sunFromCraft(double t) { return unit(position(OrbitEnvironment::SUN, t) - position(OrbitEnvironment::QENTSAT, t)); }
  Vec nadir(double t) { return unit(position(OrbitEnvironment::MARS, t) - position(OrbitEnvironment::QENTSAT, t)); }
  // Wraps the raw arrays of getPhaseAngleAxes: p receives the spacecraft axis and q the inertial
  // axis paired with it. The result is returned instead of asserted, so the same helper serves the
  // cases that must fail.
  bool axes(Block& block, double t, double refTime, const Vec& target, const Block::PhaseAngle_s& pa, Vec& p, Vec& q,
            const Vec& boresight = kBoresight) {
    double sc[3], in[3];
    const bool ok = block.getPhaseAngleAxes(t, refTime, boresight.data(), target.data(), pa, false, sc, in);
    p = vec(sc);
    q = vec(in);
    return ok;
  }
  // Counts messages, not occurrences: a message that contains the text twice still adds one.
  int count(const std::string& text) const {
    int n = 0;
    for (const auto& message : module.module.messages->getMessageBuffer()) {
      n += message.text.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
  }
};

TEST_F(BlockPhaseAxesTest, FlipTurnsTheArraysSmoothlyAboutTheBoresight) {
  Block block = track();
  Block::PhaseAngle_s pa;
  pa.type = Angle::FLIP;
  pa.flipType = Block::FlipType_e::PY_POS;
  pa.flipDuration = 60.0;
  // The flip starts at 1000.0 and lasts 60.0. The expected turn fits s * s * (3 - 2 * s), with s
  // the elapsed fraction: at 1015.0, s = 0.25 gives 0.0625 * 2.5 = 0.15625 of the half turn, and
  // at 1030.0, s = 0.5 gives exactly half. Before the start and after the end the turn holds its
  // end value.
  const struct {
    double t, turn;
  } cases[] = {{990.0, 0.0}, {1000.0, 0.0}, {1015.0, -180.0 * 0.15625}, {1030.0, -90.0}, {1060.0, -180.0},
               {1100.0, -180.0}};
  for (const auto& c : cases) {
    Vec p, q;
    ASSERT_TRUE(axes(block, c.t, 1000.0, nadir(c.t), pa, p, q)) << module.texts();
    expectNear(p, rotated(kArrays, kBoresight, c.turn), 1e-12, "spacecraft axis");
    // The inertial partner is the normal of the orbit plane, position cross velocity, taken at the
    // sampled time rather than at the flip's start.
    const Vec r = position(OrbitEnvironment::QENTSAT, c.t);
    double v[3];
    module.orbit.getObjectVelocity(c.t, OrbitEnvironment::QENTSAT, v);
    expectNear(q, unit(cross(r, vec(v))), 1e-12, "orbit normal");
  }
  // This type begins on the other side: ten seconds before the flip the axis is already -Y, the
  // half turn of +Y.
  pa.flipType = Block::FlipType_e::MY_NEG;
  Vec p, q;
  ASSERT_TRUE(axes(block, 990.0, 1000.0, nadir(990.0), pa, p, q));
  expectNear(p, rotated(kArrays, kBoresight, -180.0), 1e-12);

  module.clearMessages();
  // A reference time of 0.0 stands for no reference time, so the flip cannot be placed.
  EXPECT_FALSE(axes(block, 990.0, 0.0, nadir(990.0), pa, p, q));
  EXPECT_TRUE(module.mentions("No reference time defined for FLIP phase angle\nBlockDefinition: Getting reference axes "
                              "for attitude generation"));
  // The orthogonality check has no tolerance: a component of 1e-17 along the array axis is enough
  // to be refused. Callers must pass a boresight whose product with that axis is exactly zero.
  EXPECT_FALSE(axes(block, 990.0, 1000.0, nadir(990.0), pa, p, q, Vec{0.0, 1e-17, 1.0}));
  EXPECT_TRUE(module.mentions("Invalid boresight direction not orthogonal to Solar Array axis"));
  pa.flipType = Block::FlipType_e::UNDEFINED;
  EXPECT_FALSE(axes(block, 990.0, 1000.0, nadir(990.0), pa, p, q));
  EXPECT_TRUE(module.mentions("Unsupported flip type for attitude generation"));
}

TEST_F(BlockPhaseAxesTest, FixedPowerOptimisedFreezesTheTargetSunPlane) {
  Block block = track();
  Block::PhaseAngle_s pa;
  pa.type = Angle::FIXED_PO;
  pa.fixedPoDeltaTime = 300.0;
  // The plane is taken at the reference time plus the delta, 2300.0 here, and not at the time of
  // the attitude.
  const double epoch = 2000.0 + 300.0;
  const Vec expected = unit(cross(nadir(epoch), sunFromCraft(epoch)));
  // Both times must give the same inertial axis although the target passed in differs between
  // them. An axis that followed the current time would fail at kT.
  for (double t : {2000.0, kT}) {
    Vec p, q;
    ASSERT_TRUE(axes(block, t, 2000.0, nadir(t), pa, p, q)) << module.texts();
    expectNear(p, kArrays, 0.0);
    expectNear(q, expected, 1e-12);
  }
  Vec p, q;
  EXPECT_FALSE(axes(block, kT, 0.0, nadir(kT), pa, p, q));
  EXPECT_TRUE(module.mentions("No reference time defined for FIXED POWER OPTIMISED phase angle"));
}

TEST_F(BlockPhaseAxesTest, AlignAndFinalChecks) {
  Block block = track();
  Block::PhaseAngle_s pa;
  pa.type = Angle::ALIGN_SC_AXIS;
  pa.scAxis = std::make_unique<sims::DirectionDefinition>(make.scAxis(1, 0, 0));
  pa.inertialAxis = std::make_unique<sims::DirectionDefinition>(make.inertial(0, 0, 1));
  // The inversion reverses the sense of the rotation: 30.0 turns the inertial axis by -30 degrees
  // about the target, while the spacecraft axis is returned as given.
  pa.alignAngle = 30.0;
  pa.alignInverted = true;
  const Vec target = unit(Vec{1.0, 1.0, 0.2});
  Vec p, q;
  ASSERT_TRUE(axes(block, kT, 0.0, target, pa, p, q));
  expectNear(q, rotated(Vec{0, 0, 1}, target, -30.0), 1e-14);

  pa.scAxis = std::make_unique<sims::DirectionDefinition>(make.scAxis(0, 0, -1));  // opposite passes
  EXPECT_TRUE(axes(block, kT, 0.0, target, pa, p, q));
  // Three times the unit length, so the refusal depends on the direction being that of the
  // boresight and not on equal components.
  pa.scAxis = std::make_unique<sims::DirectionDefinition>(make.scAxis(0, 0, 3));
  EXPECT_FALSE(axes(block, kT, 0.0, target, pa, p, q));
  EXPECT_TRUE(module.mentions("Invalid spacecraft reference axis for phase angle aligned with boresight axis"));
  // A usable spacecraft axis is put back first; otherwise its own check could hide the one on the
  // inertial axis, which here coincides with the target.
  pa.scAxis = std::make_unique<sims::DirectionDefinition>(make.scAxis(1, 0, 0));
  EXPECT_FALSE(axes(block, kT, 0.0, Vec{0, 0, 1}, pa, p, q));
  EXPECT_TRUE(module.mentions("Invalid inertial reference axis for phase angle aligned with target axis"));
  pa.type = Angle::UNDEFINED;
  EXPECT_FALSE(axes(block, kT, 0.0, target, pa, p, q));
  EXPECT_TRUE(module.mentions("Unsupported phase angle condition for attitude generation"));
}

TEST_F(BlockPhaseAxesTest, PowerOptimisedYawBringsTheArraysToTheRequestedSunAngle) {
  Block block = track();
  const Vec sun = sunFromCraft(kT);
  // Turning the Sun direction about an axis at right angles to it gives a target exactly 60
  // degrees away. The cross product needs a Sun direction that is not along Z.
  const Vec perpendicular = unit(cross(sun, Vec{0, 0, 1}));
  const Vec n = rotated(sun, perpendicular, 60.0);  // beta = 60; alpha = 90 (boresight +Z, arrays +Y)
  // The range of reachable angles is [|alpha - beta|, alpha + beta] = [30, 150];
  // at its ends the yaw is 0 or 180, beyond them the nearest end is used.
  enum Reach { YES, NO, EDGE };
  // With alpha = 90 the relation is cos(gamma) = sin(beta) * cos(yaw). For beta = 60, gamma = 30
  // gives cos(yaw) = 0.866 / 0.866 = 1 and yaw 0, gamma = 90 gives yaw 90, and gamma = 150 gives
  // yaw 180. MINUS_Y takes the same size with the opposite sign.
  const struct {
    double gamma;
    Block::YDir_e yDir;
    double yaw;
    Reach reach;
  } cases[] = {{30.0, Block::YDir_e::PLUS_Y, 0.0, EDGE},    {150.0, Block::YDir_e::PLUS_Y, 180.0, EDGE},
               {150.0, Block::YDir_e::MINUS_Y, -180.0, EDGE}, {90.0, Block::YDir_e::PLUS_Y, 90.0, YES},
               {90.0, Block::YDir_e::MINUS_Y, -90.0, YES},  {10.0, Block::YDir_e::PLUS_Y, 0.0, NO},
               {170.0, Block::YDir_e::MINUS_Y, -180.0, NO}};
  for (const auto& c : cases) {
    double saAxis[3], sunDir[3], yaw = -1.0;
    // Starts as the opposite of what a YES or NO row expects, so a flag left unwritten is noticed.
    bool reachable = c.reach != YES;
    ASSERT_TRUE(block.getNadirPOAxes(kT, kBoresight.data(), n.data(), c.gamma, c.yDir, saAxis, sunDir, yaw, reachable));
    // The tolerance is wide because the arc cosine is steep near 1 and -1: a rounding error of
    // 1e-16 in the cosine already becomes about 1e-6 degrees of yaw.
    EXPECT_NEAR(yaw, c.yaw, 1e-5) << c.gamma;
    // At the very ends of the range rounding decides whether the angle counts as reachable, so the
    // flag is left unchecked there.
    if (c.reach != EDGE) {
      EXPECT_EQ(reachable, c.reach == YES) << c.gamma;
    }
    expectNear(vec(sunDir), sun, 1e-15);
    expectNear(vec(saAxis), kArrays, 0.0);
  }
  double saAxis[3], sunDir[3], yaw = 0.0;
  bool reachable = false;
  EXPECT_FALSE(block.getNadirPOAxes(kT, kArrays.data(), n.data(), 30.0, Block::YDir_e::PLUS_Y, saAxis, sunDir, yaw,
                                    reachable));
  EXPECT_TRUE(module.mentions("Invalid boresight direction aligned with Solar Array axis"));
  EXPECT_FALSE(block.getNadirPOAxes(kT, kBoresight.data(), sun.data(), 30.0, Block::YDir_e::PLUS_Y, saAxis, sunDir,
                                    yaw, reachable));
  EXPECT_TRUE(module.mentions("Invalid target direction aligned with Sun direction"));
  // Opposite to the Sun the target and Sun directions still define no plane, but this case is
  // accepted, and the yaw must come out as a number.
  const Vec antiSun = -1.0 * sun;
  EXPECT_TRUE(block.getNadirPOAxes(kT, kBoresight.data(), antiSun.data(), 30.0, Block::YDir_e::PLUS_Y, saAxis, sunDir,
                                   yaw, reachable));
  EXPECT_FALSE(std::isnan(yaw));

  // In a full attitude the arrays then make the requested angle with the Sun.
  for (double gamma : {40.0, 75.0, 120.0}) {
    for (auto yDir : {Block::YDir_e::PLUS_Y, Block::YDir_e::MINUS_Y}) {
      Block pointing = track();
      // Replaces the track target by the fixed direction n, which keeps beta at 60 degrees. The
      // three angles lie inside 30 to 150, so they can be met exactly.
      pointing.setInertialPointing(make.inertial(n[0], n[1], n[2]));
      pointing.setPhaseAnglePowOpt(yDir, gamma, Block::YDirComputationType_e::NONE, false);
      double q[4];
      ASSERT_TRUE(pointing.getAttitudeInert(kT, q, Refs(), Range())) << module.texts();
      // The matrix takes spacecraft directions to inertial ones, which allows the rotated array
      // axis to be compared with the Sun direction.
      const Mat a = attitudeMatrix(q);
      EXPECT_NEAR(angleDeg(a * kArrays, sun), gamma, 1e-9);
      // The two Y directions are the two mirror solutions about the nadir-Sun plane.
      EXPECT_EQ(dot(a * kArrays, cross(n, sun)) > 0.0, yDir == Block::YDir_e::PLUS_Y) << gamma;
    }
  }
}

TEST_F(BlockPhaseAxesTest, UnreachableSunAngleIsReportedOncePerRun) {
  Block block = track();
  const Vec sun = sunFromCraft(kT);
  const Vec n = rotated(sun, unit(cross(sun, Vec{0, 0, 1})), 60.0);
  Block::PhaseAngle_s unreachable;
  unreachable.type = Angle::POWER_OPTIMISED;
  // The target is again 60 degrees from the Sun, so 30 to 150 can be reached: 5.0 lies outside
  // this range and the 60.0 below lies inside.
  unreachable.powOptAngle = 5.0;
  Block::PhaseAngle_s reachable;
  reachable.type = Angle::POWER_OPTIMISED;
  reachable.powOptAngle = 60.0;
  const char* warning = "Impossible to reach power optimised for given angle w.r.t. Sun";
  Vec p, q;
  module.clearMessages();
  // An unreachable angle is not an error: the axes are still returned with success, and three
  // steps in a row give one warning.
  for (int step = 0; step < 3; ++step) {
    ASSERT_TRUE(axes(block, kT + step, 0.0, n, unreachable, p, q));
  }
  EXPECT_EQ(count(warning), 1);
  EXPECT_EQ(count("Closest phase angle possible will be used for pointing block"), 1);
  // A reachable result ends the run, so the next unreachable one is reported again and the count
  // rises to 2. Without this reset a second stretch would go unnoticed.
  ASSERT_TRUE(axes(block, kT + 3, 0.0, n, reachable, p, q));
  ASSERT_TRUE(axes(block, kT + 4, 0.0, n, reachable, p, q));
  ASSERT_TRUE(axes(block, kT + 5, 0.0, n, unreachable, p, q));
  EXPECT_EQ(count(warning), 2);

  // A yaw computation with messages suppressed still marks the run.
  Block quiet = track();
  module.clearMessages();
  double axis[3] = {1.0, 0.0, 0.0};
  double yaw = 0.0;
  ASSERT_TRUE(quiet.getNadirPOYawAngle(kT, kBoresight.data(), axis, 0.0, Block::YDir_e::PLUS_Y, false, true, yaw));
  ASSERT_TRUE(axes(quiet, kT, 0.0, n, unreachable, p, q));
  EXPECT_EQ(count(warning), 0);
}

TEST_F(BlockPhaseAxesTest, PowerOptimisedFlipsTurnFromOneSunPlaneToTheNext) {
  const double start = kT;
  const double starts[] = {start, start + 3000.0};
  const double durations[] = {600.0, 600.0};
  Block block = track();
  ASSERT_TRUE(block.setPhaseAngleFlipPowOpt(make.scAxis(1, 0, 0), 2, starts, durations, false));
  // The quaternion is zeroed first so that attitudeMatrix has defined input even when the call
  // fails, since EXPECT lets the lambda go on.
  auto attitudeAt = [&](double t) {
    double q[4] = {0, 0, 0, 0};
    EXPECT_TRUE(block.getAttitudeInert(t, q, Refs(), Range())) << module.texts();
    return attitudeMatrix(q);
  };
  // At a flip's start the arrays lie in the half-plane of the nadir and the
  // normal of the nadir-Sun plane.
  for (double t : {start, start + 3000.0}) {
    const Mat a = attitudeAt(t);
    expectNear(a * kBoresight, nadir(t), 1e-12);
    // Being perpendicular to nadir cross normal puts the arrays in the plane of those two vectors;
    // the positive product with the normal then selects the half of that plane.
    const Vec normal = unit(cross(sunFromCraft(t), nadir(t)));
    const Vec arrays = a * kArrays;
    EXPECT_NEAR(dot(arrays, unit(cross(nadir(t), normal))), 0.0, 1e-9);
    EXPECT_GT(dot(arrays, normal), 0.0);
  }
  // Inside a flip the yaw moves continuously; at its end the power-optimised
  // attitude takes over.
  const Mat before = attitudeAt(start + 299.0);
  // The samples lie one second on either side of the middle of the 600 second flip; a jump in yaw
  // there would exceed the 2 degree limit.
  const Mat after = attitudeAt(start + 301.0);
  EXPECT_LT(angleDeg(before * kArrays, after * kArrays), 2.0);
  Block plain = track();
  // An angle of 0.0 is generally out of reach, in which case the nearest possible yaw is used.
  // Quaternions q and -q describe the same attitude, so comparing the components also fixes the
  // sign.
  plain.setPhaseAnglePowOpt(Block::YDir_e::MINUS_Y, 0.0, Block::YDirComputationType_e::NONE, false);
  double q[4], r[4];
  ASSERT_TRUE(block.getAttitudeInert(start + 600.0, q, Refs(), Range()));
  ASSERT_TRUE(plain.getAttitudeInert(start + 600.0, r, Refs(), Range()));
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(q[k], r[k], 1e-12);
  }

  // An acceleration too small for the flip's yaw change has no profile:
  // refused instead of a not-a-number attitude.
  module.module.setDouble(sims::ConfigDefinitions::PID_AC_FLIPACCELERATION, 1e-5);
  // Speeding up for half of the 600 seconds and braking for the rest covers 1e-5 * 300 * 300 = 0.9
  // units of angle at this acceleration. The setter still accepts the flips; the refusal comes
  // with the attitude, at a time inside the first flip.
  Block weak = track();
  ASSERT_TRUE(weak.setPhaseAngleFlipPowOpt(make.scAxis(1, 0, 0), 2, starts, durations, false));
  module.clearMessages();
  EXPECT_FALSE(weak.getAttitudeInert(start + 100.0, q, Refs(), Range()));
  EXPECT_TRUE(module.mentions("Invalid flip profile")) << module.texts();
  // Flips follow the track target: a block without one reports it.
  module.module.setDouble(sims::ConfigDefinitions::PID_AC_FLIPACCELERATION, 0.01);
  // The acceleration is usable again, so the failure below comes from the missing target and not
  // from the profile.
  Block inertial = complete(Mode::INERTIAL);
  ASSERT_TRUE(inertial.setPhaseAngleFlipPowOpt(make.scAxis(1, 0, 0), 2, starts, durations, false));
  module.clearMessages();
  EXPECT_FALSE(inertial.getAttitudeInert(start + 100.0, q, Refs(), Range()));
  EXPECT_TRUE(module.mentions("Cannot compute target direction\nBlockDefinition: Track target has not been defined"));
  module.module.setDouble(sims::ConfigDefinitions::PID_AC_FLIPACCELERATION, 0.0);
  // An acceleration of 0.0 is reported as a parameter that cannot be obtained, which differs from
  // the invalid profile of a small positive value.
  Block none = track();
  ASSERT_TRUE(none.setPhaseAngleFlipPowOpt(make.scAxis(1, 0, 0), 2, starts, durations, false));
  EXPECT_FALSE(none.getAttitudeInert(start + 100.0, q, Refs(), Range()));
  EXPECT_TRUE(module.mentions("Cannot get configuration parameter AC_FLIPACCELERATION"));
}

TEST_F(BlockPhaseAxesTest, SolarArrayAngleAndSunTrackingFixRollRecord) {
  // A bare block is enough: these values are stored and read back without a pointing mode or a
  // target.
  Block block(module.registry());
  block.setSArotAngle(-35.0);
  // Reads the angle through the interface. The time passed below is arbitrary, because a fixed
  // angle does not depend on it.
  sims::ISolarArraysAngleProvider& provider = block;
  EXPECT_TRUE(provider.isSaRotFixed());
  EXPECT_EQ(provider.getSaFixRotAngle(12345.0), -35.0);

  sims::DirectionDefinition sc(module.registry());
  sims::DirectionDefinition in(module.registry());
  double angle = 0.0, time = 0.0, height = 0.0;
  Block::TimeRef_e timeRef = Block::TimeRef_e::NONE;
  Block::RefType_e refType = Block::RefType_e::NONE;
  // The roll is kept as an ALIGN_SC_AXIS phase angle, so reading it before it is set fails on the
  // angle type, and setting it marks the phase angle as defined.
  EXPECT_FALSE(block.getSunTrackingFixRoll(sc, in, angle, time, timeRef, height, refType));
  EXPECT_TRUE(module.mentions("Cannot get phase angle align SC axis parameters\nBlockDefinition: Phase angle type is "
                              "not ALIGN_SC_AXIS"));
  ASSERT_TRUE(block.setSunTrackingFixRoll(make.scAxis(0, 0, 1), make.inertial(0, 0, 1), 12.0, 30.0,
                                          Block::TimeRef_e::BLOCK_END, 1.0e5, Block::RefType_e::REF_HEIGHT));
  EXPECT_TRUE(block.getDefinedFlags().phaseAngleDefined);
  ASSERT_TRUE(block.getSunTrackingFixRoll(sc, in, angle, time, timeRef, height, refType));
  EXPECT_EQ(angle, 12.0);
  EXPECT_EQ(time, 30.0);
  EXPECT_EQ(timeRef, Block::TimeRef_e::BLOCK_END);
  EXPECT_EQ(height, 1.0e5);
  EXPECT_EQ(refType, Block::RefType_e::REF_HEIGHT);
}

}  // namespace
