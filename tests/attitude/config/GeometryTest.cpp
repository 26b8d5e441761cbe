/*
 * Checks rotations, frames, quaternions and simple solid geometry against values worked out by
 * hand or built a second way. Frame matrices are compared column by column, since each column is
 * one axis of the frame, and quaternions hold their scalar part last. Degenerate input, such as a
 * zero axis, parallel vectors or a polygon without corners, has a defined result that the tests
 * fix too.
 */
#include "attitude/config/MathUtils.h"

#include <gtest/gtest.h>

#include <cmath>

using sims::MathUtils;

namespace {

// An absolute tolerance: it absorbs residues such as cos(90 degrees), about 6e-17, where a
// hand-worked value is 0.
constexpr double kTolerance = 1e-12;

// The list sets how many components are compared, so it serves vectors and quaternions alike;
// actual must hold at least that many. The message is built after i has moved on, hence i - 1.
void expectVector(const double* actual, std::initializer_list<double> expected) {
  int i = 0;
  for (double value : expected) EXPECT_NEAR(actual[i++], value, kTolerance) << "component " << i - 1;
}

// Elements are stored as m[row][column], so column j is gathered over the rows before it is
// compared with axis j.
void expectColumns(const double m[3][3], std::initializer_list<double> x, std::initializer_list<double> y,
                   std::initializer_list<double> z) {
  double column[3];
  int j = 0;
  for (const auto& expected : {x, y, z}) {
    for (int i = 0; i < 3; ++i) column[i] = m[i][j];
    expectVector(column, expected);
    ++j;
  }
}

}  // namespace

TEST(Geometry, RotationsOfVectors) {
  const double x[3] = {1, 0, 0};
  double out[3];
  // The axis need not have unit length: {0, 0, 5} must turn x into y just as {0, 0, 1} does.
  const double axes[][3] = {{0, 0, 1}, {0, 0, 5}};
  for (const auto& axis : axes) {
    MathUtils::rotateVector(x, axis, 90, out);
    expectVector(out, {0, 1, 0});
  }
  // Without an axis, only the cosine term of the rotation formula is left, so x comes back scaled
  // by cos(90 degrees), practically zero, and not unchanged.
  const double noAxis[3] = {0, 0, 0};
  MathUtils::rotateVector(x, noAxis, 90, out);
  expectVector(out, {std::cos(M_PI / 2), 0, 0});
  MathUtils::rotateVectorRad(x, axes[0], M_PI, out);
  expectVector(out, {-1, 0, 0});
}

TEST(Geometry, FramesFromAngles) {
  double m[3][3], n[3][3], identity[3][3];
  MathUtils::identityMatrix(identity);
  MathUtils::frameFromAngles(0, 0, m);
  MathUtils::frameFromAngles(0, 0, 0, n);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Zero angles must give the unit matrix exactly, so no tolerance is allowed here.
      EXPECT_EQ(m[i][j], identity[i][j]);
      EXPECT_EQ(n[i][j], identity[i][j]);
    }
  }
  // The second angle is 0, so its axis cannot matter, and the call with axes X and Z must agree
  // with the one using the default axes. A turn of 90 degrees about X takes y to z and z to -y.
  MathUtils::frameFromAngles(90, 0, MathUtils::X, MathUtils::Z, m);
  MathUtils::frameFromAngles(90, 0, n);
  expectColumns(m, {n[0][0], n[1][0], n[2][0]}, {n[0][1], n[1][1], n[2][1]}, {n[0][2], n[1][2], n[2][2]});
  expectColumns(m, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});

  MathUtils::frameFromAngles(30, 40, m);
  const double a = 30 * MathUtils::DEG_TO_RAD, b = 40 * MathUtils::DEG_TO_RAD;
  // These columns are those of Rx(30) times Ry(40), which fixes both the default axes and the
  // order of the factors. The reverse order would put the zero in another place.
  expectColumns(m, {std::cos(b), std::sin(a) * std::sin(b), -std::cos(a) * std::sin(b)}, {0, std::cos(a), std::sin(a)},
                {std::sin(b), -std::sin(a) * std::cos(b), std::cos(a) * std::cos(b)});

  // An axis value outside X, Y, Z makes that factor the unit matrix.
  MathUtils::frameFromAngles(30, 40, static_cast<MathUtils::Axis>(3), MathUtils::Y, n);
  // An angle of 0 about Z is also a unit factor, which makes this matrix the reference for the
  // call above.
  MathUtils::frameFromAngles(0, 40, MathUtils::Z, MathUtils::Y, m);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(n[i][j], m[i][j], kTolerance);
  }

  // The third angle alone turns about Z: x goes to y and y to -x.
  MathUtils::frameFromAngles(0, 0, 90, m);
  expectColumns(m, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
}

TEST(Geometry, EulerAnglesToQuaternion) {
  // A turn by 90 degrees uses the half angle 45, whose sine and cosine are both sqrt(0.5).
  const double half = std::sqrt(0.5);
  double q[4];
  MathUtils::eulerAnglesToQuaternion(0, 0, 90, q);
  expectVector(q, {0, 0, half, half});
  MathUtils::eulerAnglesToQuaternion(90, 0, 0, q);
  expectVector(q, {half, 0, 0, half});

  // The Hamilton product qZ(psi) (x) qY(theta) (x) qX(phi).
  const double phi = 20, theta = -35, psi = 70;
  // Builds the quaternion of a turn about one axis: the sine of the half angle in that axis's
  // place and the cosine in the last.
  auto elementary = [](int axis, double angle, double* out) {
    const double h = angle * MathUtils::DEG_TO_RAD / 2;
    out[0] = out[1] = out[2] = 0;
    out[axis] = std::sin(h);
    out[3] = std::cos(h);
  };
  double qz[4], qy[4], qx[4], zy[4], expected[4];
  elementary(2, psi, qz);
  elementary(1, theta, qy);
  elementary(0, phi, qx);
  // Quaternion products do not commute, so qz comes first and qx last. Three different angles, one
  // of them negative, let a swapped order or a wrong sign show.
  MathUtils::multiplyQQ(qz, qy, zy);
  MathUtils::multiplyQQ(zy, qx, expected);
  MathUtils::eulerAnglesToQuaternion(phi, theta, psi, q);
  expectVector(q, {expected[0], expected[1], expected[2], expected[3]});
}

TEST(Geometry, FramesFromVectors) {
  double m[3][3];
  const double z[3] = {0, 0, 2}, x[3] = {1, 0, 0};
  MathUtils::frameFromVectors(z, x, m);
  expectColumns(m, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  const double parallel[3] = {0, 0, -3};
  // A second vector parallel to z leaves no direction for x or y, so both columns are zero and
  // only z is set. The result is then not a rotation matrix.
  MathUtils::frameFromVectors(z, parallel, m);
  expectColumns(m, {0, 0, 0}, {0, 0, 0}, {0, 0, 1});

  const double xx[3] = {2, 0, 0}, xy[3] = {1, 1, 0};
  // x is scaled to unit length, y is the part of (1, 1, 0) at right angles to it, and z completes
  // the right-handed set.
  MathUtils::frameFromXYVectors(xx, xy, m);
  expectColumns(m, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});

  double out[3];
  MathUtils::computeOrthoVector(x, xy, out);
  expectVector(out, {0, 1, 0});
  // A vector parallel to the first has no perpendicular part, so the result is the zero vector.
  MathUtils::computeOrthoVector(x, xx, out);
  expectVector(out, {0, 0, 0});

  const double zero[3] = {0, 0, 0}, ones[3] = {1, 1, 1};
  // No direction is perpendicular to a zero vector in particular, so the x axis is returned. For
  // the other inputs many answers would be perpendicular; the tests fix one of them, sign
  // included.
  MathUtils::findPerpendicularVector(zero, out);
  expectVector(out, {1, 0, 0});
  const double unitZ[3] = {0, 0, 1};
  MathUtils::findPerpendicularVector(unitZ, out);
  expectVector(out, {-1, 0, 0});
  MathUtils::findPerpendicularVector(ones, out);
  expectVector(out, {std::sqrt(0.5), -std::sqrt(0.5), 0});
}

TEST(Geometry, DirectionsSpheresLinesAndPolygons) {
  double longitude = 0, latitude = 0;
  const double y[3] = {0, 1, 0};
  EXPECT_NEAR(MathUtils::vectorToAngles(y, longitude, latitude), 0.0, kTolerance);
  EXPECT_NEAR(longitude, 90.0, kTolerance);
  double out[3];
  MathUtils::anglesToVector(0, 90, out);
  expectVector(out, {std::cos(M_PI / 2), 0, 1});

  const double centre[3] = {0, 0, 10};
  // The second argument is a radius: 2 * asin(5 / 10) gives 60 degrees. At distance 10 with radius
  // 10 the observer is on the surface and the sphere fills 180 degrees.
  EXPECT_NEAR(MathUtils::apparentDiameter(centre, 5), 60.0, 1e-12);
  EXPECT_EQ(MathUtils::apparentDiameter(centre, 10), 180.0);

  const double p[3] = {1, 1, 0}, d[3] = {1, 0, 0};
  // The line runs through the origin along d, so the point (1, 1, 0) lies 1 away from it.
  EXPECT_NEAR(MathUtils::distanceLineFromPoint(p, d), 1.0, 1e-12);

  const double square[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // The same square with its corners in the opposite order: the answer must not depend on the
  // winding.
  const double reversed[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const double inside[2] = {0.5, 0.5}, outside[2] = {1.5, 0.5};
  EXPECT_TRUE(MathUtils::pointInPolygon(4, square, inside));
  EXPECT_TRUE(MathUtils::pointInPolygon(4, reversed, inside));
  EXPECT_FALSE(MathUtils::pointInPolygon(4, square, outside));
  EXPECT_FALSE(MathUtils::pointInPolygon(4, reversed, outside));
  EXPECT_FALSE(MathUtils::pointInPolygon(0, square, inside));
}

TEST(Geometry, LineOfSightMeetsTheEllipsoid) {
  struct Case {
    double axes[3];
    double start[3];
    double direction[3];
    bool hit;
    double point[3];
  };
  const Case cases[] = {
      {{1, 1, 1}, {0, 0, 5}, {0, 0, -1}, true, {0, 0, 1}},
      {{1, 1, 1}, {0, 0, 5}, {0, 0, -2}, true, {0, 0, 1}},
      {{1, 1, 1}, {0, 0, 0.5}, {0, 0, -1}, true, {0, 0, -1}},
      {{1, 1, 1}, {0, 0, 5}, {0, 0, 1}, false, {9, 9, 9}},
      {{1, 1, 1}, {0, 5, 5}, {0, 0, -1}, false, {9, 9, 9}},
  };
  for (const Case& c : cases) {
    // The 9s are a marker: a miss must leave the output untouched, which the rows without a hit
    // check. In the third row the start lies inside, so the point found is the exit ahead at z =
    // -1.
    double out[3] = {9, 9, 9};
    EXPECT_EQ(MathUtils::intersectEllipsoid(c.axes, c.start, c.direction, out), c.hit);
    expectVector(out, {c.point[0], c.point[1], c.point[2]});
  }
  const double axes[3] = {3, 2, 1}, start[3] = {0, 0, 5}, direction[3] = {0.1, 0, -1};
  double out[3];
  ASSERT_TRUE(MathUtils::intersectEllipsoid(axes, start, direction, out));
  // With unequal axes the point is checked through the ellipsoid's equation instead of by hand.
  // The start is above, so a positive z shows that the nearer of the two crossings was chosen.
  EXPECT_NEAR(out[0] * out[0] / 9 + out[1] * out[1] / 4 + out[2] * out[2], 1.0, 1e-12);
  EXPECT_GT(out[2], 0.0);
}
