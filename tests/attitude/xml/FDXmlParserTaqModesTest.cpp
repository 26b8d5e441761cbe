#include "TaqTestSupport.h"
#include "attitude/pointing/PointingConstants.h"

#include <gtest/gtest.h>

namespace {

using namespace qent_test;
using Mission = Block::MissionPointingMode_e;
using Mode = Block::PointingMode_e;
using Angle = Block::AngleType_e;
using DirType = sims::DirectionDefinition::DirectionType_e;
using Env = OrbitEnvironment;

const std::string kSingleBlockContexts[] = {"I When parsing timeline block attitude", "I When parsing timeline block",
                                            "I When parsing single pointing block"};

std::string singleBlock(const std::string& attitude) { return "<block ref='OBS'>" + attitude + "</block>"; }

// The messages of a failed attitude: its own, then the block's context lines.
Lines failedAttitude(Lines own) {
  own.insert(own.end(), std::begin(kSingleBlockContexts), std::end(kSingleBlockContexts));
  return own;
}

class FDXmlParserTaqModesTest : public ::testing::Test {
protected:
  // The object a block tracks; -1 when it tracks none.
  int trackedObject(Block& block) {
    sims::PositionDefinition target(m.pointing.registry());
    int id = -1;
    if (block.getTrackPointing(target)) EXPECT_TRUE(target.getObject(id));
    return id;
  }

  TaqModule m;
};

TEST_F(FDXmlParserTaqModesTest, EachModeFillsTheBlocksPointing) {
  const std::string alignPhaseAngle =
      "<phaseAngle ref='align'>" + direction("SCAxis", 1, 0, 0) + direction("inertialAxis", 0, 1, 0, "EME2000") +
      "</phaseAngle>";
  struct Case {
    std::string attitude;
    Mission mission;
    Mode mode;
    Angle angle;
    Vec boresight;
    int tracked;
    Vec scAxis;          // of an align phase angle
    DirType second;      // type of its second direction
    double azimuth;
  };
  const Case cases[] = {
      {"<attitude ref='INERTIAL'>" + direction("boresight", 0, 0, 1) + direction("target", 1, 2, 0.5, "EME2000") +
           alignPhaseAngle + "</attitude>",
       Mission::GENERIC, Mode::INERTIAL, Angle::ALIGN_SC_AXIS, {0, 0, 1}, -1, {1, 0, 0}, DirType::COORDINATES, 0.0},
      {sunTracking(30), Mission::SUN_TRACKING, Mode::TRACK, Angle::ALIGN_SC_AXIS, {0, 0, 1}, Env::SUN, {0, 0, 1},
       DirType::COORDINATES, 30.0},
      {"<attitude ref='sunTrackingFixRoll'>" + direction("Boresight", 1, 0, 0) +
           "<fixRoll><azi units='deg'>15</azi></fixRoll></attitude>",
       Mission::SUN_TRACKING_FIXROLL, Mode::TRACK, Angle::ALIGN_SC_AXIS, {1, 0, 0}, Env::SUN, {0, 0, 1},
       DirType::COORDINATES, 15.0},
      {"<attitude ref='occultation'>" + direction("boresight", 0, 0, 1) + "<azi units='rad'>0.5</azi></attitude>",
       Mission::OCCULTATION, Mode::TRACK, Angle::ALIGN_SC_AXIS, {0, 0, 1}, Env::SUN, {0, 0, 1},
       DirType::ORIGIN_TARGET, 0.5 / kDegree},
      {"<attitude ref='nadirPowerOptimised'/>", Mission::NADIR_POWER_OPTIMISED, Mode::TRACK, Angle::POWER_OPTIMISED,
       {0, -1, 0}, Env::MARS, {}, DirType::UNDEFINED, 0.0},
      {"<attitude ref='nadirYawSusp'><azi units='deg'>-20</azi></attitude>", Mission::NADIR_YAW_SUSPENSION,
       Mode::TRACK, Angle::ALIGN_SC_AXIS, {0, -1, 0}, Env::MARS, {1, 0, 0}, DirType::GTRACK_DIR_VEC, -20.0},
      {"<attitude ref='nadirGroundTrack'><azi units='deg'>10</azi><refTime units='min'>2</refTime>"
       "<lon units='deg'>20</lon><lat units='deg'>-5</lat></attitude>",
       Mission::NADIR_GROUND_TRACK, Mode::GROUND_TRACK, Angle::ALIGN_SC_AXIS, {0, -1, 0}, -1, {1, 0, 0},
       DirType::GTRACK_DIR_VEC, 10.0},
  };
  for (const Case& c : cases) {
    Block block(m.pointing.registry());
    ASSERT_TRUE(m.single(singleBlock(c.attitude), block)) << c.attitude << "\n" << m.pointing.texts();
    EXPECT_TRUE(m.messages().empty()) << c.attitude;
    Mission mission = Mission::GENERIC;
    Mode mode = Mode::UNDEFINED;
    Angle angle = Angle::UNDEFINED;
    ASSERT_TRUE(block.getMissionPointingMode(mission) && block.getPointingMode(mode) && block.getPhaseAngleType(angle));
    EXPECT_EQ(mission, c.mission) << c.attitude;
    EXPECT_EQ(mode, c.mode) << c.attitude;
    EXPECT_EQ(angle, c.angle) << c.attitude;
    sims::DirectionDefinition boresight(m.pointing.registry());
    ASSERT_TRUE(block.getBoresight(boresight));
    int frame = -1;
    EXPECT_EQ(coordinatesOf(boresight, frame), c.boresight) << c.attitude;
    EXPECT_EQ(frame, Env::SC);
    EXPECT_EQ(trackedObject(block), c.tracked) << c.attitude;
    if (c.angle != Angle::ALIGN_SC_AXIS) continue;
    sims::DirectionDefinition scAxis(m.pointing.registry());
    sims::DirectionDefinition second(m.pointing.registry());
    double azimuth = -1.0;
    ASSERT_TRUE(block.getPhaseAngleAlignAxis(scAxis, second, azimuth));
    EXPECT_EQ(coordinatesOf(scAxis, frame), c.scAxis) << c.attitude;
    EXPECT_EQ(second.getDefinitionType(), c.second) << c.attitude;
    EXPECT_DOUBLE_EQ(azimuth, c.azimuth) << c.attitude;
  }
}

TEST_F(FDXmlParserTaqModesTest, SunTrackingTurnsAboutTheEclipticPoleOfTheOtherPointingDefinitions) {
  for (const std::string& attitude :
       {sunTracking(30), "<attitude ref='sunTrackingFixRoll'>" + direction("boresight", 0, 0, 1) +
                             "<fixRoll><azi units='deg'>30</azi></fixRoll></attitude>"}) {
    Block block(m.pointing.registry());
    ASSERT_TRUE(m.single(singleBlock(attitude), block)) << m.pointing.texts();
    sims::DirectionDefinition scAxis(m.pointing.registry());
    sims::DirectionDefinition pole(m.pointing.registry());
    double azimuth = 0.0;
    ASSERT_TRUE(block.getPhaseAngleAlignAxis(scAxis, pole, azimuth));
    int frame = -1;
    EXPECT_EQ(coordinatesOf(pole, frame), vec(sims::kEclipticNorthPole)) << attitude;
    EXPECT_EQ(frame, Env::EME2000);
  }
}

}  // namespace
