// Second-order kinematics of a frame whose rotation axis itself turns (a
// coning motion): body and parent rates differ and the quaternion and its
// rate do not commute, so composition order and the cross terms of the
// product rule show. Every derivative is checked against finite differences.
#include <gtest/gtest.h>

#include <cmath>

#include "fdmath/F_Slew.h"
#include "fdmath/Frame.h"
#include "fdmath/Rotdd.h"
#include "fdmath/Vector.h"
#include "tests/fdmath/QuaternionExpect.h"

using fdmath_test::expectQuaternionNear;

namespace {

constexpr double kDay = 86400.0;
// Times near 0.25 days: their resolution is about 1e-11 s.
constexpr double kEpoch = 0.25;

// A spin about a tilted axis carried round by a slower turn about another
// axis, both angles accelerating.
struct Coning {
  Vector3 outerAxis;
  double outerRate, outerAcc;
  Vector3 innerAxis;
  double innerRate, innerAcc;

  // Quaternion and its first and second derivatives per second at s seconds.
  void at(double s, Quaternion& q, Quaternion& qd, Quaternion& qdd) const {
    const double a = outerRate * s + 0.5 * outerAcc * s * s;
    const double ad = outerRate + outerAcc * s;
    const double b = innerRate * s + 0.5 * innerAcc * s * s;
    const double bd = innerRate + innerAcc * s;
    const Quaternion qa(outerAxis, a), qb(innerAxis, b);
    const Quaternion qad = Quaternion::QuaternionDerivative(outerAxis, a, ad);
    const Quaternion qbd = Quaternion::QuaternionDerivative(innerAxis, b, bd);
    const Quaternion qadd = Quaternion::QuaternionDerivative(outerAxis, a, ad, outerAcc);
    const Quaternion qbdd = Quaternion::QuaternionDerivative(innerAxis, b, bd, innerAcc);
    q = qa * qb;
    qd = qad * qb + qa * qbd;
    qdd = qadd * qb + 2.0 * (qad * qbd) + qa * qbdd;
  }
  Rotdd rotdd(double s) const {
    Quaternion q, qd, qdd;
    at(s, q, qd, qdd);
    return Rotdd(q, qd, qdd);
  }
};

const Coning kConing{normalise(Vector3(0.2, 0.1, 1.0)), 0.02, 1e-4, normalise(Vector3(1.0, -0.3, 0.4)), 0.05,
                     -2e-4};
const Coning kOther{normalise(Vector3(-0.7, 0.6, 0.2)), -0.03, 2e-4, normalise(Vector3(0.1, 1.0, -0.5)), 0.04,
                    1e-4};
// A motion slow enough for a ten-minute slew relative to the frame.
const Coning kSlow{normalise(Vector3(0.2, 0.1, 1.0)), 2e-3, 1e-6, normalise(Vector3(1.0, -0.3, 0.4)), 4e-3, -2e-6};

double secondsOf(const Time& t) { return (t.getTdb() - kEpoch) * kDay; }

class ConingFrame : public Frame {
public:
  ConingFrame(const Coning& motion, Frame* parent) : Frame("coning", parent, false), motion_(motion) {}
  Rot rotFromParent(const Time& t) const override { return Rot(motion_.rotdd(secondsOf(t)).getQuaternion()); }
  Rotd rotdFromParent(const Time& t) const override { return motion_.rotdd(secondsOf(t)).getRotd(); }
  Rotdd rotddFromParent(const Time& t) const override { return motion_.rotdd(secondsOf(t)); }

private:
  Coning motion_;
};

Time at(double seconds) { return Time(kEpoch + seconds / kDay); }

// Central difference of a quaternion-valued function of seconds.
template <class F>
Quaternion centralDifference(F f, double s, double h) {
  return (1.0 / (2.0 * h)) * (f(s + h) - f(s - h));
}

TEST(RotatingFrame, QuaternionDerivativesFromTheParentMatchFiniteDifferences) {
  Frame root("root", nullptr, false);
  const Frame* frame = new ConingFrame(kConing, &root);
  for (double s : {-40.0, 0.0, 25.0, 130.0}) {
    const Quaternion qd = centralDifference([&](double x) { return frame->quaFromParent(at(x)); }, s, 1e-2);
    expectQuaternionNear(frame->quadFromParent(at(s)), qd, 1e-9);
    const Quaternion qdd = centralDifference([&](double x) { return frame->quadFromParent(at(x)); }, s, 1e-2);
    expectQuaternionNear(frame->quaddFromParent(at(s)), qdd, 1e-9);
  }
}

TEST(RotatingFrame, ComposedRotationsCarryTheCrossTermOfTheirRates) {
  for (double s : {-20.0, 0.0, 75.0}) {
    const auto composed = [](double x) { return (kConing.rotdd(x) * kOther.rotdd(x)).getQuaternion(); };
    const Rotdd product = kConing.rotdd(s) * kOther.rotdd(s);
    expectQuaternionNear(product.getQuad(), centralDifference(composed, s, 1e-2), 1e-8);
    const auto rate = [](double x) { return (kConing.rotdd(x) * kOther.rotdd(x)).getQuad(); };
    expectQuaternionNear(product.getQuadd(), centralDifference(rate, s, 1e-2), 1e-8);
  }
}

// The slew is fitted relative to the turning frame and composed back with it:
// the boundary states come back whole and the interior derivatives are those
// of the attitude.
TEST(RotatingFrame, SlewRelativeToATurningFrame) {
  Frame root("root", nullptr, false);
  const Frame* frame = new ConingFrame(kSlow, &root);
  const Rotdd from(Quaternion(normalise(Vector3(0.3, -0.5, 0.8)), 0.7), Vector3(1e-3, -2e-3, 5e-4),
                   Vector3(1e-5, 2e-5, -1e-5));
  const Rotdd to(Quaternion(normalise(Vector3(-0.6, 0.2, 0.4)), 1.9), Vector3(-5e-4, 1e-3, 2e-3),
                 Vector3(-2e-5, 0.0, 1e-5));
  const Time start = at(0.0), end = at(600.0);
  const F_Slew slew(start, end, from.getQuaternion(), to.getQuaternion(), from.getQuad(), to.getQuad(),
                    from.getQuadd(), to.getQuadd(), frame, "normal to Z avoid +X", "short",
                    "3 segments continuous acceleration", Vector3(), at(120.0), at(480.0), F_Slew::ATTITUDE_RATE_ACC);
  const auto part = [](const Vector& v, int p) {
    return Quaternion(v[4 * p], v[4 * p + 1], v[4 * p + 2], v[4 * p + 3]);
  };
  const Vector atStart = slew(start);
  SCOPED_TRACE("start");
  expectQuaternionNear(part(atStart, 0), from.getQuaternion(), 1e-10);
  expectQuaternionNear(part(atStart, 1), from.getQuad(), 1e-10);
  expectQuaternionNear(part(atStart, 2), from.getQuadd(), 1e-10);
  for (double s : {60.0, 300.0, 550.0}) {
    SCOPED_TRACE(s);
    const Vector before = slew(at(s - 1e-3));
    const Vector here = slew(at(s));
    const Vector after = slew(at(s + 1e-3));
    expectQuaternionNear(part(here, 1), 500.0 * (part(after, 0) - part(before, 0)), 1e-9);
    expectQuaternionNear(part(here, 2), 500.0 * (part(after, 1) - part(before, 1)), 1e-9);
  }
  SCOPED_TRACE("end");
  const Vector atEnd = slew(end);
  const double sign = part(atEnd, 0).w * to.getQuaternion().w < 0 ? -1.0 : 1.0;
  expectQuaternionNear(sign * part(atEnd, 0), to.getQuaternion(), 1e-10);
  expectQuaternionNear(sign * part(atEnd, 1), to.getQuad(), 1e-10);
  expectQuaternionNear(sign * part(atEnd, 2), to.getQuadd(), 1e-10);
}

}  // namespace
