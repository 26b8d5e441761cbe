/*
 * Checks the unit vectors that direction definitions yield for coordinates, origin and target
 * pairs, rotations, cross products, projections, ground tracks and named references. Expected
 * values are worked out separately from the states and frame matrices of the test environment. The
 * tests separate constant directions, which can be asked for without a time, from dynamic ones,
 * which need one. Most definitions are not evaluated beforehand: getDirection resolves and
 * evaluates them on demand.
 */
#include "attitude/pointing/BlockHandler.h"
#include "attitude/pointing/DirectionDefinition.h"
#include "attitude/pointing/PositionDefinition.h"
#include "attitude/pointing/SurfaceDefinition.h"
#include "tests/attitude/PointingModule.h"
#include "tests/attitude/pointing/BlockBuilder.h"
#include "tests/attitude/pointing/TestVectors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace qent_test;
using sims::DirectionDefinition;
using sims::PositionDefinition;
using Type = DirectionDefinition::DirectionType_e;
using Frame = sims::EnvironmentIF::ReferenceFrame_e;

// Shared by the tests that sample a single moment.
constexpr double kDirectionTime = 5000.0;

class DirectionDefinitionTest : public ::testing::Test {
protected:
  DirectionDefinition coordinates(double x, double y, double z, int frame) {
    DirectionDefinition direction(module.registry());
    direction.setCoordinates(x, y, z, frame);
    return direction;
  }
  PositionDefinition object(int id) {
    PositionDefinition position(module.registry());
    position.setObject(id);
    return position;
  }
  DirectionDefinition between(int from, int to, bool derivative) {
    DirectionDefinition direction(module.registry());
    direction.setOriginTarget(object(from), object(to), derivative);
    return direction;
  }
  // The reference is not const because getDirection may resolve and evaluate the definition first.
  // The check is an EXPECT because the ASSERT macros cannot be used in a function that returns a
  // value; after a failure the test goes on with whatever out holds.
  Vec at(DirectionDefinition& direction, double t) {
    double out[3] = {0.0, 0.0, 0.0};
    EXPECT_TRUE(direction.getDirection(t, out)) << module.texts();
    return vec(out);
  }
  // Reads the environment directly and bypasses the definitions, so expected values do not depend
  // on the code under test.
  Vec state(int id, double t, bool velocity) {
    double p[3], v[3];
    module.orbit.getObjectPosition(t, id, p);
    module.orbit.getObjectVelocity(t, id, v);
    return velocity ? vec(v) : vec(p);
  }

  PointingModule module;
};

TEST_F(DirectionDefinitionTest, CoordinatesInConstantFramesAreComputedOnce) {
  DirectionDefinition diagonal = coordinates(1.0, 1.0, 0.0, OrbitEnvironment::EME2000);
  double out[3];
  // The overload without a time works for constant directions; the next test shows it refusing a
  // dynamic one.
  ASSERT_TRUE(diagonal.getDirection(out));
  const double h = std::sqrt(0.5);
  expectNear(vec(out), Vec{h, h, 0.0}, 1e-15);
  DirectionDefinition::CoordinatesType_e type;
  int frame = -1;
  double values[3];
  double latitude = 0.0, longitude = 0.0;
  // The getter gives back normalised values, not the ones passed in: 1, 1, 0 returns as about
  // 0.7071, 0.7071, 0.
  ASSERT_TRUE(diagonal.getCoordinates(type, frame, values, latitude, longitude));
  EXPECT_EQ(type, DirectionDefinition::CoordinatesType_e::CARTESIAN);
  expectNear(vec(values), Vec{h, h, 0.0}, 1e-15);

  DirectionDefinition spherical(module.registry());
  // The expected vector is cos(lat)cos(lon), cos(lat)sin(lon), sin(lat). For 180 and -30 degrees
  // that is -0.866, 0, -0.5. At latitude 90 the longitude of 37 has no effect.
  const struct {
    double longitude, latitude;
    Vec expected;
  } cases[] = {{90.0, 0.0, {0.0, 1.0, 0.0}}, {37.0, 90.0, {0.0, 0.0, 1.0}}, {180.0, -30.0, {-0.8660254037844, 0.0, -0.5}}};
  for (const auto& c : cases) {
    // The same object is reused, so new coordinates must replace the result computed for the
    // previous case.
    spherical.setCoordinates(c.longitude, c.latitude, OrbitEnvironment::EME2000);
    ASSERT_TRUE(spherical.getDirection(out));
    expectNear(vec(out), c.expected, 1e-12);
  }

  // A constant frame other than the inertial one turns the coordinates once.
  DirectionDefinition tilted = coordinates(0.0, 1.0, 0.0, OrbitEnvironment::TILTED);
  ASSERT_TRUE(tilted.getDirection(out));
  // The frame is turned by 30 degrees about x, which takes its y axis to 0, 0.866, 0.5 in the
  // inertial frame.
  expectNear(vec(out), Vec{0.0, std::cos(30.0 * kDegree), std::sin(30.0 * kDegree)}, 1e-15);
  EXPECT_FALSE(tilted.getIsDynamic());

  // A zero vector cannot be normalised; it is accepted and stays exactly zero instead of failing
  // or giving NaN.
  DirectionDefinition zero = coordinates(0.0, 0.0, 0.0, OrbitEnvironment::EME2000);
  ASSERT_TRUE(zero.getDirection(kDirectionTime, out));
  expectNear(vec(out), Vec{0.0, 0.0, 0.0}, 0.0);
}

TEST_F(DirectionDefinitionTest, CoordinatesInBodyFixedFramesTurnWithTheBody) {
  DirectionDefinition fixed = coordinates(1.0, 2.0, 2.0, OrbitEnvironment::MARS_FIXED);
  double out[3];
  // A frame that turns has no single answer, so the call without a time fails and says that the
  // definition is dynamic.
  EXPECT_FALSE(fixed.getDirection(out));
  EXPECT_TRUE(module.mentions("Cannot compute static direction vector\nDirectionDefinition: Direction definition is dynamic"));
  for (double t : {0.0, kDirectionTime, 50000.0}) {
    double m[3][3];
    OrbitEnvironment::marsFixed(t, m);
    // The vector 1, 2, 2 has length 3, hence the thirds. The matrix takes Mars-fixed components to
    // inertial ones.
    expectNear(at(fixed, t), mat(m) * Vec{1.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0}, 1e-14);
  }
  Frame frame = sims::EnvironmentIF::UNDEFINED;
  ASSERT_TRUE(fixed.getReferenceFrame(frame));
  // The frame reported is that of the resulting vector, not the Mars-fixed frame the coordinates
  // were given in.
  EXPECT_EQ(frame, sims::EnvironmentIF::INERTIAL);
  DirectionDefinition body = coordinates(1.0, 0.0, 0.0, OrbitEnvironment::SC);
  // No direction has been asked for yet, so this call has to settle the frame by itself.
  ASSERT_TRUE(body.getReferenceFrame(frame));
  EXPECT_EQ(frame, sims::EnvironmentIF::SPACECRAFT);
}

TEST_F(DirectionDefinitionTest, FrameNamesAreLookedUpAndUnknownNamesLeaveTheDirectionAlone) {
  DirectionDefinition direction = coordinates(0.0, 0.0, 1.0, OrbitEnvironment::SC);
  // The name is checked before anything is stored, so the earlier z axis in SC must still be there
  // below.
  EXPECT_FALSE(direction.setCoordinates(1.0, 0.0, 0.0, "J2000"));
  EXPECT_TRUE(module.mentions("Missing frame J2000 to set direction definition coordinates\n"
                              "DirectionDefinition: Frame J2000 is not part of the environment setup"));
  double out[3];
  ASSERT_TRUE(direction.getDirection(out));
  expectNear(vec(out), Vec{0.0, 0.0, 1.0}, 0.0);
  // Lower case finds TILTED. Two numbers mean longitude and latitude, so 90 and 0 give the y axis
  // of that frame.
  ASSERT_TRUE(direction.setCoordinates(90.0, 0.0, "tilted"));
  ASSERT_TRUE(direction.getDirection(out));
  expectNear(vec(out), Vec{0.0, std::cos(30.0 * kDegree), std::sin(30.0 * kDegree)}, 1e-15);
}

TEST_F(DirectionDefinitionTest, OriginTargetDirectionsFollowPositionsOrVelocities) {
  DirectionDefinition toSun = between(OrbitEnvironment::QENTSAT, OrbitEnvironment::SUN, false);
  // Target minus origin, then normalised: the vector points from the origin towards the target.
  expectNear(at(toSun, kDirectionTime), unit(state(OrbitEnvironment::SUN, kDirectionTime, false) - state(OrbitEnvironment::QENTSAT, kDirectionTime, false)),
             1e-15);
  DirectionDefinition relative = between(OrbitEnvironment::MARS, OrbitEnvironment::QENTSAT, true);
  // With the derivative flag, velocities replace positions; the order of subtraction stays the
  // same.
  expectNear(at(relative, kDirectionTime),
             unit(state(OrbitEnvironment::QENTSAT, kDirectionTime, true) - state(OrbitEnvironment::MARS, kDirectionTime, true)), 1e-15);

  // Identical objects would give a zero difference with no direction, so evaluation rejects them.
  DirectionDefinition same = between(OrbitEnvironment::MARS, OrbitEnvironment::MARS, false);
  EXPECT_FALSE(same.resolve_and_evaluate());
  EXPECT_TRUE(module.mentions("Origin and target objects are the same"));

  const double a[3] = {1.0e6, 0.0, 0.0};
  const double b[3] = {0.0, 1.0e6, 0.0};
  PositionDefinition first(module.registry());
  PositionDefinition second(module.registry());
  first.setLandmark(OrbitEnvironment::MARS, OrbitEnvironment::MARS_FIXED, a);
  second.setLandmark(OrbitEnvironment::MARS, OrbitEnvironment::MARS_FIXED, b);
  DirectionDefinition across(module.registry());
  across.setOriginTarget(first, second, false);
  double m[3][3];
  OrbitEnvironment::marsFixed(kDirectionTime, m);
  // Both landmarks hang on Mars, so its position cancels out. Their difference of -1.0e6, 1.0e6, 0
  // becomes about -0.7071, 0.7071, 0 before the turn to inertial axes.
  expectNear(at(across, kDirectionTime), mat(m) * unit(Vec{-1.0, 1.0, 0.0}), 1e-14);

  module.clearMessages();
  DirectionDefinition landmarkVelocity(module.registry());
  // Derivatives need positions of type OBJECT at both ends. The origin meets that here, but the
  // target is a landmark.
  landmarkVelocity.setOriginTarget(object(OrbitEnvironment::QENTSAT), second, true);
  EXPECT_FALSE(landmarkVelocity.resolve_and_evaluate());
  EXPECT_TRUE(module.mentions("Cannot evaluate derivative direction definition\n"
                              "DirectionDefinition: Target position is not of type OBJECT"));
}

TEST_F(DirectionDefinitionTest, ConstantCompositesBecomeCoordinatesAndEvaluateAgain) {
  const DirectionDefinition x = coordinates(1.0, 0.0, 0.0, OrbitEnvironment::EME2000);
  const DirectionDefinition z = coordinates(0.0, 0.0, 1.0, OrbitEnvironment::EME2000);
  DirectionDefinition turned(module.registry());
  // Turning x about z by a positive angle moves it towards y, which gives cos 30, sin 30, 0.
  turned.setRotatedDirVec(x, z, 30.0);
  double out[3];
  ASSERT_TRUE(turned.getDirection(out));
  expectNear(vec(out), Vec{std::cos(30.0 * kDegree), std::sin(30.0 * kDegree), 0.0}, 1e-15);
  Type type = Type::UNDEFINED;
  ASSERT_TRUE(turned.getDirectionType(type));
  // Evaluation folds a constant composite into plain coordinates. The current type changes, while
  // getDefinitionType still tells what was defined.
  EXPECT_EQ(type, Type::COORDINATES);
  EXPECT_EQ(turned.getDefinitionType(), Type::ROTATED_DIR_VEC);
  DirectionDefinition axis(module.registry());
  DirectionDefinition about(module.registry());
  double angle = 0.0;
  // The getter goes by the current type, so after folding it refuses, although the definition was
  // a rotation.
  EXPECT_FALSE(turned.getRotatedDirVec(axis, about, angle));
  EXPECT_TRUE(module.mentions("Cannot get rotated direction vector parameters\n"
                              "DirectionDefinition: Direction type incompatible with request"));
  // Evaluated again, it starts from the composite it was given.
  turned.resetIsResolved();
  ASSERT_TRUE(turned.getDirection(out)) << module.texts();
  expectNear(vec(out), Vec{std::cos(30.0 * kDegree), std::sin(30.0 * kDegree), 0.0}, 1e-15);

  DirectionDefinition parallel(module.registry());
  // Parallel vectors have a zero cross product. As with zero coordinates, this is a valid result
  // and not an error.
  parallel.setCrossDirVec(x, x);
  ASSERT_TRUE(parallel.getDirection(kDirectionTime, out));
  expectNear(vec(out), Vec{0.0, 0.0, 0.0}, 0.0);
  DirectionDefinition flattened(module.registry());
  // Projecting z onto the plane normal to z leaves z - (z·z)z, which is zero.
  flattened.setProjVecToPlaneDirVec(z, z);
  ASSERT_TRUE(flattened.getDirection(out));
  expectNear(vec(out), Vec{0.0, 0.0, 0.0}, 1e-16);

  module.clearMessages();
  DirectionDefinition mixed(module.registry());
  // One part is in the spacecraft frame and the other in the inertial one. Without an attitude the
  // two cannot be combined, so evaluation fails.
  mixed.setCrossDirVec(coordinates(1.0, 0.0, 0.0, OrbitEnvironment::SC), z);
  EXPECT_FALSE(mixed.resolve_and_evaluate());
  EXPECT_TRUE(module.mentions("Incompatible reference frames for direction vectors\n"
                              "DirectionDefinition: In definition of cross product direction vector"));
}

TEST_F(DirectionDefinitionTest, DynamicCompositesWalkTheirPartsAtEachTime) {
  DirectionDefinition toSun = between(OrbitEnvironment::QENTSAT, OrbitEnvironment::SUN, false);
  DirectionDefinition toMars = between(OrbitEnvironment::QENTSAT, OrbitEnvironment::MARS, false);
  const DirectionDefinition z = coordinates(0.0, 0.0, 1.0, OrbitEnvironment::EME2000);
  DirectionDefinition normal(module.registry());
  // The order sets the sign: Mars first and Sun second, matching cross(m, s) in the loop.
  normal.setCrossDirVec(toMars, toSun);
  DirectionDefinition projected(module.registry());
  projected.setProjVecToPlaneDirVec(toSun, normal);
  DirectionDefinition turned(module.registry());
  // A constant vector turned about a moving axis makes the whole composite dynamic, as the check
  // after the loop confirms.
  turned.setRotatedDirVec(z, toMars, -40.0);
  for (double t : {0.0, kDirectionTime, 40000.0}) {
    const Vec sc = state(OrbitEnvironment::QENTSAT, t, false);
    const Vec s = unit(state(OrbitEnvironment::SUN, t, false) - sc);
    const Vec m = unit(state(OrbitEnvironment::MARS, t, false) - sc);
    const Vec n = unit(cross(m, s));
    expectNear(at(normal, t), n, 1e-14);
    expectNear(at(projected, t), unit(s - dot(s, n) * n), 1e-14);
    expectNear(at(turned, t), rotated(Vec{0.0, 0.0, 1.0}, m, -40.0), 1e-14);
  }
  EXPECT_TRUE(turned.getIsDynamic());

  DirectionDefinition other(module.registry());
  other.setProjVecToPlaneDirVec(toSun, z);
  // Preset to the opposite of the expected answer, so checkIfEqual must write it. The return value
  // tells whether the comparison could be made, not its outcome.
  bool equal = true;
  ASSERT_TRUE(projected.checkIfEqual(other, equal));
  EXPECT_FALSE(equal);
  DirectionDefinition copy(projected);
  ASSERT_TRUE(projected.checkIfEqual(copy, equal));
  EXPECT_TRUE(equal);
}

TEST_F(DirectionDefinitionTest, GroundTrackIsTheVelocityOverTheRotatingSurface) {
  double rate[3];
  OrbitEnvironment::spin(rate);
  // The spin comes in degrees, while the cross product with a position needs radians.
  const Vec omega = kDegree * vec(rate);
  const Vec r = state(OrbitEnvironment::QENTSAT, kDirectionTime, false) - state(OrbitEnvironment::MARS, kDirectionTime, false);
  const Vec v = state(OrbitEnvironment::QENTSAT, kDirectionTime, true) - state(OrbitEnvironment::MARS, kDirectionTime, true);
  // The surface turns along at omega × r, so taking that from the relative velocity leaves the
  // motion over the ground.
  const Vec expected = unit(v - cross(omega, r));

  // The same over a planet that is not at the environment's origin.
  PointingModule moved;
  // Shifts the environment's positions and velocity. States relative to Mars stay the same, so the
  // direction expected is the same too.
  moved.orbit.shift[0] = 2.0e11;
  moved.orbit.shift[2] = -4.0e10;
  moved.orbit.shiftVelocity[1] = 2.4e4;
  for (PointingModule* on : {&module, &moved}) {
    const BlockBuilder make(on->registry());
    DirectionDefinition track(on->registry());
    track.setGTrackDirVec(make.object(OrbitEnvironment::QENTSAT), make.marsSphere(3.4e6));
    double out[3];
    ASSERT_TRUE(track.getDirection(kDirectionTime, out)) << on->texts();
    // Near 2.0e11 neighbouring doubles are about 3e-5 apart, so relative positions lose digits in
    // the shifted case; the tolerance leaves room for that.
    expectNear(vec(out), expected, 1e-12);
  }
}

TEST_F(DirectionDefinitionTest, NamedDirectionsResolveThroughTheStore) {
  auto* named = new DirectionDefinition(coordinates(0.0, 1.0, 0.0, OrbitEnvironment::SC));
  // The name is set before the item is added, and the store finds it without regard to case, as
  // the PLUSY lookup shows.
  named->setCurrentName("PlusY");
  module.blocks->addItem(*named);
  DirectionDefinition user(module.registry());
  user.setReferenceName("PLUSY");
  double out[3];
  ASSERT_TRUE(user.getDirection(kDirectionTime, out));
  expectNear(vec(out), Vec{0.0, 1.0, 0.0}, 0.0);
  DirectionDefinition missing(module.registry());
  missing.setReferenceName("MinusY");
  // Setting an unknown reference name goes through; the failure shows up when the direction is
  // asked for.
  EXPECT_FALSE(missing.getDirection(kDirectionTime, out));
  EXPECT_TRUE(module.mentions("Cannot resolve direction definition MinusY\n"
                              "DirectionDefinition: DirectionDefinition::getDirection ->  Cannot resolve reference"));
}

}  // namespace
