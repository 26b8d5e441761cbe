/*
 * Tests the geometry of an ellipsoid surface: landmarks, limb, terminator, specular and
 * sub-spacecraft points, ray hits, local time and lookup by name. The fixture builds ellipsoids
 * centred on Mars and reads body positions and the body-fixed rotation, so that expected values
 * can be formed as offsets from the centre. Many results are judged by properties they must have,
 * such as lying on the surface, being tangent or obeying the mirror law. Locations and results are
 * inertial vectors, and a surface needs origin, frame and semi-axes before it can be evaluated.
 */
#include "attitude/pointing/BlockHandler.h"
#include "attitude/pointing/PositionDefinition.h"
#include "attitude/pointing/SurfaceDefinition.h"
#include "tests/attitude/PointingModule.h"
#include "tests/attitude/pointing/TestVectors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace qent_test;
using sims::PositionDefinition;
using sims::SurfaceDefinition;
using HeightType = SurfaceDefinition::LimbHeightType_e;

constexpr double kRadius = 3.0e6;
// A query and its expected values must use this same time: centre and rotation are functions of
// time, and mixing instants would compare two different geometries.
constexpr double kT = 1234.0;

class SurfaceDefinitionTest : public ::testing::Test {
protected:
  // Sets the three parts an evaluation requires and leaves the ellipsoid attitude at its default,
  // the identity. The semi-axes a, b and c then lie along X, Y and Z of the chosen frame.
  SurfaceDefinition ellipsoid(double a, double b, double c, int frame = OrbitEnvironment::MARS_FIXED) {
    SurfaceDefinition surface(module.registry());
    PositionDefinition centre(module.registry());
    centre.setObject(OrbitEnvironment::MARS);
    surface.setOrigin(centre);
    surface.setFrame(frame);
    const double axes[3] = {a, b, c};
    surface.setSemiAxis(axes);
    return surface;
  }
  SurfaceDefinition sphere() { return ellipsoid(kRadius, kRadius, kRadius); }
  Vec marsAt(double t) {
    double p[3];
    module.orbit.getObjectPosition(t, OrbitEnvironment::MARS, p);
    return vec(p);
  }
  Vec objectAt(int id, double t) {
    double p[3];
    module.orbit.getObjectPosition(t, id, p);
    return vec(p);
  }
  // Takes body-fixed components to inertial ones. The tests transpose it to go the other way,
  // which for a rotation is the inverse.
  Mat fixedAt(double t) {
    double m[3][3];
    OrbitEnvironment::marsFixed(t, m);
    return mat(m);
  }

  PointingModule module;
};

TEST_F(SurfaceDefinitionTest, EvaluationChecksOriginFrameAndSemiAxes) {
  const double axes[3] = {1.0, 2.0, 3.0};
  // Origin, frame and semi-axes are left out or spoiled one at a time with the other two valid, so
  // a message can be tied to a single cause.
  SurfaceDefinition noOrigin(module.registry());
  noOrigin.setFrame(OrbitEnvironment::MARS_FIXED);
  noOrigin.setSemiAxis(axes);
  EXPECT_FALSE(noOrigin.resolve_and_evaluate());
  EXPECT_TRUE(module.mentions("Surface origin position has not been defined"));

  SurfaceDefinition noFrame = sphere();
  noFrame.setFrame(-1);
  EXPECT_TRUE(module.mentions("Invalid environment frame"));  // reported by setFrame, id kept
  EXPECT_FALSE(noFrame.resolve_and_evaluate());
  EXPECT_TRUE(module.mentions("Surface reference frame is not valid"));

  SurfaceDefinition noAxes(module.registry());
  PositionDefinition centre(module.registry());
  centre.setObject(OrbitEnvironment::MARS);
  noAxes.setOrigin(centre);
  noAxes.setFrame(OrbitEnvironment::MARS_FIXED);
  EXPECT_FALSE(noAxes.resolve_and_evaluate());
  EXPECT_TRUE(module.mentions("Semi-axis has not been defined"));

  SurfaceDefinition plain = sphere();
  double attitude[3][3];
  ASSERT_TRUE(plain.getEllipsoidAttitude(attitude));
  EXPECT_EQ(attitude[0][0], 1.0);
  EXPECT_EQ(attitude[1][1], 1.0);
  EXPECT_EQ(attitude[0][1], 0.0);

  SurfaceDefinition named = sphere();
  // The name is not part of the shape, so surfaces that differ in nothing else compare equal.
  named.setCurrentName("Other name");
  bool equal = false;
  ASSERT_TRUE(named.checkIfEqual(plain, equal));
  EXPECT_TRUE(equal);
  // A quarter turn about Z leaves a sphere's shape as it was, yet the surfaces must now differ:
  // the comparison looks at the stored attitude, not at the resulting geometry.
  const double turned[3][3] = {{0.0, -1.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 0.0, 1.0}};
  named.setEllipsoidAttitude(turned);
  ASSERT_TRUE(named.checkIfEqual(plain, equal));
  EXPECT_FALSE(equal);
}

TEST_F(SurfaceDefinitionTest, LandmarksLieOnTheEllipsoidAndRiseAlongItsNormal) {
  const double a = 3.4e6, b = 3.3e6, c = 3.2e6;
  SurfaceDefinition surface = ellipsoid(a, b, c);
  const double z20 = 20.0 * kDegree;
  const double turned[3][3] = {{std::cos(z20), -std::sin(z20), 0.0}, {std::sin(z20), std::cos(z20), 0.0}, {0, 0, 1}};
  surface.setEllipsoidAttitude(turned);
  const Mat toAxes = transpose(fixedAt(kT));  // inertial -> frame
  const Mat e = mat(turned);
  // For the triaxial body the loop does not pin down where an angle pair lands. It checks that the
  // point is on the surface and which way altitude moves it.
  for (double longitude : {-150.0, -30.0, 0.0, 75.0, 160.0}) {
    for (double latitude : {-60.0, 0.0, 35.0}) {
      double ground[3];
      double raised[3];
      ASSERT_TRUE(surface.getLandmarkPoint(kT, longitude, latitude, 0.0, ground));
      ASSERT_TRUE(surface.getLandmarkPoint(kT, longitude, latitude, 2500.0, raised));
      // Subtract the centre, turn inertial components into the frame, then into the ellipsoid's
      // own axes. The order matters, and the equation below holds in its simple form in those last
      // axes.
      const Vec q = transpose(e) * (toAxes * (vec(ground) - marsAt(kT)));
      EXPECT_NEAR(q[0] * q[0] / (a * a) + q[1] * q[1] / (b * b) + q[2] * q[2] / (c * c), 1.0, 1e-12);
      // The gradient of the ellipsoid equation gives the outward normal. With unequal semi-axes it
      // differs from the radius away from the principal axes, so raising the point radially would
      // fail here.
      const Vec normal = unit(Vec{q[0] / (a * a), q[1] / (b * b), q[2] / (c * c)});
      const Vec rise = transpose(e) * (toAxes * (vec(raised) - vec(ground)));
      expectNear(rise, 2500.0 * normal, 1e-6, "altitude offset");
    }
  }
  // On a sphere the landmark is exactly along its longitude and latitude.
  SurfaceDefinition round = sphere();
  double point[3];
  ASSERT_TRUE(round.getLandmarkPoint(kT, 90.0, 0.0, 0.0, point));
  expectNear(toAxes * (vec(point) - marsAt(kT)), Vec{0.0, kRadius, 0.0}, 1e-6);
}

TEST_F(SurfaceDefinitionTest, LimbPointsAreTangentSeenFromTheLocationOnTheDirectionsSide) {
  SurfaceDefinition surface = sphere();
  const Vec centre = marsAt(kT);
  // The offset is sqrt(84) * 1e6, about 9.165e6 long and well outside the radius of 3.0e6, so
  // tangent lines exist.
  const Vec location = centre + Vec{2.0e6, -8.0e6, 4.0e6};
  const Vec direction{0.3, 1.0, -0.2};
  double limb[3];
  ASSERT_TRUE(surface.getLimbPoint(kT, location.data(), direction.data(), 0.0, HeightType::LIMB_HEIGHT_DISTANCE, limb));
  const Vec l = vec(limb);
  EXPECT_NEAR(norm(l - centre), kRadius, 1e-6);
  EXPECT_NEAR(dot(unit(l - centre), unit(l - location)), 0.0, 1e-12);                    // tangent
  EXPECT_NEAR(dot(unit(l - centre), unit(cross(location - centre, direction))), 0.0, 1e-12);  // in the plane
  // The plane holds two tangent points, one on either side of the radial line. Removing the radial
  // part of the direction leaves the sideways part that decides between them.
  const Vec radial = unit(location - centre);
  EXPECT_GT(dot(l - centre, direction - dot(direction, radial) * radial), 0.0);          // direction's side

  double raised[3];
  ASSERT_TRUE(surface.getLimbPoint(kT, location.data(), direction.data(), 5000.0, HeightType::LIMB_HEIGHT_DISTANCE,
                                   raised));
  expectNear(vec(raised), l + 5000.0 * unit(l - centre), 1e-6);
  // An angular height becomes a length at the limb's distance. That distance is sqrt(84e12 - 9e12)
  // = 8.66e6, and times sin(0.5 degrees) it lifts the point by about 7.56e4.
  ASSERT_TRUE(
      surface.getLimbPoint(kT, location.data(), direction.data(), 0.5, HeightType::LIMB_HEIGHT_ANGLE, raised));
  expectNear(vec(raised), l + (norm(l - location) * std::sin(0.5 * kDegree)) * unit(l - centre), 1e-6);

  // A zero height never looks at the type; a non-zero one needs a known type.
  const auto unknown = static_cast<HeightType>(7);
  EXPECT_TRUE(surface.getLimbPoint(kT, location.data(), direction.data(), 0.0, unknown, raised));
  EXPECT_FALSE(surface.getLimbPoint(kT, location.data(), direction.data(), 1.0, unknown, raised));
  EXPECT_TRUE(module.mentions("In the computation of the limb tangential point"));

  // Along the radial line there is no plane: the point lies inside, at R / D.
  const Vec alongRadial = location - centre;
  ASSERT_TRUE(surface.getLimbPoint(kT, location.data(), alongRadial.data(), 0.0, HeightType::LIMB_HEIGHT_DISTANCE,
                                   limb));
  // With D = 9.165e6 the point is 9.0e12 / 9.165e6, about 0.98e6, from the centre. That is the
  // middle of the circle formed by the tangent points.
  expectNear(vec(limb) - centre, (kRadius * kRadius / norm(alongRadial)) * unit(alongRadial), 1e-6);

  module.clearMessages();
  // At 1.0e6 from the centre the location is below the radius of 3.0e6. No line from inside
  // touches the sphere, so the call has to fail.
  const Vec inside = centre + Vec{1.0e6, 0.0, 0.0};
  EXPECT_FALSE(
      surface.getLimbPoint(kT, inside.data(), direction.data(), 0.0, HeightType::LIMB_HEIGHT_DISTANCE, limb));
  EXPECT_TRUE(module.mentions("Location position inside surface"));
}

TEST_F(SurfaceDefinitionTest, TriaxialLimbIsTangentInScaledSpace) {
  const double a = 3.5e6, b = 3.0e6, c = 2.6e6;
  SurfaceDefinition surface = ellipsoid(a, b, c, OrbitEnvironment::TILTED);
  const double tilt = 30.0 * kDegree;
  // A rotation of 30 degrees about X, written out by hand. It takes frame components to inertial
  // ones, so the transpose is applied to inertial vectors below.
  const Mat frame = {Vec{1, 0, 0}, Vec{0, std::cos(tilt), -std::sin(tilt)}, Vec{0, std::sin(tilt), std::cos(tilt)}};
  const Vec centre = marsAt(kT);
  const Vec location = centre + Vec{-9.0e6, 2.0e6, 1.0e6};
  const Vec direction{0.1, 0.2, 1.0};
  double limb[3];
  ASSERT_TRUE(surface.getLimbPoint(kT, location.data(), direction.data(), 0.0, HeightType::LIMB_HEIGHT_DISTANCE, limb));
  // Dividing by the semi-axes turns the ellipsoid into the unit sphere. Linear scaling keeps a
  // tangent line tangent, so the right angle between radius and line of sight, which need not hold
  // on the ellipsoid itself, can be tested here.
  auto scaledAxes = [&](const Vec& v) {
    const Vec inAxes = transpose(frame) * v;
    return Vec{inAxes[0] / a, inAxes[1] / b, inAxes[2] / c};
  };
  const Vec p = scaledAxes(vec(limb) - centre);
  const Vec s = scaledAxes(location - centre);
  EXPECT_NEAR(norm(p), 1.0, 1e-12);
  EXPECT_NEAR(dot(p, s - p), 0.0, 1e-9);
}

TEST_F(SurfaceDefinitionTest, TerminatorIsTheLimbSeenFromTheSunOnTheLocationsSide) {
  SurfaceDefinition surface = sphere();
  const Vec centre = marsAt(kT);
  const Vec sun = objectAt(OrbitEnvironment::SUN, kT);
  // The first offset is 1.0e6, below the surface, where getLimbPoint refuses a location. Here the
  // Sun is the viewpoint and the location serves to choose the side.
  for (const Vec& offset : {Vec{1.0e6, 0.0, 0.0}, Vec{-5.0e6, 3.0e6, 7.0e6}}) {  // inside the body is fine
    const Vec location = centre + offset;
    double point[3];
    ASSERT_TRUE(surface.getTerminatorPoint(kT, location.data(), point));
    const Vec t = vec(point);
    EXPECT_NEAR(norm(t - centre), kRadius, 1e-6);
    EXPECT_NEAR(dot(unit(t - centre), unit(t - sun)), 0.0, 1e-9);
    EXPECT_NEAR(dot(unit(t - centre), unit(cross(sun - centre, offset))), 0.0, 1e-9);
    const Vec sunward = unit(sun - centre);
    EXPECT_GT(dot(t - centre, offset - dot(offset, sunward) * sunward), 0.0);
  }
}

TEST_F(SurfaceDefinitionTest, SpecularPointReflectsTowardsTheEarth) {
  SurfaceDefinition surface = sphere();
  const Vec centre = marsAt(kT);
  const Vec earth = objectAt(OrbitEnvironment::EARTH, kT);
  const Vec toEarth = unit(earth - centre);
  const Vec side = unit(cross(toEarth, Vec{0.0, 0.0, 1.0}));
  // side is at right angles to the Earth direction, so the location lies atan(1.5), about 56
  // degrees, off that direction and two radii from the centre.
  const Vec location = centre + 2.0 * kRadius * unit(toEarth + 1.5 * side);
  double point[3];
  ASSERT_TRUE(surface.getSpecularPoint(kT, location.data(), point));
  const Vec p = vec(point);
  const Vec normal = unit(p - centre);
  EXPECT_NEAR(norm(p - centre), kRadius, 1e-6);
  // Mirror law: both rays make the same angle with the normal. Equal angles alone do not make a
  // reflection, so the next check adds that the rays and the normal share a plane.
  EXPECT_NEAR(angleDeg(location - p, normal), angleDeg(earth - p, normal), 0.1);
  EXPECT_NEAR(dot(normal, unit(cross(location - p, earth - p))), 0.0, 1e-6);

  module.clearMessages();
  // Directly behind the body as seen from the Earth: the line between the two runs through the
  // centre.
  const Vec hidden = centre - 2.0 * kRadius * toEarth;
  EXPECT_FALSE(surface.getSpecularPoint(kT, hidden.data(), point));
  EXPECT_TRUE(module.mentions("No reflection point due to target occulted by surface\nSurfaceDefinition: In the "
                              "computation of the specular point"))
      << module.texts();
}

TEST_F(SurfaceDefinitionTest, SpecularSearchFromTheSurfaceItselfEnds) {
  // On the surface the search's two bounds close in on the location without
  // ever meeting the angle condition; it must still come back.
  SurfaceDefinition surface = ellipsoid(kRadius, kRadius, kRadius, OrbitEnvironment::EME2000);
  // With Mars at the origin, the locations below can be used as inertial vectors without adding a
  // centre.
  ASSERT_EQ(norm(marsAt(kT)), 0.0);
  const Vec earth = objectAt(OrbitEnvironment::EARTH, kT);
  // This location is atan(0.8), about 39 degrees, from the Earth direction, so it takes the first
  // branch below.
  const Vec onSurface = kRadius * unit(earth + 0.8 * norm(earth) * unit(cross(earth, Vec{0.0, 0.0, 1.0})));
  const Vec exact{kRadius, 0.0, 0.0};
  double point[3];
  for (const Vec& location : {exact, onSurface}) {
    // Within 90 degrees the Earth stands above the local horizon and a point exists; beyond that
    // the body is in the way and the call fails.
    if (angleDeg(location, earth) < 90.0) {
      ASSERT_TRUE(surface.getSpecularPoint(kT, location.data(), point));
      EXPECT_NEAR(norm(vec(point)), kRadius, 1e-3);
    } else {
      EXPECT_FALSE(surface.getSpecularPoint(kT, location.data(), point));
    }
  }
}

TEST_F(SurfaceDefinitionTest, SubPointNormalAndLocalTime) {
  SurfaceDefinition surface = sphere();
  const Vec centre = marsAt(kT);
  const Vec location = centre + Vec{4.0e6, -1.0e6, 2.5e6};
  double point[3];
  double normal[3];
  ASSERT_TRUE(surface.getSubSCPoint(kT, location.data(), point, normal));
  expectNear(vec(point), centre + kRadius * unit(location - centre), 1e-6);
  expectNear(vec(normal), unit(location - centre), 1e-12);

  // Local time from the body-fixed longitudes of the location and the Sun.
  const Mat toFrame = transpose(fixedAt(kT));
  const Vec sunInFrame = toFrame * (objectAt(OrbitEnvironment::SUN, kT) - centre);
  const double sunLongitude = std::atan2(sunInFrame[1], sunInFrame[0]) / kDegree;
  // Local time is 12 hours at the Sun's longitude and gains one hour per 15 degrees: an offset of
  // 90 gives 12 + 6 = 18, and -135 gives 12 - 9 = 3.
  const struct {
    double offset;
    double hours;
  } cases[] = {{0.0, 12.0}, {90.0, 18.0}, {-90.0, 6.0}, {-135.0, 3.0}, {150.0, 22.0}};
  for (const auto& c : cases) {
    const double longitude = (sunLongitude + c.offset) * kDegree;
    const Vec here = centre + fixedAt(kT) * Vec{5.0e6 * std::cos(longitude), 5.0e6 * std::sin(longitude), 1.0e6};
    double hours = -1.0;
    ASSERT_TRUE(surface.getSubSCLocalTime(kT, here.data(), hours));
    EXPECT_NEAR(hours, c.hours, 1e-9) << c.offset;
    bool found = false;
    // Looking at the centre, the ray meets the surface at the location's own longitude, so both
    // ways of asking must give the same hour.
    const Vec down = centre - here;
    ASSERT_TRUE(surface.getTargetLocalTime(kT, here.data(), down.data(), found, hours));
    ASSERT_TRUE(found);
    EXPECT_NEAR(hours, c.hours, 1e-9) << c.offset;
  }
}

TEST_F(SurfaceDefinitionTest, RayIntersectionFindsTheNearSideOrTheExit) {
  SurfaceDefinition surface = sphere();
  const Vec centre = marsAt(kT);
  const Vec location = centre + Vec{0.0, 0.0, 9.0e6};
  // This ray passes the centre at about 1.0e6, less than the radius, so it crosses the sphere
  // twice: first at positive Z, then at negative Z.
  const Vec slanted{0.1, 0.05, -1.0};
  double point[3] = {7.0, 7.0, 7.0};
  double normal[3];
  bool found = false;
  ASSERT_TRUE(surface.getTargetPoint(kT, location.data(), slanted.data(), found, point, normal));
  ASSERT_TRUE(found);
  const Vec p = vec(point);
  EXPECT_NEAR(norm(p - centre), kRadius, 1e-6);
  EXPECT_NEAR(angleDeg(p - location, slanted), 0.0, 1e-6);
  EXPECT_GT(p[2] - centre[2], 0.0);  // the near side
  expectNear(vec(normal), unit(p - centre), 1e-9);

  const Vec inside = centre + Vec{1.0e6, 0.0, 0.0};
  // From inside, one crossing lies ahead, at the radius along X. The call below also leaves out
  // the normal, which is optional.
  const Vec outward{1.0, 0.0, 0.0};
  ASSERT_TRUE(surface.getTargetPoint(kT, inside.data(), outward.data(), found, point));
  ASSERT_TRUE(found);
  expectNear(vec(point), centre + Vec{kRadius, 0.0, 0.0}, 1e-6);

  const double untouched[3] = {7.0, 7.0, 7.0};
  // A miss is not an error: the call returns true, found becomes false and the point keeps the 7.0
  // placed here.
  std::copy(untouched, untouched + 3, point);
  const Vec away{0.0, 0.0, 1.0};
  ASSERT_TRUE(surface.getTargetPoint(kT, location.data(), away.data(), found, point));
  EXPECT_FALSE(found);
  EXPECT_EQ(point[0], 7.0);
}

TEST_F(SurfaceDefinitionTest, NamedSurfacesAreCopiedOnceOnFirstUse) {
  auto* stored = new SurfaceDefinition(sphere());
  stored->setCurrentName("MarsSphere");
  module.blocks->addItem(*stored);
  SurfaceDefinition user(module.registry());
  user.setReferenceName("marssphere");
  double axes[3];
  // This first use looks up the stored surface and copies it. The change to 4.0e6 has to come
  // after it; made earlier, it would be part of the copy.
  ASSERT_TRUE(user.getSemiAxis(axes));
  EXPECT_EQ(axes[0], kRadius);
  const double bigger[3] = {4.0e6, 4.0e6, 4.0e6};
  stored->setSemiAxis(bigger);
  ASSERT_TRUE(user.getSemiAxis(axes));
  EXPECT_EQ(axes[0], kRadius);

  SurfaceDefinition lost(module.registry());
  lost.setReferenceName("Phobos");
  EXPECT_FALSE(lost.getSemiAxis(axes));
  EXPECT_TRUE(module.mentions("Cannot resolve surface definition Phobos"));
}

}  // namespace
