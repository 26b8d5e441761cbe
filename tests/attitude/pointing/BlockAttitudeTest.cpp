#include "attitude/pointing/BlockDefinition.h"
#include "tests/attitude/PointingModule.h"
#include "tests/attitude/pointing/BlockBuilder.h"
#include "tests/attitude/pointing/TestVectors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace qent_test;
using Block = sims::BlockDefinition;
using Mode = Block::PointingMode_e;
using Refs = Block::ReferenceTime_s;
using Range = Block::TimeRange_s;

constexpr double kT = 7200.0;

class BlockAttitudeTest : public BlockFixture {
protected:
  Mat attitude(Block& block, double t, Refs refs = Refs(), Range range = Range()) {
    double q[4] = {0.0, 0.0, 0.0, 0.0};
    EXPECT_TRUE(block.getAttitudeInert(t, q, refs, range)) << module.texts();
    EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0, 1e-12);
    EXPECT_GE(q[3], 0.0);
    return attitudeMatrix(q);
  }
  Vec position(int id, double t) {
    double p[3];
    module.orbit.getObjectPosition(t, id, p);
    return vec(p);
  }
  Vec velocity(int id, double t) {
    double v[3];
    module.orbit.getObjectVelocity(t, id, v);
    return vec(v);
  }
  // The boresight goes onto the target, and the spacecraft axis into the
  // half-plane of the target and the inertial axis.
  void expectPointing(const Mat& a, const Vec& boresight, const Vec& target, const Vec& scAxis, const Vec& inertialAxis,
                      double tolerance = 1e-12) {
    expectNear(a * boresight, unit(target), tolerance, "boresight");
    const Vec axis = a * scAxis;
    const Vec t = unit(target);
    EXPECT_NEAR(dot(axis, unit(cross(t, inertialAxis))), 0.0, tolerance);
    EXPECT_GT(dot(axis - dot(axis, t) * t, inertialAxis - dot(inertialAxis, t) * t), 0.0);
  }

};

TEST_F(BlockAttitudeTest, QuaternionMapsInertialToSpacecraftComponents) {
  // Spacecraft X along inertial +Y and Z along +Z: q = (0, 0, -h, h).
  Block block(module.registry());
  make.complete(block, Mode::INERTIAL);
  block.setInertialPointing(make.inertial(0, 0, 1));
  block.setPhaseAngleAlignAxis(make.scAxis(1, 0, 0), make.inertial(0, 1, 0), 0.0, false);
  double q[4];
  ASSERT_TRUE(block.getAttitudeInert(kT, q, Refs(), Range()));
  const double h = std::sqrt(0.5);
  EXPECT_NEAR(q[0], 0.0, 1e-15);
  EXPECT_NEAR(q[1], 0.0, 1e-15);
  EXPECT_NEAR(q[2], -h, 1e-15);
  EXPECT_NEAR(q[3], h, 1e-15);
}

TEST_F(BlockAttitudeTest, InertialAndTrackPointingWithAnAlignPhaseAngle) {
  Block inertial = complete(Mode::INERTIAL);
  inertial.setPhaseAngleAlignAxis(make.scAxis(1, 0, 0), make.inertial(0, 0, 1), 25.0, false);
  const Vec target = unit(Vec{1.0, 2.0, 0.5});
  const Vec aligned = rotated(Vec{0, 0, 1}, target, 25.0);
  for (double t : {0.0, kT}) {
    Refs refs;
    refs.targetRefTime = 50.0;  // an inertial target does not move
    expectPointing(attitude(inertial, t, refs), {0, 0, 1}, target, {1, 0, 0}, aligned);
  }

  Block track = complete(Mode::TRACK);
  const Vec toMars = position(OrbitEnvironment::MARS, kT) - position(OrbitEnvironment::QENTSAT, kT);
  const Mat a = attitude(track, kT);
  expectPointing(a, {0, 0, 1}, toMars, {1, 0, 0}, {0, 0, 1});
  Refs now;
  now.targetRefTime = kT;
  const Mat same = attitude(track, kT, now);
  for (int i = 0; i < 3; ++i) {
    expectNear(same[i], a[i], 1e-15);
  }
  // A reference time freezes the target where it was seen then.
  Refs earlier;
  earlier.targetRefTime = kT - 600.0;
  const Vec then = position(OrbitEnvironment::MARS, kT - 600.0) - position(OrbitEnvironment::QENTSAT, kT - 600.0);
  expectPointing(attitude(track, kT, earlier), {0, 0, 1}, then, {1, 0, 0}, {0, 0, 1});

  // An offset target along an inertial direction, and a zero offset.
  Block offset = complete(Mode::TRACK);
  offset.setTrackPointing(make.object(OrbitEnvironment::MARS), make.inertial(0, 1, 0), 2.0e6);
  expectPointing(attitude(offset, kT), {0, 0, 1}, toMars + Vec{0, 2.0e6, 0}, {1, 0, 0}, {0, 0, 1});
  offset.setTrackPointing(make.object(OrbitEnvironment::MARS), make.inertial(0, 1, 0), 0.0);
  expectPointing(attitude(offset, kT), {0, 0, 1}, toMars, {1, 0, 0}, {0, 0, 1});
}

TEST_F(BlockAttitudeTest, GroundTrackHoldsTheTargetInTheGroundTrackFrame) {
  Block block = complete(Mode::GROUND_TRACK);
  const double t0 = kT;
  const double t1 = kT + 300.0;
  // The target: the landmark at longitude 20, latitude 10 of the sphere of radius 3.3e6.
  auto landmark = [&](double t) {
    double m[3][3];
    OrbitEnvironment::marsFixed(t, m);
    const Vec local = 3.3e6 * Vec{std::cos(10 * kDegree) * std::cos(20 * kDegree),
                                  std::cos(10 * kDegree) * std::sin(20 * kDegree), std::sin(10 * kDegree)};
    return position(OrbitEnvironment::MARS, t) + mat(m) * local;
  };
  expectPointing(attitude(block, t1), {0, 0, 1}, landmark(t1) - position(OrbitEnvironment::QENTSAT, t1), {1, 0, 0},
                 {0, 0, 1}, 1e-11);

  // With a reference time the direction keeps its local coordinates: radial,
  // along-track (ground velocity) and cross-track.
  double rate[3];
  OrbitEnvironment::spin(rate);
  const Vec omega = kDegree * vec(rate);
  auto localAxes = [&](double t) {
    const Vec r = position(OrbitEnvironment::QENTSAT, t) - position(OrbitEnvironment::MARS, t);
    const Vec u = velocity(OrbitEnvironment::QENTSAT, t) - velocity(OrbitEnvironment::MARS, t) - cross(omega, r);
    const Vec z = unit(r);
    const Vec y = unit(cross(z, u));
    return Mat{cross(y, z), y, z};
  };
  const Vec seen = unit(landmark(t0) - position(OrbitEnvironment::QENTSAT, t0));
  const Mat axes0 = localAxes(t0);
  const Mat axes1 = localAxes(t1);
  Refs refs;
  refs.targetRefTime = t0;
  const Vec pointing = attitude(block, t1, refs) * Vec{0, 0, 1};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(dot(pointing, axes1[k]), dot(seen, axes0[k]), 1e-12) << k;
  }
}

TEST_F(BlockAttitudeTest, SurfacePointingModesAimAtTheirPoints) {
  const Vec sc = position(OrbitEnvironment::QENTSAT, kT);
  const Vec centre = position(OrbitEnvironment::MARS, kT);
  const double radius = 3.3e6;

  // LIMB: the tangent point in the plane of the spacecraft, the centre and the
  // reference direction, raised 100 km along the normal.
  Block limb = complete(Mode::LIMB);
  const Vec u = unit(sc - centre);
  const Vec ref{0, 1, 0};
  const Vec w = unit(ref - dot(ref, u) * u);
  const double d = norm(sc - centre);
  const Vec tangent = centre + radius * ((radius / d) * u + std::sqrt(1.0 - radius * radius / (d * d)) * w);
  const Vec raised = tangent + 1.0e5 * unit(tangent - centre);
  expectPointing(attitude(limb, kT), {0, 0, 1}, raised - sc, {1, 0, 0}, {0, 0, 1}, 1e-9);

  Block velocityBlock = complete(Mode::VELOCITY);
  expectPointing(attitude(velocityBlock, kT), {0, 0, 1},
                 velocity(OrbitEnvironment::QENTSAT, kT) - velocity(OrbitEnvironment::MARS, kT), {1, 0, 0}, {0, 0, 1});

  sims::SurfaceDefinition sphere = make.marsSphere();
  double point[3];
  Block specular = complete(Mode::SPECULAR);
  ASSERT_TRUE(sphere.getSpecularPoint(kT, sc.data(), point));
  expectPointing(attitude(specular, kT), {0, 0, 1}, vec(point) - sc, {1, 0, 0}, {0, 0, 1});
  Block terminator = complete(Mode::TERMINATOR);
  ASSERT_TRUE(sphere.getTerminatorPoint(kT, sc.data(), point));
  expectPointing(attitude(terminator, kT), {0, 0, 1}, vec(point) - sc, {1, 0, 0}, {0, 0, 1});

  // ILLUM_POINT: halfway in angle between the terminator and the sunlit limb.
  Block illuminated = complete(Mode::ILLUM_POINT);
  const Vec boresight = attitude(illuminated, kT) * Vec{0, 0, 1};
  double limbPoint[3];
  const Vec sunFromCentre = position(OrbitEnvironment::SUN, kT) - centre;
  ASSERT_TRUE(sphere.getLimbPoint(kT, sc.data(), sunFromCentre.data(), 0.0,
                                  sims::SurfaceDefinition::LimbHeightType_e::LIMB_HEIGHT_DISTANCE, limbPoint));
  const double toTerminator = angleDeg(boresight, vec(point) - sc);
  EXPECT_GT(toTerminator, 0.01);
  EXPECT_NEAR(toTerminator, angleDeg(boresight, vec(limbPoint) - sc), 1e-9);
  EXPECT_NEAR(dot(boresight, unit(cross(vec(point) - sc, vec(limbPoint) - sc))), 0.0, 1e-12);
}

TEST_F(BlockAttitudeTest, GsepPointsAtTheSunOrEarthWithTheArraysTowardsAPole) {
  const Vec sc = position(OrbitEnvironment::QENTSAT, kT);
  const Vec toSun = unit(position(OrbitEnvironment::SUN, kT) - sc);
  const Vec toEarth = unit(position(OrbitEnvironment::EARTH, kT) - sc);
  const Vec pole{0.0, -0.397776994021848, 0.9174821322657694};
  const struct {
    bool sun, ecliptic, north;
    Vec target, axis;
  } cases[] = {{true, true, true, toSun, pole},
               {true, true, false, toSun, -1.0 * pole},
               {false, false, true, toEarth, unit(cross(toEarth, toSun))},
               {false, false, false, toEarth, -1.0 * unit(cross(toEarth, toSun))}};
  for (const auto& c : cases) {
    Block block = complete(Mode::GSEP);
    block.setGSEPPointing(c.sun, c.ecliptic, c.north);
    expectPointing(attitude(block, kT), {0, 0, 1}, c.target, {0, 1, 0}, c.axis);
  }
  Block along = complete(Mode::GSEP);
  along.setBoresight(make.scAxis(0, 1, 0), false);
  double q[4];
  EXPECT_FALSE(along.getAttitudeInert(kT, q, Refs(), Range()));
  EXPECT_TRUE(module.mentions("Invalid reference axis for phase angle aligned with boresight axis"));
}

TEST_F(BlockAttitudeTest, SpiceAttitudeComesFromTheEnvironment) {
  Block block = complete(Mode::SPICE);
  double m[3][3];
  OrbitEnvironment::spacecraftAttitude(kT, m);
  Mat a = attitude(block, kT);
  for (int i = 0; i < 3; ++i) {
    expectNear(a[i], mat(m)[i], 1e-14);
  }
  Refs refs;
  refs.targetRefTime = 100.0;
  OrbitEnvironment::spacecraftAttitude(100.0, m);
  a = attitude(block, kT, refs);
  for (int i = 0; i < 3; ++i) {
    expectNear(a[i], mat(m)[i], 1e-14);
  }
}

TEST_F(BlockAttitudeTest, CaptureReplaysTheCapturedBlock) {
  Block captured = complete(Mode::TRACK);
  Block absolute = complete(Mode::CAPTURE);
  ASSERT_TRUE(absolute.setCaptureBlockDef(&captured, nullptr));
  const Mat at100 = attitude(captured, 100.0);
  for (double t : {0.0, kT}) {
    const Mat a = attitude(absolute, t);
    for (int i = 0; i < 3; ++i) {
      expectNear(a[i], at100[i], 1e-15);
    }
  }

  Block relative(module.registry());
  relative.setCapturePointing(100.0, nullptr, false);
  ASSERT_TRUE(relative.setCaptureBlockDef(&captured, nullptr));
  const Range range{5000.0, 6000.0};
  const struct {
    double t, capturedAt;
    Range range;
  } cases[] = {{5000.0, 100.0, range}, {5500.0, 600.0, range}, {6000.0, 1100.0, range}, {9000.0, 1100.0, range},
               {kT, kT, Range()}};
  for (const auto& c : cases) {
    const Mat a = attitude(relative, c.t, Refs(), c.range);
    const Mat expected = attitude(captured, c.capturedAt);
    for (int i = 0; i < 3; ++i) {
      expectNear(a[i], expected[i], 1e-15);
    }
  }

  Block empty(module.registry());
  empty.setCapturePointing(0.0, nullptr, true);
  double q[4];
  EXPECT_FALSE(empty.getAttitudeInert(kT, q, Refs(), Range()));
  EXPECT_TRUE(module.mentions("Missing reference block definition for capture pointing"));

  // A block assigned from a capture block captures whatever that one did: here itself.
  Block loop = complete(Mode::TRACK);
  Block capturer = complete(Mode::CAPTURE);
  ASSERT_TRUE(capturer.setCaptureBlockDef(&loop, nullptr));
  loop = capturer;
  module.clearMessages();
  EXPECT_FALSE(loop.getAttitudeInert(kT, q, Refs(), Range()));
  EXPECT_TRUE(module.mentions("Circular capture pointing")) << module.texts();
}

TEST_F(BlockAttitudeTest, OffsetsTurnTheNominalAttitudeInTheSpacecraftFrame) {
  Block nominal = complete(Mode::INERTIAL);
  const Mat r = attitude(nominal, kT);

  Block zero = complete(Mode::INERTIAL);
  zero.setOffsetXAxis(make.scAxis(1, 0, 0), false);
  zero.setFixedOffsetAngles(0.0, 0.0, 0.0);
  const Mat unchanged = attitude(zero, kT);
  for (int i = 0; i < 3; ++i) {
    expectNear(unchanged[i], r[i], 0.0);
  }

  // About a reference axis: X tilts the boresight towards it, Y towards Z x ref.
  const struct {
    double x, y, z;
    Vec boresight;
  } tilts[] = {{10.0, 0.0, 0.0, {std::sin(10 * kDegree), 0.0, std::cos(10 * kDegree)}},
               {0.0, 10.0, 45.0, {0.0, std::sin(10 * kDegree), std::cos(10 * kDegree)}},
               {20.0, -30.0, 0.0,
                {std::sin(20 * kDegree), std::cos(20 * kDegree) * std::sin(-30 * kDegree),
                 std::cos(20 * kDegree) * std::cos(-30 * kDegree)}}};
  for (const auto& tilt : tilts) {
    Block block = complete(Mode::INERTIAL);
    block.setOffsetRefAxis(make.scAxis(2, 0, 0), false);
    block.setFixedOffsetAngles(tilt.x, tilt.y, tilt.z);
    expectNear(attitude(block, kT) * Vec{0, 0, 1}, r * tilt.boresight, 1e-14);
  }

  // About separate axes: Z first, then X, then Y, each about its own axis.
  const Vec x = unit(Vec{1, 0.2, 0}), y = unit(Vec{0, 1, 0.3}), z = unit(Vec{0.1, 0, 1});
  Block axes = complete(Mode::INERTIAL);
  axes.setOffsetXAxis(make.scAxis(x[0], x[1], x[2]), false);
  axes.setOffsetYAxis(make.scAxis(y[0], y[1], y[2]), false);
  axes.setOffsetZAxis(make.scAxis(z[0], z[1], z[2]), false);
  axes.setFixedOffsetAngles(15.0, -25.0, 40.0);
  const Mat a = attitude(axes, kT);
  for (const Vec& v : {Vec{1, 0, 0}, Vec{0, 1, 0}, Vec{0, 0, 1}}) {
    expectNear(a * v, r * rotated(rotated(rotated(v, z, 40.0), x, 15.0), y, -25.0), 1e-14);
  }
  // An inertial offset axis acts as its spacecraft-frame image under the nominal attitude.
  const Vec inertialX = r * x;
  Block inertialAxis = complete(Mode::INERTIAL);
  inertialAxis.setOffsetXAxis(make.inertial(inertialX[0], inertialX[1], inertialX[2]), false);
  inertialAxis.setFixedOffsetAngles(15.0, 0.0, 0.0);
  const Mat b = attitude(inertialAxis, kT);
  expectNear(b * Vec{0, 0, 1}, r * rotated({0, 0, 1}, x, 15.0), 1e-13);
}

TEST_F(BlockAttitudeTest, RasterOffsetsFollowTheSubPointingsAtTheCompositeReference) {
  Block block = complete(Mode::INERTIAL);
  const Mat r = attitude(block, kT);
  block.setOffsetRefAxis(make.scAxis(1, 0, 0), false);
  ASSERT_TRUE(block.setRasterOffsetAngles(3000.0, 2, 1, -1.0, 2.0, {3.0}, {0.0}, {10.0}, 10.0, {100.0},
                                          sims::BlockDefinition::LineAxis_e::X_AXIS, false));
  Refs refs;
  refs.compositeRefTime = kT - 50.0;  // inside the first dwell: X -1, Y 2
  const Vec expected{std::sin(-1.0 * kDegree), std::cos(-1.0 * kDegree) * std::sin(2.0 * kDegree),
                     std::cos(-1.0 * kDegree) * std::cos(2.0 * kDegree)};
  expectNear(attitude(block, kT, refs) * Vec{0, 0, 1}, r * expected, 1e-14);
  double q[4];
  EXPECT_FALSE(block.getAttitudeInert(kT, q, Refs(), Range()));
  EXPECT_TRUE(module.mentions("No reference time defined for composite block\nBlockDefinition: Getting offset angles "
                              "for attitude generation"));
}

TEST_F(BlockAttitudeTest, DerivedPhaseAngleTurnsOnlyAboutTheOffsetBoresight) {
  Block offsetOnly = complete(Mode::TRACK);
  offsetOnly.setOffsetRefAxis(make.scAxis(1, 0, 0), false);
  offsetOnly.setFixedOffsetAngles(12.0, 5.0, 0.0);
  Block derived(offsetOnly);
  ASSERT_TRUE(derived.setDerPhaAngAlignAxis(make.scAxis(0, 1, 0), make.inertial(1, 0, 0), 0.0, false));
  const Mat a = attitude(offsetOnly, kT);
  const Mat b = attitude(derived, kT);
  const Vec boresight = a * Vec{0, 0, 1};
  expectNear(b * Vec{0, 0, 1}, boresight, 1e-14);
  expectPointing(b, {0, 0, 1}, boresight, {0, 1, 0}, {1, 0, 0});
}

TEST_F(BlockAttitudeTest, NoGeometryDependsOnWhereTheEnvironmentHasItsOrigin) {
  PointingModule moved;
  moved.orbit.shift[0] = -1.3e11;
  moved.orbit.shift[1] = 5.0e10;
  moved.orbit.shiftVelocity[0] = 1.1e4;
  moved.orbit.shiftVelocity[2] = -2.1e4;
  BlockBuilder movedMake(moved.registry());
  const Mode modes[] = {Mode::INERTIAL, Mode::TRACK,      Mode::GROUND_TRACK, Mode::LIMB,
                        Mode::VELOCITY, Mode::SPECULAR,   Mode::TERMINATOR,   Mode::ILLUM_POINT, Mode::GSEP};
  Refs refs;
  refs.targetRefTime = kT - 120.0;
  for (Mode mode : modes) {
    Block here = complete(mode);
    Block there(moved.registry());
    movedMake.complete(there, mode);
    double q[4], p[4];
    ASSERT_TRUE(here.getAttitudeInert(kT, q, refs, Range())) << static_cast<int>(mode) << module.texts();
    ASSERT_TRUE(there.getAttitudeInert(kT, p, refs, Range())) << static_cast<int>(mode) << moved.texts();
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(q[k], p[k], 1e-9) << static_cast<int>(mode) << " component " << k;
    }
  }
}

}  // namespace
