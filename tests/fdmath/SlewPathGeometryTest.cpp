// Interior attitudes of the slew model against a computation of its own: the
// path frame of each family, the 1-3-2 angles of the boundary attitudes in
// that frame, the direction rule, angles moving at constant rates, and the
// sign rule of successive evaluations. Boundaries alone would not tell: any
// invertible path frame gives the boundary attitudes back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fdmath/F_Slew.h"
#include "fdmath/MathConstants.h"
#include "fdmath/Matrix3.h"
#include "fdmath/Quaternion.h"
#include "fdmath/Vector.h"
#include "tests/support/TestNames.h"

namespace {

const Time kPathStart(200.0);
// The slew lasts 1200 s, so a fraction of 0.2 means 240 s after the start.
const Time kPathEnd(200.0 + 1200.0 / 86400.0);
const Quaternion kNoMotion(0, 0, 0, 0);

// Two attitudes far apart about axes that are no frame axis.
const Quaternion kPathFrom = Quaternion(normalise(Vector3(0.3, -0.5, 0.8)), 0.7);
const Quaternion kPathTo = Quaternion(normalise(Vector3(-0.6, 0.2, 0.4)), 2.1) * kPathFrom;

// Describes a path by attitude = qRef * path attitude * qRot. The path attitude is what the three
// angles describe, and adjustedAngle tells which of them the direction rule may shift by a whole
// turn.
struct PathFrame {
  Quaternion qRef;
  Quaternion qRot;
  int adjustedAngle;  // 1: phi, 3: psi
};

Vector3 unit(const Vector3& v) { return normalise(v); }

// The reference stays the identity; the path family is expressed in qRot alone. vNorm and vAvoid
// must be perpendicular unit vectors, otherwise the three vectors form no rotation matrix. For
// "normal to X avoid +Y" they are -Y, X and Z.
PathFrame normalTo(const Vector3& vNorm, const Vector3& vAvoid) {
  const Vector3 a = -vAvoid;
  return {Quaternion(), matQua(transpose(Matrix3(a, vNorm, cross(a, vNorm)))), 1};
}

// Expects a sign followed by an axis letter. Anything but '-' counts as plus, and any letter but X
// or Y gives Z.
Vector3 axisOf(const std::string& name) {
  const double sign = name[0] == '-' ? -1.0 : 1.0;
  if (name[1] == 'X') return Vector3(sign, 0, 0);
  if (name[1] == 'Y') return Vector3(0, sign, 0);
  return Vector3(0, 0, sign);
}

PathFrame nadir(const std::string& axis, const Quaternion& qStart, const Quaternion& qEnd) {
  const Vector3 v = axisOf(axis);
  // The pointing axis as it stands at each end; the normal of these two vectors spans the frame in
  // which the axis swings from one to the other. They must not be parallel, or the cross product
  // vanishes.
  const Vector3 a = v * quaMat(qStart);
  const Vector3 b = v * quaMat(qEnd);
  const Vector3 x = unit(cross(a, b));
  // x cross (X cross x) is the part of the X axis perpendicular to x, so y is that projection at
  // unit length.
  const Vector3 y = unit(cross(x, cross(Vector3(1, 0, 0), x)));
  const Quaternion qRef = matQua(Matrix3(x, y, cross(x, y)));
  // Picks a helper axis that is not parallel to v, since their cross product gives side. For +Y
  // the dot product is 1, so Z is used, and side becomes X and up becomes Z.
  const Vector3 e = std::fabs(v * Vector3(0, 1, 0)) > 0.9 ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  const Vector3 side = unit(cross(v, e));
  const Vector3 up = unit(cross(side, v));
  // v, up and side are a right-handed orthonormal triad; for +X they are X, Y and Z themselves,
  // which leaves the cyclic exchange of axes as the whole rotation.
  const Quaternion qRot = matQua(Matrix3(Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(1, 0, 0))) *
                          matQua(transpose(Matrix3(v, up, side)));
  return {qRef, qRot, 3};
}

PathFrame constantRoll() {
  const Quaternion qRef = matQua(Matrix3(Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 1, 0)));
  // With qRot the inverse of qRef the path attitude is the given rotation with its axis expressed
  // in exchanged coordinates.
  return {qRef, inv(qRef), 3};
}

PathFrame eigenaxis(const Quaternion& qStart, const Quaternion& qEnd) {
  // The vector part of the relative rotation lies along its axis. It is zero for equal attitudes,
  // so the two ends must differ.
  const Vector3 u = unit((qStart * inv(qEnd)).getVector3());
  const Vector3 e = std::fabs(u * Vector3(1, 0, 0)) > 0.9 ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
  const Vector3 y = unit(cross(u, e));
  const Quaternion qRef = matQua(Matrix3(u, y, unit(cross(u, y))));
  // This choice makes the path attitude at the start the identity: inv(qRef) * qStart * inv(qRot)
  // cancels out. The angles then begin at zero and the whole turn falls to phi.
  return {qRef, inv(qRef) * qStart, 1};
}

// Reads the axes from the path's text: in "normal to X avoid +Y" the character at 10 is X and the
// last two are +Y. A name that matches none of the tests is treated as the eigenaxis path.
PathFrame frameOf(const std::string& path) {
  if (path.rfind("normal to ", 0) == 0) {
    return normalTo(axisOf("+" + path.substr(10, 1)), axisOf(path.substr(path.size() - 2)));
  }
  if (path.rfind("nadir ", 0) == 0) return nadir(path.substr(6), kPathFrom, kPathTo);
  if (path == "constant roll") return constantRoll();
  return eigenaxis(kPathFrom, kPathTo);
}

// The 1-3-2 angles (about x, z, y) of an attitude: A = R2(psi) R3(theta) R1(phi).
std::vector<double> anglesOf(const Quaternion& q) {
  const Matrix3 a = quaMat(q);
  // atan2 puts phi and psi between -PI and PI, so two boundary angles can differ by nearly a whole
  // turn and need the direction rule; asin keeps theta within a quarter turn either way.
  return {std::atan2(a.at(1, 2), a.at(1, 1)), -std::asin(a.at(1, 0)), std::atan2(a.at(2, 0), a.at(0, 0))};
}

// Inverse of anglesOf, up to the sign of the quaternion.
Quaternion attitudeOf(const std::vector<double>& angles) {
  return Quaternion(Vector3(1, 0, 0), angles[0]) * Quaternion(Vector3(0, 0, 1), angles[1]) *
         Quaternion(Vector3(0, 1, 0), angles[2]);
}

// End angle of the adjusted angle after the direction rule.
double directed(const std::string& direction, double start, double end) {
  const double d = end - start;
  // From 3.0 to -3.0 the difference is -6, so the end moves to about 3.283 and the turn becomes
  // 0.283.
  if (direction == "short" && std::fabs(d) > PI) return end - TWOPI * (d > 0 ? 1 : -1);
  // signbit takes a difference of +0.0 as positive, so "long" between equal angles makes a full
  // negative turn.
  if (direction == "long" && std::fabs(d) < PI) return end - TWOPI * (std::signbit(d) ? -1 : 1);
  if (direction == "positive" && d < 0) return end + TWOPI;
  if (direction == "negative" && d > 0) return end - TWOPI;
  return end;
}

// The attitude of the slew at the fraction tau of its span, sign as computed.
Quaternion expectedAt(const std::string& path, const std::string& direction, double tau) {
  const PathFrame frame = frameOf(path);
  // Solves attitude = qRef * path attitude * qRot for the path attitude, at both ends in the same
  // way.
  std::vector<double> start = anglesOf(inv(frame.qRef) * kPathFrom * inv(frame.qRot));
  std::vector<double> end = anglesOf(inv(frame.qRef) * kPathTo * inv(frame.qRot));
  const int k = frame.adjustedAngle == 1 ? 0 : 2;
  end[k] = directed(direction, start[k], end[k]);
  // With "short", phi is brought to the near side even when psi is the adjusted angle. Where phi
  // was adjusted already, this changes nothing.
  if (direction == "short" && std::fabs(end[0] - start[0]) > PI) end[0] -= TWOPI * (end[0] > start[0] ? 1 : -1);
  std::vector<double> angles(3);
  // All three angles advance in proportion to tau, which is what a constant rate means for the
  // path.
  for (int i = 0; i < 3; ++i) angles[i] = start[i] + tau * (end[i] - start[i]);
  return frame.qRef * attitudeOf(angles) * frame.qRot;
}

double dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

struct PathAndDirection {
  const char* path;
  const char* direction;
};

class SlewPathGeometry : public testing::TestWithParam<PathAndDirection> {};

// Times out of order too, so that the sign rule meets large steps.
TEST_P(SlewPathGeometry, InteriorAttitudesFollowThePathFrameAndTheDirection) {
  const std::string path = GetParam().path;
  const std::string direction = GetParam().direction;
  const F_Slew slew(kPathStart, kPathEnd, kPathFrom, kPathTo, kNoMotion, kNoMotion, kNoMotion, kNoMotion, nullptr, path, direction,
                    "1 segment constant rate", Vector3(), kPathStart, kPathEnd, F_Slew::ATTITUDE);
  // The sign of the first result is judged against the start attitude.
  Quaternion previous = kPathFrom;
  for (double tau : {0.0, 0.2, 0.45, 0.7, 1.0, 0.1, 0.95, 0.5}) {
    Quaternion expected = expectedAt(path, direction, tau);
    // The limit is 0.5 and not 0: a product of 0.3 with the previous quaternion still flips the
    // sign.
    if (dot(expected, previous) < 0.5) expected *= -1.0;
    const Vector result = slew(Time(kPathStart.getTdb() + tau * (kPathEnd.getTdb() - kPathStart.getTdb())));
    ASSERT_EQ(result.size(), 4u);
    EXPECT_NEAR(result[0], expected.x, 1e-9) << path << " / " << direction << " at " << tau;
    EXPECT_NEAR(result[1], expected.y, 1e-9) << path << " / " << direction << " at " << tau;
    EXPECT_NEAR(result[2], expected.z, 1e-9) << path << " / " << direction << " at " << tau;
    EXPECT_NEAR(result[3], expected.w, 1e-9) << path << " / " << direction << " at " << tau;
    // The computed quaternion is carried on rather than the slew's result, so the expected signs
    // stay independent of the code under test. They depend on the order of the fractions above.
    previous = expected;
  }
}

std::vector<PathAndDirection> allPathsAndDirections() {
  std::vector<PathAndDirection> cases;
  for (const char* path :
       {"normal to X avoid +Y", "normal to X avoid -Y", "normal to X avoid +Z", "normal to X avoid -Z",
        "normal to Y avoid +X", "normal to Y avoid -X", "normal to Y avoid +Z", "normal to Y avoid -Z",
        "normal to Z avoid +X", "normal to Z avoid -X", "normal to Z avoid +Y", "normal to Z avoid -Y", "nadir +X",
        "nadir -X", "nadir +Y", "nadir -Y", "nadir +Z", "nadir -Z", "constant roll", "eigenaxis"}) {
    // The 20 paths and 4 directions give 80 cases. Storing plain pointers works because string
    // literals live as long as the program.
    for (const char* direction : {"short", "long", "positive", "negative"}) cases.push_back({path, direction});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(AllPathsAndDirections, SlewPathGeometry, testing::ValuesIn(allPathsAndDirections()),
                         qent_test::namedBy([](const PathAndDirection& c) {
                           return qent_test::words(c.path, c.direction);
                         }));

// The eigenaxis path at constant rate is the rotation about the one fixed
// axis that takes the start attitude to the end one: the spherical
// interpolation of the two quaternions.
TEST(SlewPathGeometry, EigenaxisPathIsTheSphericalInterpolation) {
  const F_Slew slew(kPathStart, kPathEnd, kPathFrom, kPathTo, kNoMotion, kNoMotion, kNoMotion, kNoMotion, nullptr, "eigenaxis",
                    "short", "1 segment constant rate", Vector3(), kPathStart, kPathEnd, F_Slew::ATTITUDE);
  // Selects whichever of kPathTo and -kPathTo is nearer to the start, so the interpolation goes
  // the short way.
  const double sign = dot(kPathFrom, kPathTo) < 0 ? -1.0 : 1.0;
  // This is half the rotation angle, 1.05 rad for ends 2.1 rad apart. Its sine is a divisor below,
  // so the two attitudes must not coincide.
  const double omega = std::acos(std::fabs(dot(kPathFrom, kPathTo)));
  for (double tau : {0.1, 0.3, 0.5, 0.8}) {
    const double a = std::sin((1 - tau) * omega) / std::sin(omega);
    const double b = sign * std::sin(tau * omega) / std::sin(omega);
    const Quaternion expected = a * kPathFrom + b * kPathTo;
    const Vector result = slew(Time(kPathStart.getTdb() + tau * (kPathEnd.getTdb() - kPathStart.getTdb())));
    // Either sign is accepted here, unlike in the test over all paths; the w components decide
    // which one to compare.
    const double s = result[3] * expected.w < 0 ? -1.0 : 1.0;
    EXPECT_NEAR(s * result[0], expected.x, 1e-9) << tau;
    EXPECT_NEAR(s * result[1], expected.y, 1e-9) << tau;
    EXPECT_NEAR(s * result[2], expected.z, 1e-9) << tau;
    EXPECT_NEAR(s * result[3], expected.w, 1e-9) << tau;
  }
}

}  // namespace
