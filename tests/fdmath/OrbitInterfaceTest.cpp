/*
 * Checks the static calls of OrbIF, the opt::svd placeholder and the conversion of a Cartesian
 * state to orbital elements. The interface tests look at what a refused call reports, which check
 * comes first and what the call leaves behind. They share process-wide state (_source, _orbIFPtr,
 * _nOrb), so the fixture restores the source after a test. The element cases run through
 * orblib::pvecle directly and then again through OrbIF::keplerianElements.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "fdmath/ExceptionInvalidSize.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/MathConstants.h"
#include "fdmath/OrbIF.h"
#include "fdmath/Rational.h"
#include "fdmath/optwrap.h"
#include "fdmath/orblib.h"
#include "tests/fdmath/StderrCapture.h"
#include "tests/fdmath/WhatOf.h"

using fdmath_test::QuietTrace;
using fdmath_test::whatOf;

namespace {


const std::string kUnimplemented = "std::exception thrown: Unimplemented function";

// Each test leaves the process-wide source as it found it (legacy, no object).
class OrbitInterface : public QuietTrace {
protected:
  // The object goes first, because selecting LEGACY through setInterfaceSource is ignored while
  // one exists. Writing _source directly then gives the next test its starting value whatever this
  // one selected.
  void TearDown() override {
    OrbIF::resetInterfaceSource();
    OrbIF::_source = OrbIF::LEGACY;
    QuietTrace::TearDown();
  }
};

// Body names are case-sensitive: "Sun" passes the name check and reaches the back end, while "sun"
// stops at the mapping. getEphValidity signals failure through the first tuple element rather than
// an exception.
TEST_F(OrbitInterface, BackEndRefusalsBecomeMathsErrors) {
  EXPECT_EQ(whatOf([] { OrbIF::tdb2utc(0.0); }), kUnimplemented);
  EXPECT_EQ(whatOf([] { OrbIF::getMu("Sun"); }), kUnimplemented);
  EXPECT_EQ(whatOf([] { OrbIF::getMu("sun"); }), "Body: sun not mapped");
  EXPECT_EQ(whatOf([] { OrbIF::initEphemeris(); }), kUnimplemented);
  const auto validity = OrbIF::getEphValidity("Earth");
  EXPECT_FALSE(std::get<0>(validity));
}

// With two bad names the body is reported before the reference. "Earth" is a known reference but
// not an allowed one, so it gets a different message from "Nowhere". bodyFrame empties its output
// vector even though it fails, and getConstant checks the dimensions before it refuses the source.
TEST_F(OrbitInterface, LegacyNameChecksComeBeforeTheBackEnd) {
  EXPECT_EQ(whatOf([] { OrbIF::getOrbitState("Sun", 0.0, "Earth"); }),
            "Only valid reference iRefId = 0: Solar System Barycenter");
  EXPECT_EQ(whatOf([] { OrbIF::getOrbitState("Sun", 0.0, "Nowhere"); }), "Reference Body: Nowhere not mapped");
  EXPECT_EQ(whatOf([] { OrbIF::getOrbitState("Vulcan", 0.0, "Nowhere"); }), "Body: Vulcan not mapped");
  EXPECT_EQ(whatOf([] { OrbIF::getOrbitStateAndAcc("Sun", 0.0, "SSB"); }),
            "Acceleration not available for OrbIF::Source::LEGACY = 1");
  std::vector<Matrix3> matrices(2);
  EXPECT_EQ(whatOf([&] { OrbIF::bodyFrame("Sun", 0.0, 0, matrices); }), "Body: Sun not mapped");
  EXPECT_TRUE(matrices.empty());
  EXPECT_EQ(whatOf([] { OrbIF::getConstant("AU", PhysicalUnit{{"Length", Rational(1, 1)}}); }),
            "The provided map contains an unknown physical dimension: Length");
  EXPECT_EQ(whatOf([] { OrbIF::getConstant("AU", PhysicalUnit{}); }),
            "This method is currently not available for the DORVIK source");
  EXPECT_NO_THROW(OrbIF::closeOrbitFile("never opened"));
  EXPECT_THROW(OrbIF::keplerianElements(1.0, Vector{1, 0, 0}), ExceptionInvalidSize<Vector>);
}

TEST_F(OrbitInterface, SourceSelection) {
  EXPECT_EQ(whatOf([] { OrbIF::setInterfaceSource(OrbIF::PRAXO); }), kUnimplemented);
  EXPECT_EQ(OrbIF::_orbIFPtr, nullptr);
  EXPECT_EQ(OrbIF::_source, OrbIF::LEGACY);

  // An unknown source number is accepted here and only reported by the next call that has to use
  // it.
  OrbIF::setInterfaceSource(static_cast<OrbIF::Source>(3));
  EXPECT_EQ(whatOf([] { OrbIF::tdb2utc(0.0); }), "Source: 3 unknown");
  OrbIF::setInterfaceSource(OrbIF::LEGACY);  // ignored while an object exists
  EXPECT_EQ(OrbIF::_source, 3);
  OrbIF::resetInterfaceSource();
  OrbIF::setInterfaceSource(OrbIF::LEGACY);
  EXPECT_EQ(OrbIF::_source, OrbIF::LEGACY);
}

// The counter rises before the file is opened, so a failed opening still uses up a number, and
// start keeps its -1. The count is taken relative to its earlier value because it is shared by the
// whole process.
TEST_F(OrbitInterface, OrbitNamesAreNumberedEvenWhenTheOpeningFails) {
  const int before = OrbIF::_nOrb;
  double start = -1, end = -1;
  EXPECT_EQ(whatOf([&] { OrbIF::openOrbitFile("orbit.txt", start, end, 6); }), kUnimplemented);
  EXPECT_EQ(OrbIF::_nOrb, before + 1);
  EXPECT_EQ(start, -1.0);
}

TEST(OrbitBackEnds, PlaceholdersRefuseWithoutTouchingTheirOutputs) {
  std::vector<double> s{1.0};
  std::vector<std::vector<double>> u, v;
  EXPECT_THROW(opt::svd({{1.0}}, s, u, v), std::runtime_error);
  EXPECT_EQ(s, std::vector<double>{1.0});
}

// The state holds position then velocity. The elements start with semi-major axis, eccentricity
// and inclination and end with the true anomaly; the two angles between are 0 in these cases.
struct ElementsCase {
  const char* name;
  std::vector<double> state;
  std::vector<double> elements;
};

// Angles are compared modulo a whole turn.
double angleGap(double a, double b) {
  // Without the second distance, angles just either side of zero would seem a full turn apart:
  // 0.01 and TWOPI - 0.01 give a gap near 6.26, and the shorter way round is 0.02.
  const double gap = std::fmod(std::fabs(a - b), TWOPI);
  return std::min(gap, TWOPI - gap);
}

class KeplerianElements : public testing::TestWithParam<ElementsCase> {};

TEST_P(KeplerianElements, FromCartesianState) {
  std::vector<double> elements(9, 7.0);  // any prior size
  orblib::pvecle(1.0, GetParam().state, elements);
  ASSERT_EQ(elements.size(), 6u);
  const std::vector<double>& expected = GetParam().elements;
  EXPECT_NEAR(elements[0], expected[0], 1e-12);
  EXPECT_NEAR(elements[1], expected[1], 1e-12);
  for (std::size_t i = 2; i < 6; ++i) {
    EXPECT_FALSE(std::isnan(elements[i])) << "element " << i;
    // The angles get a looser bound than size and shape because an arc cosine near 1 magnifies
    // rounding: an error of 1e-16 in the ratio becomes about 1e-8 in the angle.
    EXPECT_LT(angleGap(elements[i], expected[i]), 1e-7) << "element " << i << " = " << elements[i];
  }
  const Vector viaInterface = OrbIF::keplerianElements(1.0, Vector(GetParam().state));
  EXPECT_NEAR(viaInterface[1], expected[1], 1e-12);
}

// A state on the equatorial orbit a = 1.25, e = 0.2 (mu = 1) at true anomaly
// nu, its periapsis turned by w from the x axis.
ElementsCase equatorial(const char* name, double nu, double w) {
  // p = a(1 - e^2) = 1.25 * 0.96 = 1.2. At nu = 0 this gives r = 1, vr = 0 and vt = 1.095. The
  // turn w moves the state but not the expected elements.
  const double p = 1.2, e = 0.2;
  const double r = p / (1 + e * std::cos(nu));
  const double vr = std::sqrt(1 / p) * e * std::sin(nu), vt = std::sqrt(1 / p) * (1 + e * std::cos(nu));
  const double u = nu + w;
  return {name,
          {r * std::cos(u), r * std::sin(u), 0, vr * std::cos(u) - vt * std::sin(u), vr * std::sin(u) + vt * std::cos(u), 0},
          {1.25, 0.2, 0, 0, 0, nu}};
}

// The inbound case has a negative radial velocity, so the cosine alone cannot tell its true
// anomaly -PI / 3 from PI / 3.
INSTANTIATE_TEST_SUITE_P(
    Orbits, KeplerianElements,
    testing::Values(
        // Circular and polar: no periapsis, the node still defined.
        ElementsCase{"circularPolar", {1, 0, 0, 0, 0, 1}, {1, 0, PI / 2, 0, 0, 0}},
        // Equatorial orbits measure the true anomaly from the x axis of the
        // eccentricity vector; at periapsis the cosine ratio reaches 1 up to
        // rounding and must not give NaN.
        equatorial("periapsisAlongX", 0.0, 0.0), equatorial("periapsisTurned", 0.0, 0.7853981633974483),
        equatorial("periapsisTurnedOdd", 0.0, 2.1), equatorial("inbound", -PI / 3, 0.0)),
    [](const testing::TestParamInfo<ElementsCase>& param) { return std::string(param.param.name); });

}  // namespace
