/*
 * Builds slews between two boundary states and checks what they return at their ends, how far they
 * turn and which inputs they refuse. stateOf turns body rates into quaternion derivatives,
 * makeSlew passes them to the F_Slew constructor, and expectState compares an evaluation with a
 * state up to a common sign. The first tests run over path names and time laws; later ones cover
 * return sizes, directions and an auxiliary frame. The failure tests compare exception messages,
 * some raised on construction and others on evaluation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/F_Slew.h"
#include "fdmath/Frame.h"
#include "fdmath/MathConstants.h"
#include "fdmath/Vector.h"
#include "tests/fdmath/StderrCapture.h"
#include "tests/fdmath/WhatOf.h"
#include "tests/support/TestNames.h"

using fdmath_test::QuietTrace;
using fdmath_test::whatOf;

namespace {

const Time kStart(100.0);
// Times count in days, so the slew lasts 600 s and the inner segment borders lie 120 s and 480 s
// after its start.
const Time kEnd(100.0 + 600.0 / 86400.0);
const Time kSeg1(100.0 + 120.0 / 86400.0);
const Time kSeg2(100.0 + 480.0 / 86400.0);

// A boundary state: attitude, and its derivatives for a rate and acceleration
// given in the body frame (per second).
struct BoundaryState {
  Quaternion q, qd, qdd;
};

// The attitude is read back from the Rotdd along with its derivatives, so the three members of a
// state come from one object.
BoundaryState stateOf(const Quaternion& attitude, const Vector3& rate, const Vector3& acc) {
  const Rotdd r(attitude, rate, acc);
  return {r.getQuaternion(), r.getQuad(), r.getQuadd()};
}

const BoundaryState kFrom = stateOf(Quaternion(0.1, -0.2, 0.3, 0.9), Vector3(1e-3, -2e-3, 5e-4), Vector3());
const BoundaryState kTo = stateOf(Quaternion(-0.3, 0.4, 0.2, 0.8), Vector3(-5e-4, 1e-3, 2e-3), Vector3());

// The constructor takes its boundary values in start and end pairs: attitudes, first derivatives,
// then second derivatives. The auxiliary frame is handed over as a plain pointer, and the caller
// keeps the frame alive while the slew is in use.
std::unique_ptr<F_Slew> makeSlew(const std::string& path, const std::string& direction, const std::string& law,
                                 F_Slew::SlewReturnType type, const BoundaryState& from = kFrom,
                                 const BoundaryState& to = kTo, const Frame* aux = nullptr,
                                 const Vector3& ambiguity = Vector3()) {
  return std::make_unique<F_Slew>(kStart, kEnd, from.q, to.q, from.qd, to.qd, from.qdd, to.qdd, aux, path, direction,
                                  law, ambiguity, kSeg1, kSeg2, type);
}

// Compares the evaluated quaternion (and derivatives) with a boundary state,
// allowing the overall sign flip of the sign-continuity rule.
void expectState(const Vector& result, const BoundaryState& state, std::size_t parts, double tolerance) {
  // The size check comes first because the lines below index up to 4 * parts - 1; a failed ASSERT
  // leaves this function but not the calling test.
  ASSERT_EQ(result.size(), 4 * parts);
  const Quaternion expected[3] = {state.q, state.qd, state.qdd};
  const double dot = result[0] * state.q.x + result[1] * state.q.y + result[2] * state.q.z + result[3] * state.q.w;
  // q and -q are the same attitude, and flipping q flips its derivatives too. One sign taken from
  // the attitude is therefore applied to all parts; choosing it per part would let a derivative of
  // the wrong sign pass.
  const double sign = dot < 0 ? -1.0 : 1.0;
  for (std::size_t p = 0; p < parts; ++p) {
    const Quaternion& e = expected[p];
    // The boundary derivatives are around 1e-3 or smaller, so their tolerance shrinks by the same
    // factor: 1e-10 for the attitude becomes 1e-13 for a rate.
    const double scale = p == 0 ? 1.0 : 1e-3;
    EXPECT_NEAR(result[4 * p + 0], sign * e.x, tolerance * scale) << "part " << p;
    EXPECT_NEAR(result[4 * p + 1], sign * e.y, tolerance * scale) << "part " << p;
    EXPECT_NEAR(result[4 * p + 2], sign * e.z, tolerance * scale) << "part " << p;
    EXPECT_NEAR(result[4 * p + 3], sign * e.w, tolerance * scale) << "part " << p;
  }
}

class SlewPaths : public testing::TestWithParam<const char*> {};

TEST_P(SlewPaths, EndsReturnTheBoundaryStates) {
  const auto slew = makeSlew(GetParam(), "short", "1 segment", F_Slew::ATTITUDE_RATE);
  // This must be the first evaluation of the slew, since the sign of a result depends on the
  // evaluations before it.
  const Vector atStart = (*slew)(kStart);
  // The first evaluation keeps the sign the start attitude was given.
  EXPECT_GT(atStart[0] * kFrom.q.x + atStart[1] * kFrom.q.y + atStart[2] * kFrom.q.z + atStart[3] * kFrom.q.w, 0.5);
  expectState(atStart, kFrom, 2, 1e-10);
  expectState((*slew)(kEnd), kTo, 2, 1e-10);
}

INSTANTIATE_TEST_SUITE_P(AllPaths, SlewPaths,
                         testing::Values("normal to X avoid +Y", "normal to X avoid -Y", "normal to X avoid +Z",
                                         "normal to X avoid -Z", "normal to Y avoid +X", "normal to Y avoid -X",
                                         "normal to Y avoid +Z", "normal to Y avoid -Z", "normal to Z avoid +X",
                                         "normal to Z avoid -X", "normal to Z avoid +Y", "normal to Z avoid -Y",
                                         "nadir +X", "nadir -X", "nadir +Y", "nadir -Y", "nadir +Z", "nadir -Z",
                                         "constant roll", "eigenaxis"),
                         qent_test::namedBy([](const char* path) { return std::string(path); }));

class SlewLaws : public testing::TestWithParam<const char*> {};

// Compares attitudes alone, as one constant rate could not also meet two boundary rates that
// differ.
TEST_P(SlewLaws, EndsReturnTheBoundaryAttitudes) {
  const auto slew = makeSlew("eigenaxis", "short", GetParam(), F_Slew::ATTITUDE);
  expectState((*slew)(kStart), kFrom, 1, 1e-10);
  expectState((*slew)(kEnd), kTo, 1, 1e-10);
}

INSTANTIATE_TEST_SUITE_P(RateMatchingLaws, SlewLaws,
                         testing::Values("1 segment", "1 segment constant rate", "3 segments",
                                         "3 segments continuous acceleration"),
                         qent_test::namedBy([](const char* law) { return std::string(law); }));

// Gives both ends a body acceleration and compares all three parts, attitude, rate and
// acceleration, which makes 12 values per evaluation.
TEST(F_Slew, ContinuousAccelerationLawReturnsBoundaryAccelerations) {
  const BoundaryState from = stateOf(kFrom.q, Vector3(1e-3, 0, 0), Vector3(1e-5, -2e-5, 0));
  const BoundaryState to = stateOf(kTo.q, Vector3(0, 1e-3, 0), Vector3(0, 1e-5, 3e-5));
  const auto slew = makeSlew("normal to Z avoid +X", "short", "3 segments continuous acceleration",
                             F_Slew::ATTITUDE_RATE_ACC, from, to);
  expectState((*slew)(kStart), from, 3, 1e-9);
  expectState((*slew)(kEnd), to, 3, 1e-9);
  // Four borders enclose three blocks, against the two borders of a law with one segment.
  EXPECT_EQ(slew->getBlockBorders().size(), 4u);
}

TEST(F_Slew, ReturnTypesGiveTheirSizesAndBlockBordersAreTheInterval) {
  EXPECT_EQ((*makeSlew("eigenaxis", "short", "1 segment", F_Slew::ATTITUDE))(kStart).size(), 4u);
  EXPECT_EQ((*makeSlew("eigenaxis", "short", "1 segment", F_Slew::ATTITUDE_RATE))(kStart).size(), 8u);
  EXPECT_EQ((*makeSlew("eigenaxis", "short", "1 segment", F_Slew::ATTITUDE_RATE_ACC))(kStart).size(), 12u);
  const std::vector<Time> borders = makeSlew("eigenaxis", "short", "1 segment", F_Slew::ATTITUDE)->getBlockBorders();
  ASSERT_EQ(borders.size(), 2u);
  // The borders are compared exactly: they have to be the given times, not values recomputed from
  // them.
  EXPECT_EQ(borders[0].getTdb(), kStart.getTdb());
  EXPECT_EQ(borders[1].getTdb(), kEnd.getTdb());
}

TEST(F_Slew, EigenaxisPathStartsAtTheIdentityAndStaysStillWithoutMotion) {
  const auto slew = makeSlew("eigenaxis", "short", "1 segment", F_Slew::ATTITUDE);
  // The sign of the start quaternion is left open, so the identity is recognised by |w| = 1.
  EXPECT_NEAR(std::fabs(slew->getQStart().w), 1.0, 1e-12);
  // With equal attitudes at both ends there is no rotation axis to derive. The slew must fall back
  // to an identity reference, w exactly 1, and hold the attitude halfway through.
  const BoundaryState still{kFrom.q, Quaternion(0, 0, 0, 0), Quaternion(0, 0, 0, 0)};
  const auto none = makeSlew("eigenaxis", "short", "1 segment", F_Slew::ATTITUDE, still, still);
  EXPECT_EQ(none->getQRef().w, 1.0);
  expectState((*none)(Time(mean(kStart, kEnd))), still, 1, 1e-12);
}

// The fitted change of the adjusted angle (phi on the eigenaxis path).
double fittedTurn(const F_Slew& slew) {
  // The fit belongs to the slew, so the slew has to outlive this reference. Callers may pass a
  // temporary: it lives until the full expression ends, and a plain number is returned.
  const BoundaryFit& fit = *slew.getFit();
  return fit(fit.tf)[0] - fit(fit.ti)[0];
}

// The ends are 2 rad apart about Z, and the sign of the fitted short turn is not prescribed. If it
// is +2, long and negative give 2 - 2 * PI, about -4.28, and positive stays 2. If it is -2, long
// and positive give about 4.28 and negative stays -2.
TEST(F_Slew, DirectionsTurnTheAdjustedAngleByWholeTurns) {
  const BoundaryState from{Quaternion(), Quaternion(0, 0, 0, 0), Quaternion(0, 0, 0, 0)};
  const BoundaryState to{Quaternion(Vector3(0, 0, 1), 2.0), Quaternion(0, 0, 0, 0), Quaternion(0, 0, 0, 0)};
  const double shortTurn = fittedTurn(*makeSlew("eigenaxis", "short", "1 segment", F_Slew::ATTITUDE, from, to));
  EXPECT_NEAR(std::fabs(shortTurn), 2.0, 1e-12);
  const double longTurn = fittedTurn(*makeSlew("eigenaxis", "long", "1 segment", F_Slew::ATTITUDE, from, to));
  EXPECT_NEAR(longTurn, shortTurn - TWOPI * (shortTurn > 0 ? 1 : -1), 1e-12);
  const double positive = fittedTurn(*makeSlew("eigenaxis", "positive", "1 segment", F_Slew::ATTITUDE, from, to));
  EXPECT_NEAR(positive, shortTurn < 0 ? shortTurn + TWOPI : shortTurn, 1e-12);
  const double negative = fittedTurn(*makeSlew("eigenaxis", "negative", "1 segment", F_Slew::ATTITUDE, from, to));
  EXPECT_NEAR(negative, shortTurn > 0 ? shortTurn - TWOPI : shortTurn, 1e-12);
  // Whichever way round, the slew ends at the end attitude.
  for (const char* direction : {"long", "positive", "negative"}) {
    const auto slew = makeSlew("eigenaxis", direction, "1 segment", F_Slew::ATTITUDE, from, to);
    expectState((*slew)(kEnd), to, 1, 1e-10);
  }
}

// A frame turned by a fixed rotation relative to its parent.
class TurnedFrame : public Frame {
public:
  explicit TurnedFrame(const Rot& turn) : Frame("turned", nullptr, false), rotation(turn) {}
  // The time is ignored, so the frame has no motion of its own to add to the rates.
  Rot rotFromParent(const Time&) const override { return rotation; }

private:
  Rot rotation;
};

// The boundary states are expected back exactly as they were given, although the path is laid out
// in a frame turned by 0.7 rad. A turn applied in one direction only would show up at both ends.
TEST(F_Slew, AuxiliaryFrameIsComposedBackOnEvaluation) {
  const TurnedFrame aux(Rot(Vector3(1, 1, 0), 0.7));
  const auto slew = makeSlew("normal to X avoid +Z", "short", "1 segment", F_Slew::ATTITUDE_RATE, kFrom, kTo, &aux);
  expectState((*slew)(kStart), kFrom, 2, 1e-10);
  expectState((*slew)(kEnd), kTo, 2, 1e-10);
}

using SlewFailures = QuietTrace;


// The texts are matched with case and blanks included. The first call has all three wrong and must
// name the path; with the path right the direction is named, and last the time law.
TEST_F(SlewFailures, UnknownTextsAreRefusedInTheirOrder) {
  EXPECT_EQ(whatOf([] { makeSlew("Nadir +X", "Short", "1 Segment", F_Slew::ATTITUDE); }),
            "Invalid value 'Nadir +X' in 'sSlewPath'");
  EXPECT_EQ(whatOf([] { makeSlew("nadir +X ", "short", "1 segment", F_Slew::ATTITUDE); }),
            "Invalid value 'nadir +X ' in 'sSlewPath'");
  EXPECT_EQ(whatOf([] { makeSlew("nadir +X", "Short", "1 Segment", F_Slew::ATTITUDE); }),
            "Invalid value 'Short' in 'sSlewType'");
  EXPECT_EQ(whatOf([] { makeSlew("nadir +X", "short", "1 Segment", F_Slew::ATTITUDE); }),
            "Invalid value '1 Segment' in 'sTimeLaw'");
}

TEST_F(SlewFailures, HalfTurnNeedsAnAmbiguityDirectionOffTheEigenaxis) {
  const BoundaryState from{Quaternion(), Quaternion(0, 0, 0, 0), Quaternion(0, 0, 0, 0)};
  // This quaternion is half a turn about Z, where both senses of rotation are equally long.
  const BoundaryState to{Quaternion(0, 0, 1, 0), Quaternion(0, 0, 0, 0), Quaternion(0, 0, 0, 0)};
  EXPECT_EQ(whatOf([&] {
              // (1, 0, 0) has no component along Z and so cannot tell the two senses apart.
              makeSlew("eigenaxis", "positive", "1 segment", F_Slew::ATTITUDE, from, to, nullptr, Vector3(1, 0, 0));
            }),
            "the direction given to raise the ambiguity in case of 180 degree slew is perpendicular to the slew "
            "eigenaxis ");
  // The same perpendicular direction is accepted with "short"; "negative" passes below with a
  // direction along the axis.
  EXPECT_NO_THROW(makeSlew("eigenaxis", "short", "1 segment", F_Slew::ATTITUDE, from, to, nullptr, Vector3(1, 0, 0)));
  EXPECT_NO_THROW(makeSlew("eigenaxis", "negative", "1 segment", F_Slew::ATTITUDE, from, to, nullptr, Vector3(0, 0, 1)));
}

TEST_F(SlewFailures, EvaluationOutsideTheSlewOrWithAnUnknownReturnType) {
  const auto slew = makeSlew("eigenaxis", "short", "1 segment", F_Slew::ATTITUDE);
  // One second before the start is already refused, and the exception comes from the evaluation,
  // not from the constructor.
  EXPECT_EQ(whatOf([&] { (*slew)(Time(kStart.getTdb() - 1.0 / 86400.0)); }),
            "input key outside the validity interval");
  // The constructor has to accept the unknown type, as it runs outside whatOf; the error appears
  // on the first evaluation.
  const auto badType = makeSlew("eigenaxis", "short", "1 segment", static_cast<F_Slew::SlewReturnType>(3));
  EXPECT_EQ(whatOf([&] { (*badType)(kStart); }), "Invalid option");
}

TEST_F(SlewFailures, BoundaryAtTheEulerSingularityIsRefusedInsteadOfGivingNaN) {
  const char* path = "normal to X avoid +Y";
  // A slew with ordinary boundaries is built just to read the rotation of this path. Multiplying
  // by it below places the start at theta = 90 deg in path angles, whatever the path's own axes
  // are.
  const Quaternion qRot = makeSlew(path, "short", "1 segment", F_Slew::ATTITUDE)->getQRot();
  // Path attitude theta = 90 deg: phi and psi rates cannot be told apart there.
  const BoundaryState singular = stateOf(Quaternion(Vector3(0, 0, 1), PI / 2) * qRot, Vector3(1e-3, 0, 0), Vector3());
  EXPECT_EQ(whatOf([&] { makeSlew(path, "short", "1 segment", F_Slew::ATTITUDE, singular, kTo); }),
            "Euler angle derivatives are undefined at the singular attitude of the 1-3-2 sequence (theta = +-90 deg)");
}

TEST_F(SlewFailures, EndTimeNotAfterStartIsRefusedByTheFit) {
  // The constructor is called directly because makeSlew fixes the times; here start and end are
  // swapped.
  EXPECT_THROW(F_Slew(kEnd, kStart, kFrom.q, kTo.q, kFrom.qd, kTo.qd, kFrom.qdd, kTo.qdd, nullptr, "eigenaxis",
                      "short", "1 segment", Vector3(), kSeg1, kSeg2, F_Slew::ATTITUDE),
               ExceptionString);
}

}  // namespace
