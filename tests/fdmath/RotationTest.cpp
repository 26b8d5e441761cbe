/*
 * Checks the rotation types Rot (attitude), Rotd (attitude and rate) and Rotdd (attitude, rate and
 * acceleration). Most tests go through an identity, such as composing with the inverse or carrying
 * a vector there and back, so that errors in the rate terms show up as a remainder. Others rebuild
 * a rotation from its quaternion or matrix derivatives, or compare Rotd with Rotdd. Quaternions
 * are compared up to sign, because both signs are the same attitude.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "fdmath/Doubled.h"
#include "fdmath/Vector3dd.h"
#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/ExceptionStringVector.h"
#include "fdmath/Rot.h"
#include "fdmath/Rotd.h"
#include "fdmath/Rotdd.h"
#include "fdmath/Vector3d.h"
#include "fdmath/Vector3dd.h"
#include "tests/fdmath/QuaternionExpect.h"
#include "tests/fdmath/StderrCapture.h"

using fdmath_test::expectSameAttitude;
using fdmath_test::QuietTrace;
using fdmath_test::stderrOf;

namespace {

void expectVectorNear(const Vector3& actual, const Vector3& expected, double tolerance = 1e-12) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The axes are not of unit length and rely on the constructor to normalise them. They are not
// parallel either, so r1 and r2 do not commute and a swapped composition would show.
const Rot r1(Vector3(1, 2, -1), 0.8);
const Rot r2(Vector3(-0.5, 0.2, 1), -1.9);

// The right-hand factor of a product acts first. Writing the vector on the left applies the
// inverse, so (r * v) * r returns v; the round trips further down use the same form.
TEST(Rot, CompositionAndApplicationAgree) {
  const Vector3 v(0.4, -2, 1.5);
  expectVectorNear((r1 * r2) * v, r1 * (r2 * v));
  expectVectorNear((r1 * v) * r1, v);
  expectVectorNear(inv(r1) * v, v * r1);
}

// The member inv() changes the object itself, while the free inv() returns a new rotation and
// leaves r1 usable for the comparison.
TEST(Rot, ConstructorsNormaliseTheirInput) {
  expectSameAttitude(Rot(0, 0, 0, 2).getQuaternion(), Quaternion());
  expectSameAttitude(Rot(Vector3(0, 0, 2), 0.3).getQuaternion(), Rot(Vector3(0, 0, 1), 0.3).getQuaternion());
  expectSameAttitude(Rot(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)).getQuaternion(), Quaternion());
  Rot r = r1;
  r.inv();
  expectSameAttitude(r.getQuaternion(), inv(r1).getQuaternion());
}

// The innermost caller is printed first. Both positions are asserted before they are compared,
// because npos is the largest value and would make a missing outer caller pass the ordering check.
TEST(Rot, ZeroQuaternionTraceNamesEveryCaller) {
  const std::string trace = stderrOf([] { Rot(0, 0, 0, 0); });
  const std::size_t normalise = trace.find("... called by Quaternion& Quaternion::normalise()");
  const std::size_t rot = trace.find("... called by Rot::Rot( double x, double y, double z, double a )");
  ASSERT_NE(normalise, std::string::npos) << trace;
  ASSERT_NE(rot, std::string::npos) << trace;
  EXPECT_LT(normalise, rot);
}

TEST(Rotd, RateFromQuaternionDerivativeAndFromMatrixDerivative) {
  // The quaternion is normalised but its derivative is taken as given: the rate is 2 * 0.5 = 1
  // about z. Scaling both by the norm of 2 would give 0.5.
  const Rotd fromQd(Quaternion(0, 0, 0, 2), Quaternion(0, 0, 0.5, 0));
  expectVectorNear(fromQd.getAngRate(), Vector3(0, 0, 1));

  const Vector3 w(0.1, -0.3, 0.25);
  const Matrix3 a = quaMat(r1.getQuaternion());
  // This is minus the cross-product matrix of w, so that the derivative of the attitude matrix is
  // omega * a, with w in the components of the turned frame.
  const Matrix3 omega(0, w.z, -w.y, -w.z, 0, w.x, w.y, -w.x, 0);
  expectVectorNear(Rotd(a, omega * a).getAngRate(), w);
}

using RotdFailures = QuietTrace;

// Taking a as its own derivative makes the derivative times transpose(a) the identity. A real rate
// needs an antisymmetric matrix there, so no angular rate fits.
TEST_F(RotdFailures, MatrixDerivativeThatIsNoRateIsRefused) {
  const Matrix3 a = quaMat(r1.getQuaternion());
  EXPECT_THROW(Rotd(a, a), ExceptionStringVector);
}

// The rate (0.2, 0.1, -0.4) is not along the axis of r1, so an inverse that merely negated the
// components, without expressing them in the other frame, would leave a remainder.
TEST(Rotd, InverseComposedWithItselfIsTheIdentity) {
  const Rotd r(r1.getQuaternion(), Vector3(0.2, 0.1, -0.4));
  for (const Rotd& product : {inv(r) * r, r * inv(r)}) {
    expectSameAttitude(product.getQuaternion(), Quaternion());
    expectVectorNear(product.getAngRate(), Vector3());
  }
}

// The accelerations put in are zero, but only attitude and rate are compared, as two turning
// factors can still produce an acceleration in the product.
TEST(Rotd, CompositionAgreesWithTheSecondOrderComposition) {
  const Vector3 w1(0.2, -0.1, 0.3), w2(-0.4, 0.05, 0.1);
  const Rotd first = Rotd(r1.getQuaternion(), w1) * Rotd(r2.getQuaternion(), w2);
  const Rotdd second = Rotdd(r1.getQuaternion(), w1, Vector3()) * Rotdd(r2.getQuaternion(), w2, Vector3());
  expectSameAttitude(first.getQuaternion(), second.getQuaternion());
  expectVectorNear(first.getAngRate(), second.getAngRate());
}

TEST(Rotd, RateOfAnAxisAngleMotion) {
  const Rotd r(Vector3d(Vector3(0, 0, 1), Vector3()), Doubled(0.6, 0.25));
  expectVectorNear(r.getAngRate(), Vector3(0, 0, 0.25));
}

// The derivative must come back too, so the term that the rate adds on the way out has to be
// removed on the way back.
TEST(Rotd, VectorWithDerivativeRoundTrip) {
  const Rotd r(r2.getQuaternion(), Vector3(0.3, -0.2, 0.1));
  const Vector3d s(Vector3(1, 2, 3), Vector3(-0.5, 0.25, 1));
  const Vector3d back = (r * s) * r;
  expectVectorNear(back._v, s._v);
  expectVectorNear(back._vd, s._vd);
}

// The second quaternion derivative mixes the acceleration with a term in the square of the rate.
// Getting wd back shows that this term is separated out again.
TEST(Rotdd, RateAndAccelerationComeBackFromQuaternionDerivatives) {
  const Vector3 w(0.2, -0.1, 0.3), wd(-0.05, 0.02, 0.01);
  const Rotdd reference(r1.getQuaternion(), w, wd);
  const Rotdd rebuilt(reference.getQuaternion(), reference.getQuad(), reference.getQuadd());
  expectVectorNear(rebuilt.getAngRate(), w);
  expectVectorNear(rebuilt.getAngAcc(), wd);
}

// With the axis fixed, rate and acceleration are the angle's own derivatives along it. At constant
// rate the acceleration must be exactly zero in effect, although the second quaternion derivative
// is not.
TEST(Rotdd, FixedAxisMotion) {
  const Rotdd constantRate(Vector3dd(Vector3(0, 0, 1), Vector3(), Vector3()), Doubledd{0.4, 0.3, 0.0});
  expectVectorNear(constantRate.getAngRate(), Vector3(0, 0, 0.3));
  expectVectorNear(constantRate.getAngAcc(), Vector3());
  const Rotdd accelerating(Vector3dd(Vector3(0, 0, 1), Vector3(), Vector3()), Doubledd{0.4, 0.3, 0.05});
  expectVectorNear(accelerating.getAngAcc(), Vector3(0, 0, 0.05));
}

TEST(Rotdd, InverseAndVectorTransportRoundTrips) {
  const Rotdd r(r2.getQuaternion(), Vector3(0.3, 0.1, -0.2), Vector3(0.01, -0.02, 0.03));
  for (const Rotdd& product : {inv(r) * r, r * inv(r)}) {
    expectSameAttitude(product.getQuaternion(), Quaternion());
    expectVectorNear(product.getAngRate(), Vector3());
    expectVectorNear(product.getAngAcc(), Vector3());
  }
  const Vector3dd a(Vector3(1, -1, 2), Vector3(0.1, 0.2, 0.3), Vector3(-0.3, 0.0, 0.05));
  const Vector3dd back = (r * a) * r;
  expectVectorNear(back._v, a._v);
  expectVectorNear(back._vd, a._vd);
  expectVectorNear(back._vdd, a._vdd);
}

// A vector at rest appears to move backwards from the turning frame. With w = 0.5 about z and the
// vector on x, the first derivative is (0, -0.5, 0) and the second is (-0.25, 0, 0), pointing
// towards the axis.
TEST(Rotdd, FixedVectorSeenFromARotatingFrame) {
  const Vector3 w(0, 0, 0.5);
  const Rotdd r(Quaternion(), w, Vector3());
  const Vector3dd seen = r * Vector3dd(Vector3(1, 0, 0), Vector3(), Vector3());
  expectVectorNear(seen._vd, -1.0 * cross(w, seen._v));
  expectVectorNear(seen._vdd, cross(w, cross(w, seen._v)));
}

TEST(Rotdd, ZeroQuaternionIsRefusedWithTheCallerChain) {
  const std::string trace = stderrOf([] { Rotdd(Quaternion(0, 0, 0, 0), Quaternion(), Quaternion()); });
  EXPECT_NE(trace.find("... called by Rotdd::Rotdd( Quaternion q, const Quaternion &qd, const Quaternion &qdd )"),
            std::string::npos)
      << trace;
}

// The default rotation is the identity at rest, printed with the scalar last. The comparison is
// exact, so spacing and the full stop in "ang acc." count.
TEST(Rotations, PrintedForms) {
  std::ostringstream os;
  os << Rotdd();
  EXPECT_EQ(os.str(), "quaternion : { 0, 0, 0, 1 }, ang rate : { 0, 0, 0 }, ang acc. : { 0, 0, 0 }");
  std::ostringstream rotd;
  rotd << Rotd();
  EXPECT_EQ(rotd.str(), "quaternion : { 0, 0, 0, 1 }, ang rate : { 0, 0, 0 }");
}

}  // namespace
