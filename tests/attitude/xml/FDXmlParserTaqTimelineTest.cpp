#include "TaqTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace qent_test;
using Env = OrbitEnvironment;

constexpr double kFixRollAzimuth = 40.0;
constexpr double kOffsetA = 3.0;
constexpr double kOffsetB = -2.0;
constexpr double kYawAzimuth = 20.0;
// The fixed inertial direction of Sun tracking, (0, -0.3987, 0.9171) in
// EME2000, divided by its length 1.0000170498546512.
const Vec kSunTrackingDirection{0.0, -0.3986932023388497, 0.9170843638448936};

// A Taq request read end to end: two planning periods, the second held in an
// include file; its blocks are evaluated to attitudes that are compared with
// the geometry of the orbit environment, computed here independently.
class FDXmlParserTaqTimelineTest : public ::testing::Test {
protected:
  FDXmlParserTaqTimelineTest() {
    // Arrays across the nadir boresight (-Y), so that they can face the Sun.
    m.pointing.setSolarArrayAxis(0.0, 0.0, 1.0);
    m.events.startBulkEventInsertion();
    m.events.inserBulktEvent(atTime(195), "PERI", "PERI_1", 1);
    m.events.stopBulkEventInsertion();
    const std::string inertial = "<attitude ref='inertial'>" + direction("boresight", 0, 0, 1) +
                                 direction("target", 1, 2, 0.5, "EME2000") + "<phaseAngle ref='align'>" +
                                 direction("SCAxis", 1, 0, 0) + direction("inertialAxis", 0, 0, 1, "EME2000") +
                                 "</phaseAngle><offsetAngles ref='fixed'><aAngle units='deg'>3</aAngle>"
                                 "<bAngle units='deg'>-2</bAngle></offsetAngles></attitude>";
    const std::string fixRoll = "<attitude ref='sunTrackingFixRoll'>" + direction("boresight", 0, 1, 0) +
                                "<fixRoll><azi units='deg'>40</azi><refTime ref='blockStart' units='sec'>0</refTime>"
                                "</fixRoll></attitude>";
    writeText(dir / "nadir.xml",
              "<block ref='OBS'><startTime ref='fromEvent'><event>PERI</event><count>1</count>"
              "<eventDelta units='min'>5</eventDelta></startTime><endTime>" +
                  at(260) + "</endTime><attitude ref='nadirYawSusp'><azi units='deg'>20</azi></attitude>"
                            "<metadata><stpNumber>1</stpNumber></metadata></block>\n" +
                  taqBlock(260, 400, "",
                           "<attitude ref='nadirPowerOptimised'><flipTime>" + at(330) + "</flipTime></attitude>"));
    const std::string request =
        "<prm><header><ICDversion>1.6</ICDversion></header><body>\n"
        "<segment name='MTP_001'><metadata><include href='defs.pdxv'/></metadata><data><timeline frame='SC'>\n" +
        taqBlock(0, 60, "<stpNumber>1</stpNumber>") + "<block ref='SLEW'/>\n" + taqBlock(70, 130, "", fixRoll) +
        taqBlock(130, 190, "<stpNumber>2</stpNumber>", inertial) +
        "</timeline></data></segment>\n"
        "<segment name='MTP_002'><metadata><include href='defs.pdxv'/></metadata><data><timeline frame='SC'>"
        "<include href='nadir.xml'/></timeline></data></segment>\n"
        "</body></prm>\n";
    m.parser->setBaseDirectory(dir.path().string());
    EXPECT_TRUE(m.read(request, H::TIMELINE_BLOCKS, P::TIMELINE_MODE)) << m.pointing.texts();
    EXPECT_TRUE(m.messages().empty()) << m.pointing.texts();
  }

  // The spacecraft-to-inertial matrix of timeline entry i at t.
  Mat attitude(int i, double t) {
    sims::PointingBlock* block = m.timeline->getPointingBlock(i);
    Block::TimeRange_s range;
    range.startTime = block->getStartTime();
    range.endTime = block->getEndTime();
    double q[4] = {0, 0, 0, 0};
    EXPECT_TRUE(block->getBlockDefinition()->getAttitudeInert(t, q, block->getRefTime(), range)) << m.pointing.texts();
    return attitudeMatrix(q);
  }
  Vec position(int id, double t) {
    double p[3];
    m.pointing.orbit.getObjectPosition(t, id, p);
    return vec(p);
  }
  Vec velocity(int id, double t) {
    double v[3];
    m.pointing.orbit.getObjectVelocity(t, id, v);
    return vec(v);
  }
  Vec from(int id, int other, double t) { return unit(position(other, t) - position(id, t)); }
  // The spacecraft axis lies in the half-plane of the target and the inertial axis.
  static void expectPhase(const Mat& a, const Vec& scAxis, const Vec& target, const Vec& inertialAxis) {
    const Vec axis = a * scAxis;
    EXPECT_NEAR(dot(axis, unit(cross(target, inertialAxis))), 0.0, 1e-9);
    EXPECT_GT(dot(axis - dot(axis, target) * target, inertialAxis - dot(inertialAxis, target) * target), 0.0);
  }
  static Vec perpendicular(const Vec& v, const Vec& normal) { return unit(v - dot(v, normal) * normal); }

  TempDir dir;
  TaqModule m;
};

TEST_F(FDXmlParserTaqTimelineTest, TheTimelineAndItsPlanningPeriods) {
  const std::vector<std::pair<double, double>> ranges = {{atTime(0), atTime(60)},    {0.0, 0.0},
                                                         {atTime(70), atTime(130)},  {atTime(130), atTime(190)},
                                                         {atTime(200), atTime(260)}, {atTime(260), atTime(400)}};
  EXPECT_EQ(m.timelineRanges(), ranges);
  const auto& periods = m.timeline->getPlanningMetadata();
  ASSERT_EQ(periods.size(), 2u);
  EXPECT_EQ(periods[0].endTime, atTime(190));
  ASSERT_EQ(periods[0].vstps.size(), 2u);
  EXPECT_EQ(periods[0].vstps[1].startTime, atTime(130));
  EXPECT_EQ(periods[1].startTime, atTime(200));
  EXPECT_EQ(periods[1].endTime, atTime(400));
  ASSERT_EQ(periods[1].vstps.size(), 1u);
  EXPECT_EQ(periods[1].vstps[0].number, 1);
  // The flips of the nadir block count from its start.
  EXPECT_EQ(m.timeline->getPointingBlock(5)->getRefTime().phaseAngleRefTime, atTime(260));
}

// Spacecraft +Y at the Sun; +Z turned 30 degrees from the fixed inertial
// direction of Sun tracking about the Sun line.
TEST_F(FDXmlParserTaqTimelineTest, SunTracking) {
  for (double t : {atTime(0), atTime(30)}) {
    const Mat a = attitude(0, t);
    const Vec sun = from(Env::QENTSAT, Env::SUN, t);
    expectNear(a * Vec{0, 1, 0}, sun, 1e-12, "boresight");
    expectPhase(a, {0, 0, 1}, sun, rotated(kSunTrackingDirection, sun, 30.0));
  }
}

// At the reference time (the block start) the roll puts +Z at the azimuth
// from the direction to Mars; later it keeps the inertial direction it fixed.
TEST_F(FDXmlParserTaqTimelineTest, SunTrackingWithAFixedRoll) {
  const double reference = atTime(70);
  const Vec sun = from(Env::QENTSAT, Env::SUN, reference);
  const Vec mars = perpendicular(from(Env::QENTSAT, Env::MARS, reference), sun);
  const Vec pole = perpendicular(kSunTrackingDirection, sun);
  const double fromPole = std::atan2(dot(cross(pole, mars), sun), dot(pole, mars)) / kDegree;
  for (double t : {reference, atTime(120)}) {
    const Mat a = attitude(2, t);
    const Vec sunNow = from(Env::QENTSAT, Env::SUN, t);
    expectNear(a * Vec{0, 1, 0}, sunNow, 1e-12, "boresight");
    expectPhase(a, {0, 0, 1}, sunNow, rotated(kSunTrackingDirection, sunNow, fromPole + kFixRollAzimuth));
  }
  expectPhase(attitude(2, reference), {0, 0, 1}, sun, rotated(mars, sun, kFixRollAzimuth));
}

// The offsets tilt the boresight by a towards the reference axis (+X) and by
// b towards +Y of the frame of the boresight and that axis.
TEST_F(FDXmlParserTaqTimelineTest, InertialPointingWithOffsetsOnAAndB) {
  const Mat a = attitude(3, atTime(150));
  const Vec target = unit(Vec{1.0, 2.0, 0.5});
  const Vec x = perpendicular(Vec{0, 0, 1}, target);
  const Vec y = cross(target, x);
  const double ca = std::cos(kOffsetA * kDegree), sa = std::sin(kOffsetA * kDegree);
  const double sb = std::sin(kOffsetB * kDegree), cb = std::cos(kOffsetB * kDegree);
  expectNear(a * Vec{0, 0, 1}, sa * x + (ca * sb) * y + (ca * cb) * target, 1e-12, "offset boresight");
}

// Spacecraft -Y at Mars, +X against the ground track turned by the azimuth.
TEST_F(FDXmlParserTaqTimelineTest, NadirYawSuspension) {
  const double t = atTime(230);
  const Mat a = attitude(4, t);
  const Vec nadir = from(Env::QENTSAT, Env::MARS, t);
  expectNear(a * Vec{0, -1, 0}, nadir, 1e-12, "boresight");
  double rate[3];
  OrbitEnvironment::spin(rate);
  const Vec r = position(Env::QENTSAT, t) - position(Env::MARS, t);
  const Vec groundTrack = velocity(Env::QENTSAT, t) - velocity(Env::MARS, t) - cross(kDegree * vec(rate), r);
  expectPhase(a, {1, 0, 0}, nadir, rotated(groundTrack, nadir, -kYawAzimuth));
}

// Around its time the flip replaces the power-optimised yaw by its own
// profile between the yaws at its ends; before and after it, nothing turns.
TEST_F(FDXmlParserTaqTimelineTest, NadirPowerOptimisedFlipsAtItsTime) {
  Block& definition = *m.timeline->getPointingBlock(5)->getBlockDefinition();
  Block noFlip(definition);
  noFlip.setPhaseAnglePowOpt(Block::YDir_e::MINUS_Y, 90.0, Block::YDirComputationType_e::NONE, false);
  auto noFlipAttitude = [&](double t) {
    double q[4];
    EXPECT_TRUE(noFlip.getAttitudeInert(t, q, Block::ReferenceTime_s(), Block::TimeRange_s()));
    return attitudeMatrix(q);
  };
  for (double t : {atTime(300), atTime(330), atTime(360)}) {
    const Mat flipped = attitude(5, t);
    const Mat plain = noFlipAttitude(t);
    expectNear(flipped * Vec{0, -1, 0}, from(Env::QENTSAT, Env::MARS, t), 1e-12, "boresight");
    const double turn = angleDeg(flipped * Vec{1, 0, 0}, plain * Vec{1, 0, 0});
    if (t == atTime(330)) {
      EXPECT_GT(turn, 0.1);
    } else {
      EXPECT_NEAR(turn, 0.0, 1e-9);
    }
  }
}

}  // namespace
